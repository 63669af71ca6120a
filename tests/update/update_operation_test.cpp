/*
 * Runs a client's start-up against local version and resource servers and checks what it leaves in
 * the bundle folder, the panels, the logs and the game manager. Servers come first, because the
 * client's version URL is built from the port they were given. The data folder outlives a client,
 * so a first StartClient is an installation and a later one, usually after PublishUpdate, is an
 * update over its files. Each StartClient also makes a new game manager and clears the recording
 * panels, so counts and boxes belong to the latest start, while the log lines add up over the
 * whole test.
 */
#include "update_fixture.h"

#include "base/hash.h"
#include "engine/core/settings_store.h"
#include "framework/core/cs_language.h"
#include "framework/core/facade.h"
#include "framework/core/thread_manager.h"

#include <gmock/gmock.h>
#include <chrono>

namespace kv::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// What the bundle folder holds after a first start: the manifest, the code bundles and the saved record.
const std::vector<std::string> kFirstStartFiles = {"files.txt", "game_version.txt", "luacode.ab", "luadata.ab"};

TEST_F(UpdateFlow, FirstStartCopiesThePackagedFilesAndNeedsNoDownload) {
    std::filesystem::create_directories(Bundle());
    // Puts a file into the bundle folder before any client has run; the exact list compared below
    // fails if the first start leaves it there.
    content.Write("data/korvalesta/ab/stale.ab", "left by an older install");
    StartServers();
    StartClient();

    ASSERT_EQ(gameManager->inited, 1) << (panels.box ? *panels.box : "no box");
    // data/a.txt and data/b.txt are in the package but not in this list: a first start leaves them
    // there, and ExpectTheServersFiles falls back to the package for the same reason.
    EXPECT_EQ(BundleFiles(), kFirstStartFiles);
    EXPECT_EQ(BundleFile("files.txt"), content.Read("app/ANDROID/files.txt"));
    EXPECT_EQ(BundleFile("luacode.ab"), content.Read("app/ANDROID/luacode.ab"));
    EXPECT_THAT(BundleFile("game_version.txt"), HasSubstr(R"("res_version":"1")"));
    // The blank at the end belongs to the recorded text: the prompt is the last field of the
    // format and is empty here.
    EXPECT_THAT(panels.calls, ::testing::Contains("SetMax 1 false "));
    EXPECT_EQ(panels.progress.front(), "0 " + std::string(CSLanguage::TIP_LOADING_VERSION_FILE));
    EXPECT_EQ(engine->Service<engine::SettingsStore>().GetString("GAME_VERSION", ""), "1.0.0");
    EXPECT_EQ(AppConst::Instance().ResourcesVersion, "1");
}

TEST_F(UpdateFlow, AnUpdateReplacesChangedFilesAddsNewOnesAndIsDoneOnce) {
    StartServers();
    StartClient();
    ASSERT_EQ(gameManager->inited, 1);

    PublishUpdate();
    // Appended after packing, so the manifest holds two identical lines for one path. The log
    // count further down shows whether the second one caused another request.
    AppendToServerManifest("data/c/d.txt|" + hash::Md5Hex("d2") + "\n");  // listed twice, fetched once
    StartClient();
    ASSERT_EQ(gameManager->inited, 1) << (panels.box ? *panels.box : "no box");
    EXPECT_EQ(BundleFile("data/a.txt"), "a2");
    EXPECT_EQ(BundleFile("data/c/d.txt"), "d2");
    EXPECT_FALSE(std::filesystem::exists(Bundle() / "data/b.txt"));  // unchanged: still read from the package
    // Kept for the end of the test, where a start with nothing to fetch must leave the manifest
    // byte for byte the same.
    auto local = BundleFile("files.txt");
    EXPECT_THAT(local, HasSubstr("data/a.txt|" + hash::Md5Hex("a2")));
    // The leading line break pins the path to the start of a line, so an entry glued to the one
    // before it would not match.
    EXPECT_THAT(local, HasSubstr("\ndata/c/d.txt|" + hash::Md5Hex("d2")));
    EXPECT_THAT(BundleFile("game_version.txt"), HasSubstr(R"("res_version":"2")"));
    EXPECT_THAT(panels.progress.back(), HasSubstr("正在下载文件:("));
    size_t fetches = 0;
    // Counts the log lines that have both "url=" and the file's name. The first start cannot add
    // to the count, because d.txt was not published then.
    for (auto& line : logs.Lines())
        fetches += line.find("url=") != std::string::npos && line.find("d.txt") != std::string::npos;
    EXPECT_EQ(fetches, 1u);

    // The next start compares the manifests again and finds nothing to fetch.
    auto before = logs.Lines().size();
    StartClient();
    EXPECT_EQ(gameManager->inited, 1);
    auto lines = logs.Lines();
    // Looks only at lines logged since the count was taken; the update before it may have logged
    // the same download text.
    EXPECT_TRUE(std::none_of(lines.begin() + static_cast<long>(before), lines.end(),
                             [](const std::string& line) { return line.find("下载第") != std::string::npos; }));
    EXPECT_EQ(BundleFile("files.txt"), local);
}

