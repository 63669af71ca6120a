/*
 * Exercises ThreadManager's background jobs against real files and a small HTTP server on the
 * loopback address. A test queues a ThreadEvent with a callback; results arrive on whichever
 * thread produces them and are gathered as text lines in Results, which the test waits on.
 * Downloads also need engine frames to finish, so those tests pump frames while waiting.
 * Destroying the engine ends the worker, after which the gathered lines no longer change.
 */
#include "framework/core/thread_manager.h"
#include "base/files.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kv {
namespace {

using namespace std::chrono_literals;

/// The results that reached a callback, from whatever thread.
class Results {
public:
    // The callback keeps a pointer to this object and must not run after it is gone. A line reads
    // tag:event:body, for example "second:UpdateDownload:null" for a result without a body.
    ThreadManager::ResultCallback Collect(std::string tag) {
        return [this, tag](const NotiData& data) {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(tag + ":" + data.evName + ":" + BodyText(data.evParam));
            m_changed.notify_all();
        };
    }
    /// Waits until count results with this prefix arrived; false after ten seconds.
    bool WaitFor(const std::string& prefix, size_t count = 1) {
        // The wait releases the lock while it sleeps and holds it again whenever the condition is
        // tested, so callbacks can add lines in between.
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] {
            return static_cast<size_t>(std::count_if(m_seen.begin(), m_seen.end(),
                                                     [&](auto& line) { return line.starts_with(prefix); })) >= count;
        });
    }
    /// Runs frames of the engine (where downloads end) until count results with this prefix arrived; false after
    /// ten seconds.
    bool PumpFor(engine::Engine& engine, const std::string& prefix, size_t count = 1) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            // The frame runs without the lock: a callback may fire on this thread during it, and
            // locking the same non-recursive mutex twice would deadlock.
            engine.RunFrame();
            std::unique_lock lock(m_mutex);
            // The short wait doubles as the pause between frames, so the loop gives other threads
            // time without spinning.
            if (m_changed.wait_for(lock, 2ms, [&] { return Count(prefix) >= count; })) return true;
        }
        return false;
    }
    // Returns a copy, so the caller can go through the lines while callbacks still add new ones.
    std::vector<std::string> Seen() {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    // Expects the caller to hold the mutex, as the condition in PumpFor does; it must not lock by
    // itself.
    size_t Count(const std::string& prefix) const {
        return static_cast<size_t>(
            std::count_if(m_seen.begin(), m_seen.end(), [&](auto& line) { return line.starts_with(prefix); }));
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_seen;
};

/// A web server on a free loopback port.
class LocalServer {
public:
    // Routes are set before the thread starts, and binding comes before listening so that the port
    // is known for Url. The constructor returns once the server is running, so a request or a stop
    // cannot come too early.
    explicit LocalServer(std::function<void(httplib::Server&)> routes) {
        routes(m_server);
        m_server.set_keep_alive_max_count(1);  // so that stopping does not wait for idle connections
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // Stopping makes the listening call return; without it the join would wait forever.
        m_server.stop();
        m_thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

class ThreadManagerTest : public ::testing::Test {
protected:
    // The event's parameters are the address first and the target file second.
    ThreadEvent Download(const std::string& url, const std::filesystem::path& target) {
        return {"UpdateDownload", {url, target.string()}};
    }
    testing::TempFolder m_folder;
    std::unique_ptr<engine::Engine> m_engine =
        std::make_unique<engine::Engine>(engine::EngineOptions{.fixedStep = true});
    // The component belongs to the engine's scene, so this reference must not be used after
    // m_engine.reset(). The engine is declared first because scene objects need a running one.
    ThreadManager& m_worker = engine::SceneObject::Create("GameManager").AddComponent<ThreadManager>();
    Results m_results;
};

TEST_F(ThreadManagerTest, JobsWaitBehindTheClosedGateAndReportToTheLastCallback) {
    m_engine->RunFrame();  // starts the worker
    m_worker.SuspendThread();
    EXPECT_TRUE(m_worker.isSuspend());
    // An UpdateExtract job does no work here and is answered as UpdateDownload with an empty body,
    // even without parameters. A single callback is kept for the manager, not one per job, so both
    // answers go to "second".
    m_worker.AddEvent({"UpdateExtract", {"a", "b"}}, m_results.Collect("first"));
    m_worker.AddEvent({"UpdateExtract", {}}, m_results.Collect("second"));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(m_results.Seen().empty());
    m_worker.ResumeThread();
    ASSERT_TRUE(m_results.WaitFor("second", 2));
    // Ends the worker before the comparison, so no late line can slip in after it.
    m_engine.reset();
    EXPECT_EQ(m_results.Seen(), (std::vector<std::string>{"second:UpdateDownload:null", "second:UpdateDownload:null"}));
}

TEST_F(ThreadManagerTest, ADownloadReplacesTheFileAndReportsItsProgress) {
    // 300 * 1024 is 307200 bytes, and divided by 1048576 that is 0.293, which gives the "0.29 MB"
    // looked for in the progress lines below.
    const std::string body(300 * 1024, 'x');
    LocalServer server([&](httplib::Server& routes) {
        routes.Get("/res/a.ab", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "application/octet-stream");
        });
    });
    auto target = m_folder.path() / "ab" / "a.ab";
    files::WriteReplacing(target, "old");

    struct Listener : IView {
        Results* results;
        explicit Listener(Results* r) : results(r) {}
        void OnMessage(const Message& message) override {
            // Turns a message sent to views into a line in the same list, tagged "view", so one
            // wait covers both ways of reporting.
            results->Collect("view")({std::string(message.NameText()), message.Body()});
        }
    } view(&m_results);
    Controller::Instance().RegisterViewCommand(view, std::vector<std::string>{"UpdateDownload"});

    m_engine->RunFrame();
    m_worker.AddEvent(Download(server.Url("/res/a.ab"), target), m_results.Collect("job"));
    // Waits for the view's line, then also expects the job callback's line to be there already.
    ASSERT_TRUE(m_results.PumpFor(*m_engine, "view:UpdateDownload:" + target.string()));
    EXPECT_EQ(files::Read(target), body);
    auto seen = m_results.Seen();
    // The announced length may reach the reader after the last block on loopback, so only the count is certain.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](auto& line) { return line.starts_with("job:UpdateProgress:0.29 MB / "); }));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "job:UpdateDownload:" + target.string()), seen.end());
}

TEST_F(ThreadManagerTest, AFailedDownloadReportsTheErrorAndKeepsTheOldFile) {
    LocalServer server([](httplib::Server& routes) {
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    });
    auto target = m_folder.path() / "kept.ab";
    files::WriteReplacing(target, "old");
    m_engine->RunFrame();
    // Three kinds of failure: an HTTP error status, a port where no server is expected, and an
    // address that is not HTTP. The address serves as the tag, so each wait matches its own result
    // and not one from an earlier round.
    const std::string addresses[] = {server.Url("/missing"), "http://127.0.0.1:1/unreachable", "file:///etc/hostname"};
    for (auto& address : addresses) {
        m_worker.AddEvent(Download(address, target), m_results.Collect(address));
        ASSERT_TRUE(m_results.PumpFor(*m_engine, address + ":UpdateDownloadError:" + target.string())) << address;
        EXPECT_EQ(files::Read(target), "old") << address;
    }
    // A single entry in the folder means that no partial or temporary download was left beside the
    // old file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 1);
}

TEST_F(ThreadManagerTest, GoingAwayStopsATransferInFlight) {
    // Declared before the server, so it outlives the server thread that reads it.
    std::atomic<bool> serverDone{false};
    LocalServer server([&](httplib::Server& routes) {
        routes.Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
            // Sends one byte about every five milliseconds without end; returning false once
            // serverDone is set ends the response.
            response.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(5ms);
                sink.write("x", 1);
                return !serverDone.load();
            });
        });
    });
    m_engine->RunFrame();
    m_worker.AddEvent(Download(server.Url("/slow"), m_folder.path() / "slow.ab"), m_results.Collect("job"));
    ASSERT_TRUE(m_results.WaitFor("job:UpdateProgress"));
    auto started = std::chrono::steady_clock::now();
    // Destruction has to break off the running transfer, since waiting for its end would hang. The
    // flag is set only after the time was measured, so the server cannot have helped.
    m_engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the transfer never ends by itself";
    serverDone = true;
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "slow.ab"));
    // Neither a completion nor an error may be reported for a transfer cut off this way.
    for (auto& line : m_results.Seen()) EXPECT_TRUE(line.starts_with("job:UpdateProgress")) << line;
}

}  // namespace
}  // namespace kv
