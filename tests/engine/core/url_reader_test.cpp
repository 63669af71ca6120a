/*
 * Exercises URL requests end to end against a real server on the loopback interface, including
 * downloads, time-outs, cancelling, shutdown and certificate checks. A test starts requests on the
 * reader, then runs frames until they are done, because completion callbacks are delivered on the
 * thread that runs the engine. The server answers on its own threads, and its held replies share a
 * mutex, a condition variable and a release flag. The fixture keeps the server alive longer than
 * the engine whose requests use it.
 */
#include "engine/core/url_reader.h"
#include "base/error.h"
#include "base/files.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kv::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// A local HTTP server on a free loopback port with the few answers the tests need.
class LocalServer {
public:
    // Takes ownership of the server, so a test can pass an SSLServer and get the same routes over
    // HTTPS.
    explicit LocalServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : m_server(std::move(server)) {
        auto& s = *m_server;
        s.Get("/hello",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        s.Post("/echo",
               [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(BigBody(), "application/octet-stream");
        });
        s.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        s.Get("/to-file",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        // Measures how many requests overlap. Each one counts itself in, stays for up to 150 ms
        // and counts itself out. Waiting releases the mutex, so other handlers can enter and raise
        // the maximum meanwhile.
        s.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            {
                std::unique_lock lock(m_mutex);
                m_maxHolding = std::max(m_maxHolding, ++m_holding);
                m_changed.wait_for(lock, 150ms, [this] { return m_released; });
                --m_holding;
            }
            res.set_content("held", "text/plain");
        });
        // Stays silent for up to 10 s, far longer than the 200 ms time-out used against it, unless
        // the destructor releases it first.
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, 10s, [this] { return m_released; });
            res.set_content("late", "text/plain");
        });
        s.set_keep_alive_max_count(1);  // no idle connection keeps the server from stopping
        // Binding before the thread starts fixes the port, which then never changes and can be
        // read without the lock. The constructor waits until the server runs, so no test sends a
        // request, or destroys the server, before it is listening.
        m_port = s.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        {
            // Handlers still waiting must be released before the join; otherwise a stalled one
            // could hold up the shutdown for up to 10 s. The flag is set under the mutex so that
            // no waiter misses the change.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        m_server->stop();
        m_thread.join();
    }

    std::string Url(std::string_view path, std::string_view scheme = "http") const {
        return fmt::format("{}://127.0.0.1:{}{}", scheme, m_port, path);
    }
    int maxHolding() {
        std::lock_guard lock(m_mutex);
        return m_maxHolding;
    }
    // Produces "0,1,2,..." up to at least 300,000 characters. The text differs from place to
    // place, so a lost, repeated or swapped piece shows up in a comparison.
    static std::string BigBody() {
        std::string body;
        for (int i = 0; body.size() < 300'000; ++i) body += std::to_string(i) + ",";
        return body;
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    int m_holding = 0, m_maxHolding = 0;
};

/// Runs frames until every request is done, with a bound on real time: the network keeps real time.
void RunUntilDone(Engine& engine, const std::vector<std::shared_ptr<UrlRequest>>& requests) {
    // Frames of the fixed step pass much faster than real time, so the limit uses the steady clock
    // rather than a number of frames.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    auto allDone = [&] { return std::ranges::all_of(requests, [](auto& request) { return request->IsDone(); }); };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        engine.RunFrame();
        std::this_thread::sleep_for(1ms);
    }
    // A failed assertion returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(allDone()) << "requests did not end";
}

class UrlReaderTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the engine still exists here. A folder that was
    // never created is no error for remove_all.
    void TearDown() override { fs::remove_all(m_folder); }
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator(m_folder)) names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    // The process id keeps test processes that run side by side out of each other's files. The
    // path is only computed here; the code that writes into it creates the folder.
    fs::path m_folder = fs::temp_directory_path() / ("kv_url_" + std::to_string(getpid()));
    // Declared before the engine and so destroyed after it: the engine can end its requests while
    // the server is still there.
    LocalServer m_server;
    Engine m_engine{EngineOptions{.fixedStep = true}};
    UrlReader& m_reader = m_engine.Service<UrlReader>();
};