// Two server files differ only by a blank at the end of the name. The manifest lists the one with
// the blank and the hash of "e2". A client that trimmed the path before asking would receive
// "another file", which does not fit that hash; one that did not trim the local name would leave
// no data/e.txt to read.
TEST_F(UpdateFlow, TheServerIsAskedForThePathAsListedAndOnlyTheLocalFileIsTrimmed) {
    StartServers();
    StartClient();
    ASSERT_EQ(gameManager->inited, 1);

    PublishUpdate();
    content.Write("server/ANDROID/data/e.txt ", "e2");
    content.Write("server/ANDROID/data/e.txt", "another file");
    AppendToServerManifest("data/e.txt |" + hash::Md5Hex("e2") + "\n");
    StartClient();
    ASSERT_EQ(gameManager->inited, 1) << (panels.box ? *panels.box : "no box");
    EXPECT_EQ(BundleFile("data/e.txt"), "e2");
}

TEST_F(UpdateFlow, AClientStoppedAtAnyMomentEndsWithTheServersFilesNextTime) {
    // Zero stops the client after LaunchClient has started its routine but before any frame; the
    // growing steps spread the other stops over the start-up.
    for (int frames : {0, 1, 2, 3, 5, 8, 13, 21}) {
        SCOPED_TRACE(fmt::format("stopped after {} frames", frames));
        // Each round begins as a new installation: no data folder, and the server back on v1 after
        // the previous round published v2.
        std::filesystem::remove_all(content / "data");
        Pack({"v1"}, "server");
        StartServers();
        LaunchClient();  // the first start, stopped
        for (int i = 0; i < frames; ++i) engine->RunFrame();
        // Replaces the stopped client with a new one on the same data folder, so whatever the
        // interrupted start had written is what this one has to cope with.
        StartClient();
        ASSERT_EQ(gameManager->inited, 1);
        ExpectTheServersFiles();

        PublishUpdate();
        LaunchClient();  // the update, stopped
        for (int i = 0; i < frames; ++i) {
            engine->RunFrame();
            // Gives the local server real time to answer between frames, so that the stops can
            // fall in the middle of downloads.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        StartClient();
        ASSERT_EQ(gameManager->inited, 1);
        ExpectTheServersFiles();
        // ExpectTheServersFiles goes by the server's manifest, so the client's own copy needs a
        // check of its own.
        EXPECT_THAT(BundleFile("files.txt"), HasSubstr("data/c/d.txt|" + hash::Md5Hex("d2")));
    }
}

TEST_F(UpdateFlow, OnCarrierDataTheDownloadWaitsForTheUsersYes) {
    StartServers();
    StartClient();
    PublishUpdate();
    // Has to be set before StartClient, which copies it into the options of the new engine.
    network = engine::NetworkReachability::Carrier;
    StartClient();
    ASSERT_TRUE(panels.box);
    EXPECT_EQ(*panels.box, std::string(CSLanguage::TIP_NOWIFI_LOAD_TIP) + "|提示|确定|退出");
    EXPECT_FALSE(std::filesystem::exists(Bundle() / "data/a.txt"));
    panels.Press(0);
    // RunUntilRest stops as soon as a box is up, so this gets to the end only because pressing
    // okay has closed the box.
    RunUntilRest();
    EXPECT_EQ(gameManager->inited, 1);
    EXPECT_EQ(BundleFile("data/a.txt"), "a2");
}

TEST_F(UpdateFlow, AFileThatCannotBeHadEndsInItsDialogAndReplacesNothing) {
    const struct {
        std::string_view name;
        std::function<void(UpdateFlow&)> damage;
        std::string failedPath;
        // Where a careless write would land. For the last case, data/korvalesta/ab joined with
        // ../../outside.txt gives data/outside.txt, two folders above the bundle folder.
        std::string notWritten;  // below the test's folder
        int retries;             // presses of "重新加载" until the mended server is read
    } cases[] = {
        {"missing on the server",
         [](UpdateFlow& t) { std::filesystem::remove(t.content / "server/ANDROID/data/c/d.txt"); }, "data/c/d.txt",
         "data/korvalesta/ab/data/c/d.txt", 1},
        {"bytes other than listed", [](UpdateFlow& t) { t.content.Write("server/ANDROID/data/c/d.txt", "tampered"); },
         "data/c/d.txt", "data/korvalesta/ab/data/c/d.txt", 1},
        // Mending it changes the manifest, which then no longer matches the record: the version is checked again.
        {"a path out of the folder",
         [](UpdateFlow& t) { t.AppendToServerManifest("../../outside.txt|" + hash::Md5Hex("x") + "\n"); },
         "../../outside.txt", "data/outside.txt", 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(content / "data");
        Pack({"v1"}, "server");
        StartServers();
        StartClient();
        ASSERT_EQ(gameManager->inited, 1);
        const std::string manifestBefore = BundleFile("files.txt");

        PublishUpdate();
        // Comes after PublishUpdate, because that packs the server folder again and could undo the
        // damage.
        c.damage(*this);
        StartClient();
        EXPECT_EQ(gameManager->inited, 0);
        ASSERT_TRUE(panels.box);
        EXPECT_EQ(*panels.box, fmt::format("{}\n{}|提示|重新加载|退出", CSLanguage::LOAD_FILE_ERROR, c.failedPath));
        // The old manifest must survive a failed update: it still lists the old hashes, so the
        // next comparison finds the same files to fetch.
        EXPECT_EQ(BundleFile("files.txt"), manifestBefore);
        EXPECT_FALSE(std::filesystem::exists(content / c.notWritten));
        EXPECT_FALSE(std::filesystem::exists(Bundle() / "data/c/d.txt.tmp"));

        // Mended on the server, the retry button fetches everything again.
        Pack({"v1", "v2"}, "server");
        // A press may lead to another box, as in the last case, so the loop presses up to the
        // given number of times and ends early once no box is left.
        for (int i = 0; i < c.retries && panels.box; ++i) {
            panels.Press(0);
            RunUntilRest();
        }
        EXPECT_EQ(gameManager->inited, 1) << (panels.box ? *panels.box : "no box");
        EXPECT_EQ(BundleFile("data/c/d.txt"), "d2");
    }
}

TEST_F(UpdateFlow, AManifestOtherThanTheRecordSaysIsAFailedFetch) {
    StartServers();
    StartClient();
    PublishUpdate();
    // The record now announces the MD5 of some other text, while the manifest served is the real
    // one, so the two cannot agree.
    StartServers({.filesMD5 = hash::Md5Hex("another manifest")});
    StartClient();
    EXPECT_EQ(gameManager->inited, 0);
    ASSERT_TRUE(panels.box);
    EXPECT_EQ(*panels.box, std::string(CSLanguage::TIP_LOADVERSION_ERROR) + "|提示|重新加载|退出");
    // The copy made by the first start is still in place, so the rejected manifest was not saved
    // over it.
    EXPECT_EQ(BundleFile("files.txt"), content.Read("app/ANDROID/files.txt"));
    EXPECT_FALSE(std::filesystem::exists(Bundle() / "data/a.txt"));

    // Button 1 is cancel, labelled 退出 in this box. The recording manager only counts the call, so
    // the test goes on running.
    panels.Press(1);
    EXPECT_EQ(gameManager->quits, 1);
}

TEST_F(UpdateFlow, TheSecondEndpointAnswersWhenTheFirstFails) {
    StartServers();
    const std::string resources = fmt::format("http://127.0.0.1:{}/", PortOf("resources"));
    const struct {
        std::string_view name;
        std::string first;
    } cases[] = {
        {"an error status", resources + "version/check_version.php"},
        {"an answer that is no version record", resources + "files.txt"},
        {"no server at all", "http://127.0.0.1:1/version/check_version.php"},
    };
    for (auto& c : cases) {
        // The data folder is kept between the cases, so the first one is a first start and the
        // others compare an installed manifest.
        StartClient({.strPubURL = c.first, .strInnerURL = VersionUrl()});
        EXPECT_EQ(gameManager->inited, 1) << c.name;
        // Log lines of earlier cases are still there, but each case has its own first URL, so a
        // match can only come from this one.
        EXPECT_TRUE(logs.Contains("load url error! > " + c.first)) << c.name;
    }
}

TEST_F(UpdateFlow, WithoutAnAnsweringEndpointTheVersionErrorOffersARetry) {
    StartServers();
    const std::string failing = fmt::format("http://127.0.0.1:{}/version/check_version.php", PortOf("resources"));
    StartClient({.strPubURL = failing});
    ASSERT_TRUE(panels.box);
    // The buttons are the other way round from the download errors: okay quits and cancel retries,
    // which is why the retry below is Press(1).
    EXPECT_EQ(*panels.box, std::string(CSLanguage::TIP_SERVER_LINK_ERROR) + "|提示|退出|重新加载");
    panels.Press(1);
    EXPECT_EQ(gameManager->reloads, 1);
    // Checked before another frame runs, so the box seen after RunUntilRest is a new one and not
    // the old one left standing.
    EXPECT_FALSE(panels.box);
    RunUntilRest();
    EXPECT_TRUE(panels.box);  // the same failure again
}

TEST_F(UpdateFlow, TheResourceStepCallsBackOnceTheManifestIsInAndAFailureEndsTheBoot) {
    StartServers();
    StartClient();
    ASSERT_EQ(gameManager->inited, 1);
    int ready = 0;
    // The recording panels answer inside the call, so the result can be checked without running a
    // frame.
    operation->ResourceInit([&] { ++ready; });
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(panels.calls.back(), "ResourceInit");
    panels.failWith = "no manifest";
    operation->ResourceInit([&] { ++ready; });
    EXPECT_EQ(ready, 1);
    EXPECT_THAT(gameManager->bootFailures, ElementsAre("no manifest"));
}

TEST_F(UpdateFlow, QueryValuesArePercentEncoded) {
    StartServers();
    // The blank, "&" and "=" would break the query if sent as they are; "&x=1" would read as a
    // parameter of its own. Encoded, they become %20, %26 and %3D.
    appVersion = "1.0 beta&x=1";
    StartClient();
    auto urls = operation->VersionQueryUrls();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0],
              VersionUrl() + "?version=1.0%20beta%26x%3D1&platform=Android&channel=1&dev_id=korvalesta-device");
}

