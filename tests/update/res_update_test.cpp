/*
 * Runs the package update from start to end against a loopback server: ask for the package
 * address, read the server's version file, compare it with the local record, then fetch, unpack
 * and record the packages that differ. ResUpdate keeps its state in shared(), where the fixture
 * puts a fake host whose dialogs are stored until a test answers them by button number. Nothing
 * moves unless frames run, so the tests drive the engine with RunUntil, after the host and the
 * served files are in place.
 */
#include "update/res_update.h"

#include "base/files.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/url_reader.h"
#include "framework/core/app_const.h"
#include "support/content_folder.h"
#include "support/log_capture.h"
#include "zip_files.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace kv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// A package server on loopback: the package-base query, the server version file and the packages.
class PackageServer {
public:
    // The server is passed in so that a test can use one with TLS and keep the same handlers;
    // without an argument it is plain HTTP.
    explicit PackageServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : m_server(std::move(server)) {
        m_server->Get("/version/cdn_version.php", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            queries.push_back(request.params);
            // The address ends in a line break, as a script may print it, so the client has to
            // strip it before it appends a package name.
            response.set_content(Url("/pkg/") + "\n", "text/plain");
        });
        m_server->Get(R"(/pkg/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            const std::string name = request.matches[1];
            // Counted before the 404 is decided, so refused requests count too and a test can see
            // a retry as the second request.
            ++requests[name];
            auto found = files.find(name);
            if (found == files.end() || failing.count(name)) {
                response.status = 404;
                return;
            }
            response.set_content(found->second, "application/octet-stream");
        });
        // One request per connection: no idle kept-alive connection can then hold up stop() in the
        // destructor.
        m_server->set_keep_alive_max_count(1);
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running()) std::this_thread::sleep_for(1ms);
    }
    ~PackageServer() {
        m_server->stop();
        m_thread.join();
    }
    std::string Url(std::string_view path, std::string_view scheme = "http") const {
        return fmt::format("{}://127.0.0.1:{}{}", scheme, m_port, path);
    }
    void Serve(const std::string& name, std::string bytes) {
        std::lock_guard lock(m_mutex);
        files[name] = std::move(bytes);
    }
    void SetFailing(const std::string& name, bool fail) {
        std::lock_guard lock(m_mutex);
        if (fail)
            failing.insert(name);
        else
            failing.erase(name);
    }
    int Requests(const std::string& name) {
        std::lock_guard lock(m_mutex);
        // A name never asked for gives 0, because operator[] adds a zero entry. That changes the
        // map, so the lock is needed here as well.
        return requests[name];
    }
    std::vector<httplib::Params> Queries() {
        std::lock_guard lock(m_mutex);
        return queries;
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, std::string> files;
    std::set<std::string> failing;
    std::map<std::string, int> requests;
    std::vector<httplib::Params> queries;
};

/// The server version file listing packages and their numbers.
std::string VersionFile(const std::vector<std::pair<std::string, int>>& packages) {
    // Each package becomes one File element inside a Group. The size is the same for all and need
    // not fit the served bytes.
    std::string xml = "<?xml version=\"1.0\"?>\n<Root><Group>";
    for (auto& [name, number] : packages)
        xml += fmt::format(R"(<File FileName="{}" Num="{}" Size="9"/>)", name, number);
    return xml + "</Group></Root>";
}

class HostComponent final : public engine::Component {};

class ResUpdateTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the engine with its data folder already exists when
    // InitPath works out the paths, and the server has its port when its address is put into the
    // shared state.
    ResUpdateTest() {
        AppConst::Instance().InitPath();
        bundles = *AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH();
        fs::create_directories(bundles);
        auto& state = ResUpdate::shared();
        state.packageQueryUrl = server.Url("/version/cdn_version.php");
        // The update's routines need a component of a living scene object to run on; this empty
        // one gives them that and nothing else.
        state.host.routineHost = engine::SceneObject::Create("sdk").AddComponent<HostComponent>();
        state.host.hasProgressPanel = [] { return true; };
        state.host.setProgress = [this](float, float, const std::string& prompt) { prompts.push_back(prompt); };
        // Nothing is answered on its own: the flow waits while the test looks at the text, then
        // goes on when pendingAnswer is called. In these tests 0 is the confirming button and 1
        // the one that quits.
        state.host.showMessageBox = [this](const std::string& content, const std::string&, const std::string&,
                                           const std::string&, std::function<void(int)> answer) {
            dialogs.push_back(content);
            pendingAnswer = std::move(answer);
        };
        state.host.quit = [this] { quit = true; };
        // By default the manifest step hands on at once; the test of the step order replaces it
        // with one that holds the callback back.
        state.host.initManifestWithoutLuaCode = [](std::function<void()> next) { next(); };
        state.host.cleanCacheData = [this] { ++cleaned; };
    }

    /// A zip package of the given entries, as the server hands it out.
    std::string Package(const std::vector<std::pair<std::string, std::string>>& entries) {
        // The archive is always made under the same name and read into memory, so a later call may
        // replace it without changing a package that was already made.
        const fs::path path = folder / "made.zip";
        testing::WriteArchive(path, entries);
        return files::Read(path);
    }
    /// Runs frames, in real time since the network keeps it, until the condition holds or a few seconds pass.
    bool RunUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame();
            std::this_thread::sleep_for(1ms);
        }
        // Asked once more at the end, so a condition that came true in the last frame counts even
        // when the deadline has passed.
        return condition();
    }

    testing::LogCapture log;
    testing::ContentFolder folder;
    PackageServer server;
    // Declared after the server, so it is destroyed first and its open requests end while the
    // server still runs. Unlike the downloader's tests it sets no fixed step, since its frames
    // have to keep pace with a real network.
    engine::Engine engine{engine::EngineOptions{
        .headless = true, .dataFolder = (folder / "data").string(), .packageFolder = (folder / "package").string()}};
    std::string bundles;
    std::vector<std::string> prompts, dialogs;
    std::function<void(int)> pendingAnswer;
    bool quit = false;
    int cleaned = 0;
};

// Creating the first object also sets up the shared instance, which is a separate object. A second
// creation must leave that instance as it is, or state held through it would be lost.
TEST_F(ResUpdateTest, TheStaticSetUpRunsOnceAndSetsTheConnectionLimit) {
    ResUpdate gameManagers;
    ResUpdate& instance = ResUpdate::Instance();
    EXPECT_NE(&instance, &gameManagers);
    ResUpdate another;
    EXPECT_EQ(&ResUpdate::Instance(), &instance) << "a later creation does not repeat it";
    EXPECT_EQ(engine.Service<engine::UrlReader>().settings().connectionLimit, 512);
    EXPECT_EQ(ResUpdate::shared().LOCAL_DECOMPRESS_RES, bundles);
    // Both must work on an object that never started a download.
    gameManagers.onUpdate();
    gameManagers.OnApplicationQuit();
}

// The fake manifest step stores its continuation, so the test decides when the manifest is ready
// and can see that nothing runs ahead of it.
TEST_F(ResUpdateTest, TheResourceStepsWaitForTheManifestAndHandOnInOrder) {
    std::vector<std::string> steps;
    std::function<void()> manifestLoaded;
    auto& host = ResUpdate::shared().host;
    host.initManifestWithoutLuaCode = [&](std::function<void()> next) {
        steps.push_back("manifest");
        manifestLoaded = std::move(next);
    };
    host.showProgressPanel = [&] { steps.push_back("panel"); };
    host.startRun = [&] { steps.push_back("run"); };
    ResUpdate update;

    update.ResourceInit([&] { steps.push_back("ready"); });
    EXPECT_EQ(steps, std::vector<std::string>{"manifest"}) << "nothing goes on before the manifest";
    manifestLoaded();
    update.ShowUpdateResource();
    // Three steps so far, manifest, ready and manifest: the second call waits for a manifest of
    // its own and shows no panel before it arrives.
    EXPECT_EQ(steps.size(), 3u);
    manifestLoaded();
    EXPECT_EQ(steps, (std::vector<std::string>{"manifest", "ready", "manifest", "panel", "run"}));
    update.CleanTempResources();
    EXPECT_EQ(cleaned, 1);
}