TEST_F(UrlReaderTest, GetsPostsAndReportsErrorReplies) {
    const std::string refused = "http://127.0.0.1:1/hello";
    // Status and error are separate results. A 404 fails but keeps its body, a refused redirect to
    // a file keeps its 302, and status 0 means that no HTTP reply came. The form case fixes the
    // encoding: a space becomes %20, "&" inside a value becomes %26, other characters are escaped
    // as UTF-8 bytes, and an empty value keeps its "=".
    const struct {
        UrlCall call;
        int status;
        std::string text, error;
    } cases[] = {
        {{.url = m_server.Url("/hello")}, 200, "hello", ""},
        {{.url = m_server.Url("/echo"), .post = true, .form = {{"a b", "1&2"}, {"名", "值"}, {"empty", ""}}},
         200,
         "a%20b=1%262&%E5%90%8D=%E5%80%BC&empty=",
         ""},
        {{.url = m_server.Url("/missing")}, 404, "nope", "HTTP 404"},
        {{.url = m_server.Url("/to-hello")}, 200, "hello", ""},
        {{.url = refused}, 0, "", "Couldn't connect to server"},
        {{.url = m_server.Url("/to-file")}, 302, "", "Protocol \"file\" not supported"},
        {{.url = "gopher://127.0.0.1/"}, 0, "", "Unsupported protocol"},
    };
    std::vector<std::shared_ptr<UrlRequest>> requests;
    std::vector<std::string> calledBack;
    const auto mainThread = std::this_thread::get_id();
    // All requests are started before the first frame, so they are in progress together. The
    // callback captures locals by reference, which is sound as long as the requests end within
    // this test.
    for (auto& each : cases)
        requests.push_back(m_reader.Start(each.call, [&, mainThread](const UrlRequest& request) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            calledBack.push_back(request.url());
        }));
    RunUntilDone(m_engine, requests);
    for (size_t i = 0; i < requests.size(); ++i) {
        auto& request = *requests[i];
        EXPECT_EQ(request.status(), cases[i].status) << request.url();
        EXPECT_EQ(request.text(), cases[i].text) << request.url();
        EXPECT_EQ(request.succeeded(), cases[i].error.empty()) << request.url();
        // Looks for a part of the message, so extra detail around it does not matter.
        EXPECT_NE(request.error().find(cases[i].error), std::string::npos) << request.url() << ": " << request.error();
    }
    // Failed requests call back too, once each. No frame is run after the last one is done, so a
    // request must not count as done before its callback has run.
    EXPECT_EQ(calledBack.size(), requests.size());
}

TEST_F(UrlReaderTest, DownloadsReplaceTheTargetOnlyWhenComplete) {
    const fs::path target = m_folder / "res" / "data.bin";
    // Gives the failing downloads something to spoil; it also creates the folders that are listed
    // below.
    files::WriteReplacing(target, "old");
    // The order matters, because each case starts from the target the previous one left. "old"
    // survives two failures, the third case replaces it, and the last failure must leave the new
    // content in place.
    const struct {
        std::string url;
        bool succeeds;
        std::string content;  // of the target afterwards
    } cases[] = {
        {m_server.Url("/missing"), false, "old"},
        {"http://127.0.0.1:1/big", false, "old"},
        {m_server.Url("/big"), true, LocalServer::BigBody()},
        {"file://" + target.string() + ".absent", false, LocalServer::BigBody()},
    };
    for (auto& [url, succeeds, content] : cases) {
        // Atomic, so the count holds even when onBytes runs on another thread than the check
        // below.
        std::atomic<int64_t> counted{0};
        auto request = m_reader.Start({.url = url, .target = target, .onBytes = [&](size_t size) { counted += size; }});
        RunUntilDone(m_engine, {request});
        EXPECT_EQ(request->succeeded(), succeeds) << url << ": " << request->error();
        EXPECT_EQ(files::Read(target), content) << url;
        // With a target set, the body is not kept as text, not even that of the 404 reply.
        EXPECT_TRUE(request->text().empty());
        EXPECT_EQ(counted.load(), request->bytesReceived());
        std::vector<fs::path> left;
        for (auto& entry : fs::recursive_directory_iterator(m_folder)) left.push_back(entry.path());
        // Just the folder and the target may remain, so a partial file has to be gone after a
        // failure as well as after a success. The iterator names a folder before its contents,
        // which fixes the order.
        EXPECT_EQ(left, (std::vector<fs::path>{target.parent_path(), target})) << "after " << url;
    }
}

TEST_F(UrlReaderTest, ReadsFileUrls) {
    files::WriteReplacing(m_folder / "a.txt", "from disk");
    auto found = m_reader.Get("file://" + (m_folder / "a.txt").string());
    auto missing = m_reader.Get("file://" + (m_folder / "b.txt").string());
    RunUntilDone(m_engine, {found, missing});
    EXPECT_EQ(found->text(), "from disk");
    EXPECT_TRUE(found->succeeded());
    EXPECT_FALSE(missing->succeeded());
}

class Waiter : public Component {};

// The URL is taken by value, so the coroutine owns it. The local shared pointer keeps the request
// alive across the wait, so its text can be read afterwards.
Routine Fetch(UrlReader* reader, std::string url, std::string* out) {
    auto request = reader->Get(std::move(url));
    co_await request;
    *out = request->text();
}