TEST_F(UpdateFlow, ANewCodeVersionEmptiesTheBundleFolderAndOffersTheStore) {
    StartServers();
    StartClient();
    StartServers({.codeVersion = "2", .androidLink = "https://store.example/app", .describute = "请更新"});
    content.Write("outside/kept.txt", "kept");
    // Links from the bundle folder to a folder outside it. Emptying the bundle folder by walking
    // through the link would delete kept.txt.
    std::filesystem::create_directory_symlink(content / "outside", Bundle() / "linked");
    StartClient();
    EXPECT_EQ(content.Read("outside/kept.txt"), "kept");  // a link is deleted, not followed
    EXPECT_EQ(gameManager->inited, 0);
    ASSERT_TRUE(panels.box);
    EXPECT_EQ(*panels.box, "请更新|提示|下载|退出");
    // BundleFiles throws when the folder itself is missing, so this also requires that the folder
    // is emptied and not removed.
    EXPECT_TRUE(BundleFiles().empty());
    panels.Press(0);
    EXPECT_TRUE(logs.Contains("open in the browser: https://store.example/app"));
    EXPECT_TRUE(logs.Contains("配置url中不包含 urlkey =Android_Master"));
    EXPECT_TRUE(panels.box);  // the box stays
}

TEST_F(UpdateFlow, APanelThatCannotLoadIsHandedToTheGameManager) {
    StartServers();
    panels.failWith = "the bundle manifest cannot be loaded";
    // Builds the client by hand, because LaunchClient resets the panels just before showLoadingUI
    // and would wipe the failure set above.
    engine::EngineOptions options{.fixedStep = true};
    options.dataFolder = (content / "data").string();
    options.packageFolder = (content / "app").string();
    engine = std::make_unique<engine::Engine>(options);
    AppConst::Instance().InitPath();
    gameManager = &engine::SceneObject::Create("GameManager").AddComponent<RecordingGameManager>();
    operation = std::make_unique<UpdateOperation>(*gameManager, panels, *gameManager, VersionEndpoints{VersionUrl()});
    gameManager->operation = operation.get();
    bool called = false;
    operation->showLoadingUI([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_THAT(gameManager->bootFailures, ElementsAre("the bundle manifest cannot be loaded"));
}

}  // namespace
}  // namespace kv::testing