TEST_F(ResUpdateTest, ChangedPackagesAreFetchedUnpackedAndRecorded) {
    // ui.zip has the server's number but was never unpacked; lua.zip is current; map.zip is new.
    files::WriteReplacing(bundles + "version.txt", R"(<VersionNum>
        <File FileName="ui.zip" Num="2" isFinish="True" isUnZip="False" />
        <File FileName="lua.zip" Num="3" isFinish="True" isUnZip="True" />
        <File FileName="lua.zip" Num="9" isFinish="False" isUnZip="False" />
    </VersionNum>)");
    // A file that the new package does not contain; it must not survive in the folder beside the
    // new content.
    files::WriteReplacing(bundles + "ui/stale.txt", "old");
    server.Serve("version.txt", VersionFile({{"ui.zip", 2}, {"lua.zip", 3}, {"map.zip", 1}}));
    server.Serve("ui.zip", Package({{"ui/panel.txt", "panel"}}));
    server.Serve("map.zip", Package({{"map/1.bytes", "grid"}, {"map/deep/2.bytes", "more"}}));
    // With a carrier connection the download waits for the player's consent, so the flow stops at
    // a dialog first.
    engine.device().SetReachability(engine::NetworkReachability::Carrier);

    int called = 0;
    ResUpdate::Instance().StartDownLoad([&] { ++called; });
    // The second call comes while the first download is under way. It must start nothing, and its
    // callback is not run either, which is why called ends at 1.
    ResUpdate::Instance().StartDownLoad([&] { ++called; });  // started once
    ASSERT_TRUE(RunUntil([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs[0], "当前环境非WiFi下,确认要下载更新资源吗?");
    pendingAnswer(0);
    // Waits for the clean-up too, since it need not happen in the same frame as the callback.
    ASSERT_TRUE(RunUntil([&] { return called > 0 && cleaned > 0; }));
    EXPECT_EQ(called, 1);

    EXPECT_EQ(files::Read(bundles + "ui/panel.txt"), "panel");
    EXPECT_EQ(files::Read(bundles + "map/deep/2.bytes"), "more");
    EXPECT_FALSE(fs::exists(bundles + "ui/stale.txt")) << "the folder of a needed package is emptied first";
    EXPECT_FALSE(fs::exists(bundles + "ui.zip")) << "a package is deleted once unpacked";
    EXPECT_EQ(server.Requests("lua.zip"), 0);
    EXPECT_TRUE(log.Contains("Dict has same key ----->lua.zip"));
    const std::string record = files::Read(bundles + "version.txt");
    EXPECT_NE(record.find(R"(<File FileName="map.zip" Num="1" isFinish="True" isUnZip="True" />)"), std::string::npos)
        << record;
    std::map<std::string, ResReference> local;
    // Reads the written record back through the update's own parser, so what it writes must also
    // be what it accepts at the next start.
    ResUpdate::ParseLocalVersionFile(bundles + "version.txt", local);
    EXPECT_TRUE(local.at("ui.zip").isUnZip);
    // Of the two lua.zip entries the first one counts: 3 and not 9. With 9 the package would have
    // been fetched without need.
    EXPECT_EQ(local.at("lua.zip").version, 3);

    auto queries = server.Queries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].find("platform")->second, "Android");
    EXPECT_EQ(queries[0].find("channel")->second, "1");
    // Each of the two parameters has to be there exactly once, whatever its value; the sum of the
    // two counts is then 2.
    EXPECT_EQ(queries[0].count("version") + queries[0].count("dev_id"), 2u);
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), "准备更新..."), prompts.end());

    bool again = false;
    ResUpdate::Instance().StartDownLoad([&] { again = true; });
    // The callback runs inside the call, without a frame, and the number of queries stays at one.
    EXPECT_TRUE(again) << "after success a callback runs at once";
    EXPECT_EQ(server.Queries().size(), 1u);
}

