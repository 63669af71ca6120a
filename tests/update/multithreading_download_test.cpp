/*
 * Drives the downloader against a small loopback server that answers, refuses or stalls. Jobs are
 * pushed to one of two queues and run on worker threads, where DoDownload fetches one address into
 * one file and blocks until it has succeeded or failed. The tests poll IsFree or a counter with a
 * deadline, so a hang shows up as a failed check. Stopping has to cancel running transfers, drop
 * waiting jobs and join the workers, and this is timed against the longer time-outs.
 */
#include "update/multithreading_download.h"

#include "engine/core/engine.h"
#include "engine/core/url_reader.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace kv {
namespace {

using namespace std::chrono_literals;

/// Serves /file (a few bytes) and /stall (one byte, then nothing until the server goes); everything else is 404.
class StallingServer {
public:
    StallingServer() {
        m_server.Get("/file", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("contents", "application/octet-stream");
        });
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            // Promises 1000 bytes but sends one, so the client sees a transfer that has begun and
            // then falls silent, not a refused or finished one.
            response.set_content_provider(1000, "application/octet-stream",
                                          [this](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset == 0) return sink.write("x", 1);
                                              std::unique_lock lock(m_mutex);
                                              // Holds the handler until the destructor releases
                                              // it, or for 20 seconds at most; returning false
                                              // then breaks the answer off. The predicate keeps a
                                              // wake-up without a release from ending the stall
                                              // early.
                                              m_released.wait_for(lock, 20s, [this] { return m_release; });
                                              return false;
                                          });
        });
        // Binding comes before the thread starts, so the port is known to Url and fixed once the
        // constructor returns. The wait below it makes sure that requests and stop() meet a
        // running server.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The stalled handlers are released before the server is stopped; otherwise the join would
    // wait for them until their 20 seconds have run out.
    ~StallingServer() {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
        m_server.stop();
        m_thread.join();
    }
    std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", m_port, path); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
};

// Members are destroyed in reverse order, so the engine with its reader and connections goes
// before the server, and the folder outlives them both. Keep the server declared above the engine.
class DownloaderTest : public ::testing::Test {
protected:
    testing::ContentFolder folder;
    testing::LogCapture logs;
    StallingServer server;
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    engine::UrlReader& reader = engine.Service<engine::UrlReader>();
};

// Twice the processors, held between 2 and 5: one gives 2, two give 4, three would give 6 and are
// held to 5. Zero, which the standard library reports when the number is unknown, still gives 2.
TEST(MultithreadingDownload, StartsTwiceTheProcessorsWithinTwoAndFive) {
    const struct {
        unsigned processors;
        int threads;
    } cases[] = {{0, 2}, {1, 2}, {2, 4}, {3, 5}, {64, 5}};
    for (auto [processors, threads] : cases)
        EXPECT_EQ(MultithreadingDownload::ThreadCount(processors), threads) << processors << " processors";
}

TEST_F(DownloaderTest, RunsJobsOnTheSecondQueueAndIsFreeWhenTheyEnd) {
    MultithreadingDownload downloader(reader);
    downloader.Run();
    EXPECT_GE(downloader.threadCount(), 2u);
    EXPECT_EQ(downloader.GetDownloadSpeed(), 0.0f);
    std::atomic<int> done{0};
    for (int i = 0; i < 8; ++i) downloader.PushAction2([&] { done.fetch_add(1); });
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!downloader.IsFree() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // Reading 8 right after IsFree shows that it counts running jobs as well as waiting ones; an
    // empty queue alone would not be enough.
    EXPECT_EQ(done.load(), 8);
    downloader.Stop();
    EXPECT_FALSE(downloader.running());
}

TEST_F(DownloaderTest, EachWorkerLogsUnderItsWholeName) {
    MultithreadingDownload downloader(reader);
    downloader.Run();
    std::string firstError, secondError;  // one each: the two workers run at once
    downloader.PushAction1([&] { downloader.DoDownload(0, server.Url("/file"), folder / "first.tmp", firstError); });
    downloader.PushAction2([&] { downloader.DoDownload(1, server.Url("/file"), folder / "second.tmp", secondError); });
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!downloader.IsFree() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    downloader.Stop();
    // The system keeps only "多线程下载" of each name: the lines tell the workers apart.
    EXPECT_TRUE(logs.Contains("[多线程下载_0] ")) << "the first queue's worker";
    bool second = false;
    // The file's number in the message is the index given to DoDownload, so "第1个文件" belongs to the
    // second job. Its line must carry a worker name other than that of worker 0, which serves the
    // first queue.
    for (const auto& line : logs.Lines())
        second = second || (line.starts_with("[多线程下载_") && line.find("下载第1个文件") != std::string::npos &&
                            !line.starts_with("[多线程下载_0]"));
    EXPECT_TRUE(second) << "a worker of the second queue";
}

TEST_F(DownloaderTest, DownloadsIntoTheFileOrLeavesNoneWithTheError) {
    MultithreadingDownload downloader(reader);
    downloader.Run();
    std::string error;
    EXPECT_TRUE(downloader.DoDownload(0, server.Url("/file"), folder / "got/file.tmp", error)) << error;
    EXPECT_EQ(folder.Read("got/file.tmp"), "contents");

    // The target exists beforehand, so the last check proves that a failed download removes even
    // an older file under that name and a caller cannot take it for the result.
    folder.Write("old.tmp", "old");
    EXPECT_FALSE(downloader.DoDownload(1, server.Url("/missing"), folder / "old.tmp", error));
    EXPECT_EQ(error, "HTTP 404");
    EXPECT_FALSE(std::filesystem::exists(folder / "old.tmp"));
}

TEST_F(DownloaderTest, AStalledTransferTimesOut) {
    auto settings = reader.settings();
    // Set before the transfer starts. DoDownload runs on the test's own thread here, so its return
    // is the time-out itself; the server would stall for 20 seconds, which is why the bound below
    // is 20.
    settings.idleTimeout = 1s;
    reader.SetSettings(settings);
    MultithreadingDownload downloader(reader);
    downloader.Run();
    std::string error;
    auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(downloader.DoDownload(0, server.Url("/stall"), folder / "stalled.tmp", error));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 20s) << "not the one-second idle time-out";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "stalled.tmp"));
}

TEST_F(DownloaderTest, StopCancelsARunningTransferDropsQueuedJobsAndJoins) {
    auto downloader = std::make_unique<MultithreadingDownload>(reader);
    downloader->Run();
    // The jobs use this raw pointer because unique_ptr::reset clears the pointer before it
    // destroys the object, so a job that read downloader during the stop would find null.
    auto* running = downloader.get();
    std::atomic<int> started{0}, failed{0};
    for (int i = 0; i < 20; ++i)
        downloader->PushAction2([&, running, i] {
            started.fetch_add(1);
            std::string error;
            if (!running->DoDownload(i, server.Url("/stall"), folder / fmt::format("f{}", i), error))
                failed.fetch_add(1);
        });
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (started.load() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);

    auto before = std::chrono::steady_clock::now();
    downloader.reset();  // stops, cancels and joins
    EXPECT_LT(std::chrono::steady_clock::now() - before, 20s) << "waited for the 30-second idle time-out";
    // At most five workers exist and each is held by a stalled transfer, so most of the twenty
    // jobs are still queued when the stop comes and must never start.
    EXPECT_LT(started.load(), 20);
    // Each job that started also counted its failure, so the destructor waited for the cancelled
    // transfers to return before it ended.
    EXPECT_EQ(failed.load(), started.load());
}

}  // namespace
}  // namespace kv