TEST_F(UrlReaderTest, ARoutineAwaitsARequest) {
    auto& waiter = SceneObject::Create("waiter").AddComponent<Waiter>();
    std::string text;
    auto handle = waiter.StartRoutine(Fetch(&m_reader, m_server.Url("/hello"), &text));
    // With a sleep of 1 ms per frame, 20,000 frames allow at least 20 s before the loop gives up.
    for (int frame = 0; frame < 20000 && handle.IsRunning(); ++frame) {
        m_engine.RunFrame();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(text, "hello");
}

TEST_F(UrlReaderTest, TimeOutsCancellingAndTheConnectionLimit) {
    auto settings = m_reader.settings();
    EXPECT_EQ(settings.connectionLimit, 512);
    // With a single connection, the stalled request below occupies the only place while the second
    // one is cancelled, and the three held ones later have to take turns.
    settings.connectionLimit = 1;
    m_reader.SetSettings(settings);
    bool cancelledCalledBack = false;
    auto timed = m_reader.Start({.url = m_server.Url("/stall"), .timeout = 200ms});
    auto cancelled = m_reader.Get(m_server.Url("/stall"), [&](const UrlRequest&) { cancelledCalledBack = true; });
    // Cancelled before any frame has run. The request still ends and reports an error, but its
    // callback is not called.
    cancelled->Cancel();
    RunUntilDone(m_engine, {timed, cancelled});
    EXPECT_NE(timed->error().find("Timeout"), std::string::npos) << timed->error();
    EXPECT_EQ(cancelled->error(), "cancelled");
    EXPECT_FALSE(cancelledCalledBack);

    std::vector<std::shared_ptr<UrlRequest>> held;
    for (int i = 0; i < 3; ++i) held.push_back(m_reader.Get(m_server.Url("/hold")));
    RunUntilDone(m_engine, held);
    for (auto& request : held) EXPECT_EQ(request->text(), "held");
    // The server holds each reply for 150 ms, long enough for a second connection to be noticed; a
    // maximum of 1 shows that the requests ran one after another.
    EXPECT_EQ(m_server.maxHolding(), 1);
    EXPECT_THROW(m_reader.SetSettings({.connectionLimit = 0}), Error);
}

TEST_F(UrlReaderTest, StoppingTheEngineEndsOpenRequestsWithoutCallbacks) {
    bool calledBack = false;
    std::string workerSaw;
    // A separate engine behind a pointer, so the test chooses the moment it stops while the
    // fixture's engine stays up.
    auto engine = std::make_unique<Engine>();
    auto& reader = engine->Service<UrlReader>();
    reader.Get(m_server.Url("/stall"), [&](const UrlRequest&) { calledBack = true; });
    auto download = reader.Download(m_server.Url("/stall"), m_folder / "never.bin");
    auto awaited = reader.Get(m_server.Url("/stall"));
    // Wait blocks its thread and needs no frames from it. The worker may arrive before or after
    // the engine stops; both ways it must return and see the final error.
    std::thread worker([&] {
        awaited->Wait();
        workerSaw = awaited->error();
    });
    engine->RunFrame();
    const auto start = std::chrono::steady_clock::now();
    engine.reset();  // three transfers open and a thread waiting on one of them
    // Joining before reading workerSaw makes the worker's write visible here and rules out a data
    // race.
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << "waited for the 30-second idle time-out";
    EXPECT_EQ(workerSaw, "stopped");
    EXPECT_EQ(download->error(), "stopped");
    EXPECT_FALSE(calledBack);
    EXPECT_FALSE(fs::exists(m_folder / "never.bin"));
}

// A self-signed certificate for 127.0.0.1, as PEM files.
void MakeCertificate(const fs::path& certificateFile, const fs::path& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago until a day ahead, so a small clock difference does not make it "not
    // yet valid".
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, which makes the certificate self-issued. The name
    // belongs to the certificate and is not freed separately.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // The address is given as an alternative name because clients match an IP address there.
    // CA:TRUE lets the certificate act as the authority for itself when it is named as the CA
    // file.
    for (auto [nid, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(certificate, extension, -1);
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_EXTENSION_free(extension);
    }
    // The signature covers everything set so far, so names, dates and extensions must all be in
    // place before this call.
    X509_sign(certificate, key, EVP_sha256());
    fs::create_directories(certificateFile.parent_path());
    FILE* out = std::fopen(certificateFile.c_str(), "w");
    PEM_write_X509(out, certificate);
    std::fclose(out);
    out = std::fopen(keyFile.c_str(), "w");
    // No cipher is given, so the key is written unencrypted and the server can load it without a
    // password.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

TEST_F(UrlReaderTest, ValidatesCertificatesAndTrustsTheGivenOnes) {
    const fs::path certificate = m_folder / "cert.pem", key = m_folder / "key.pem";
    // The files must exist before the server is built from them.
    MakeCertificate(certificate, key);
    LocalServer secure(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));
    auto untrusted = m_reader.Get(secure.Url("/hello", "https"));
    // Finishes under the default settings before the CA file is set, so this request is judged
    // without the certificate being known.
    RunUntilDone(m_engine, {untrusted});
    EXPECT_NE(untrusted->error().find("certificate"), std::string::npos) << untrusted->error();
    EXPECT_TRUE(untrusted->text().empty());

    auto settings = m_reader.settings();
    // The server is unchanged; naming its certificate as the CA file is all that turns the failure
    // into a success.
    settings.caFile = certificate.string();
    m_reader.SetSettings(settings);
    auto trusted = m_reader.Get(secure.Url("/hello", "https"));
    RunUntilDone(m_engine, {trusted});
    EXPECT_EQ(trusted->text(), "hello") << trusted->error();
}

}  // namespace
}  // namespace kv::engine