namespace kv::testing {
namespace {

TEST_F(UpdateFlow, APackageReadThroughTheUrlReaderIsCopiedLikeFiles) {
    packageFolder = "file://" + (content / "app").string();
    StartServers();
    StartClient();
    ASSERT_EQ(gameManager->inited, 1) << (panels.box ? *panels.box : "no box");
    EXPECT_EQ(BundleFiles(), kFirstStartFiles);
    EXPECT_EQ(BundleFile("files.txt"), content.Read("app/ANDROID/files.txt"));
    EXPECT_EQ(BundleFile("luadata.ab"), content.Read("app/ANDROID/luadata.ab"));
    EXPECT_TRUE(logs.Contains("www_map_data error :"));  // the fixed list names files this game does not have
    EXPECT_TRUE(logs.Contains("www_map_data  copy done !"));
    // The package path already carries the URL prefix and gets none added, while the plain path of
    // the data folder is given one.
    EXPECT_EQ(operation->getPackageVersionFile(), packageFolder + "/ANDROID/game_version.txt");
    EXPECT_EQ(operation->getPersistenVersionFile(), "file://" + (Bundle() / "game_version.txt").string());
}

TEST_F(UpdateFlow, AFirstStartFileThatCannotBeCopiedIsLeftOutOfTheManifestAndFetched) {
    content.Write("v1/files/quelmora.png", kPngBytes);
    Pack({"v1"}, "app");
    Pack({"v1"}, "server");
    // The package cannot give the file: where it should be is a link to nothing.
    std::filesystem::remove(content / "app/ANDROID/quelmora.png");
    // Package and server were packed from the same content, so the failed copy is the one reason
    // for this start to download the picture.
    std::filesystem::create_symlink(content / "nowhere.png", content / "app/ANDROID/quelmora.png");
    packageFolder = "file://" + (content / "app").string();
    StartServers();
    StartClient();
    ASSERT_EQ(gameManager->inited, 1) << (panels.box ? *panels.box : "no box");
    EXPECT_EQ(BundleFile("quelmora.png"), kPngBytes);
    EXPECT_THAT(BundleFile("files.txt"), HasSubstr("quelmora.png|" + hash::Md5Hex(kPngBytes)));
}

TEST_F(UpdateFlow, TheUpdateWorkerRoadRecordsWhatItsDownloadsReport) {
    StartServers();
    StartClient();
    // The fixture registers no ThreadManager, so the test adds one before it begins a download.
    AppFacade::Instance().AddManager<ThreadManager>(ThreadManager::kManagerName);
    const std::string base = fmt::format("http://127.0.0.1:{}/", PortOf("resources"));
    const std::string fetched = (content / "fetched.txt").string(), missing = (content / "missing.txt").string();
    // Results are looked up by the local target path, not by the URL, so the two downloads need
    // different targets.
    operation->BeginDownload(base + "data/a.txt", fetched);
    operation->BeginDownload(base + "data/none.txt", missing);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // against a hang only
    while (!(operation->IsDownOK(fetched) && operation->IsDownFail(missing)) &&
           std::chrono::steady_clock::now() < deadline) {
        engine->RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(operation->IsDownOK(fetched));
    EXPECT_TRUE(operation->IsDownFail(missing));
    EXPECT_FALSE(operation->IsDownOK(missing));
    EXPECT_EQ(content.Read("fetched.txt"), "a1");

    // The total is set by hand, so that one UpdateProgress message reads as 1 of 4 in the prompt.
    operation->downloadTotalCount = 4;
    operation->OnThreadCompleted({"UpdateProgress", MessageBody(std::string("a.txt"))});
    EXPECT_EQ(operation->promptText, "正在下载文件:(a.txt)(1/4)");
    // A message of another kind must not mark its path as either finished or failed.
    operation->OnThreadCompleted({"UpdateExtract", MessageBody(std::string("x"))});
    EXPECT_FALSE(operation->IsDownOK("x") || operation->IsDownFail("x"));
}

TEST(UpdateOperationVersions, AVersionNumberWeighsItsPartsByTens) {
    const struct {
        std::string_view version;
        int maxlen;
        int32_t number;
    } cases[] = {{"1.2.3", 3, 123}, {"1.2", 3, 120}, {"1.2.3", 2, 123}, {"2", 1, 2}, {"1.10", 2, 20}};
    // With three places, "1.2.3" gives 100 + 20 + 3, and "1.2" is filled up to 100 + 20 + 0. A
    // version with more parts than maxlen still counts them all, hence 123 for a length of 2. A
    // part above 9 carries over: "1.10" gives 10 + 10 = 20, the same as "2.0" would.
    for (auto& c : cases) EXPECT_EQ(UpdateOperation::getVersionNumber(c.version, c.maxlen), c.number) << c.version;
    EXPECT_THROW(UpdateOperation::getVersionNumber("1.x", 2), Error);
}

}  // namespace
}  // namespace kv::testing