// A package's folder is its name without ".zip", and that folder is emptied before unpacking.
// ".zip" would give the bundle folder itself and "../evil.zip" a folder beside it, so both names
// have to be refused before anything is deleted. The two keep.txt files stand where the damage
// would show.
TEST_F(ResUpdateTest, BadPackageNamesFailThemselvesAndDeleteNothing) {
    files::WriteReplacing(folder / "data/korvalesta/evil/keep.txt", "keep");
    files::WriteReplacing(bundles + "keep.txt", "keep");
    server.Serve("version.txt", VersionFile({{".zip", 1}, {"../evil.zip", 1}, {"ok.zip", 1}}));
    server.Serve("ok.zip", Package({{"ok/a.txt", "a"}}));
    int called = 0;
    ResUpdate::Instance().StartDownLoad([&] { ++called; });
    ASSERT_TRUE(RunUntil([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs[0], "下载文件错误!");
    EXPECT_EQ(called, 0);
    EXPECT_EQ(files::Read(bundles + "ok/a.txt"), "a") << "the good package is fetched all the same";
    EXPECT_EQ(files::Read(bundles + "keep.txt"), "keep");
    EXPECT_EQ(files::Read(folder / "data/korvalesta/evil/keep.txt"), "keep");
    // One error for each refused name and none for ok.zip; a bad name does not stop the packages
    // after it.
    EXPECT_EQ(ResUpdate::Instance().downloadError.size(), 2u);
    pendingAnswer(1);
    EXPECT_TRUE(quit);
}

// A failure must leave the flow able to start over: the record is not written, so the reload finds
// a.zip still missing and asks for it again.
TEST_F(ResUpdateTest, AFailedDownloadOffersAReloadThatFetchesItAgain) {
    server.Serve("version.txt", VersionFile({{"a.zip", 4}}));
    server.Serve("a.zip", Package({{"a/x.txt", "x"}}));
    server.SetFailing("a.zip", true);
    int called = 0;
    ResUpdate::Instance().StartDownLoad([&] { ++called; });
    ASSERT_TRUE(RunUntil([&] { return !dialogs.empty(); }));
    EXPECT_TRUE(log.Contains("下载错误 : "));
    EXPECT_FALSE(fs::exists(bundles + "version.txt")) << "the record stays unchanged";
    server.SetFailing("a.zip", false);
    pendingAnswer(0);
    ASSERT_TRUE(RunUntil([&] { return called > 0; }));
    EXPECT_EQ(files::Read(bundles + "a/x.txt"), "x");
    EXPECT_EQ(server.Requests("a.zip"), 2);
}

// Port 1 stands for a refused connection, the unknown path for an answer with an error status.
// Both have to end in the same way: logged, without a package address and without the callback,
// since the game must not go on as if it were up to date.
TEST_F(ResUpdateTest, AnUnreachableServerEndsTheFlowWithoutTheCallback) {
    const struct {
        std::string query;
        const char* what;
    } cases[] = {
        {"http://127.0.0.1:1/version/cdn_version.php", "nothing listens"},
        {server.Url("/version/none.php"), "the query fails"},
    };
    for (auto& c : cases) {
        // Hides the fixture's log, so that the second row cannot pass on lines that the first one
        // left behind.
        testing::LogCapture log;
        ResUpdate::shared().packageQueryUrl = c.query;
        int called = 0;
        auto& instance = ResUpdate::Instance();
        // The callback is set and the routine started directly, because StartDownLoad takes a
        // start only once and could not serve both rows.
        ResUpdate::shared().resCallBack = [&] { ++called; };
        ResUpdate::shared().host.routineHost->StartRoutine(instance.LoadVersion());
        ASSERT_TRUE(RunUntil([&] { return log.Contains("无法连接服务器"); })) << c.what;
        EXPECT_TRUE(log.Contains("load url error! > " + c.query)) << c.what;
        EXPECT_EQ(called, 0);
        EXPECT_EQ(ResUpdate::shared().SERVER_RES_URL, "");
    }
}

// The certificate is signed by its own key, so no known authority vouches for it even though its
// name fits the address. Validation has to fail during the handshake, before any query is sent.
TEST_F(ResUpdateTest, AServerWithACertificateThatFailsValidationIsRefused) {
    const fs::path key = folder / "key.pem", certificate = folder / "cert.pem";
    testing::Shell(
        fmt::format("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '{}' -out "
                    "'{}' 2>/dev/null",
                    key.string(), certificate.string()));
    // The tool's error output is thrown away, so a missing openssl program or a failed call shows
    // here first.
    ASSERT_TRUE(fs::exists(certificate));
    PackageServer secure(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));
    // Creating the instance applies the update's network settings to the reader, so the connection
    // is tried with the settings the game uses.
    ResUpdate::Instance();  // the settings are applied
    ResUpdate::shared().packageQueryUrl = secure.Url("/version/cdn_version.php", "https");
    ResUpdate::shared().host.routineHost->StartRoutine(ResUpdate::Instance().LoadVersion());
    ASSERT_TRUE(RunUntil([&] { return log.Contains("无法连接服务器"); }));
    EXPECT_TRUE(log.Contains("load url error! > https://"));
    EXPECT_TRUE(secure.Queries().empty()) << "no request passed the handshake";
}

// The number is an int that may be negative, but the whole attribute has to be one: "1x" is
// refused although it begins with a digit. Broken XML and an empty text throw as well, so a
// damaged answer cannot pass for a version file without packages.
TEST(ResUpdateFiles, VersionFilesParseAndRefuseBadNumbers) {
    std::map<std::string, int> server;
    ResUpdate::ParseVersionFile(VersionFile({{"a.zip", 3}, {"b.zip", -1}}), server);
    EXPECT_EQ(server, (std::map<std::string, int>{{"a.zip", 3}, {"b.zip", -1}}));
    for (auto bad : {"<Root><File FileName=\"a\" Num=\"x\"/></Root>", "<Root><File FileName=\"a\" Num=\"1x\"/></Root>",
                     "<Root><File", ""}) {
        std::map<std::string, int> map;
        EXPECT_THROW(ResUpdate::ParseVersionFile(bad, map), std::exception) << bad;
    }
    EXPECT_TRUE(ResUpdate::UrlNoCache("http://h/a").starts_with("http://h/a?data=6"));
}

}  // namespace
}  // namespace kv
