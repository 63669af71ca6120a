// The update against servers that drip or never end and texts that would grow without bound, and a start on a data
// folder that a kill, a bad disk or a user spoilt: each ends on its failure road, or is mended by the next start.
#include "fault_server.h"
#include "update_fixture.h"

#include "base/hash.h"
#include "framework/core/cs_language.h"
#include "update/game_version_info.h"
#include "update/local_files_check.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

namespace kv::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Puts the fault server between the client and both real servers: the version record names
// faults.Url as the resource address, while the fault server gets the real servers' ports as its
// targets. A path with a fault set on it gives that fault, and the rest of the update still goes
// through, so a test spoils one request at a time.
class HostileUpdate : public UpdateFlow {
public:
    /// A finished first start with the fault server in front of the resources, then a published update.
    void FirstStartThenPublish(FaultServer& faults, devserver::VersionRecordOptions record = {}) {
        // Tests call this once per table row with the same fault server, so the data folder and
        // the faults of the previous row must go first; otherwise the start would not be a first
        // one.
        fs::remove_all(content / "data");
        faults.Clear();
        Pack({"v1"}, "server");
        record.resWebUrl = faults.Url("/");
        StartServers(record);
        // The targets follow StartServers because the ports are asked from servers that have been
        // started, while the fault server's own address had to be in the record before that.
        faults.SetTargets(fmt::format("http://127.0.0.1:{}", PortOf("version")),
                          fmt::format("http://127.0.0.1:{}", PortOf("resources")));
        StartClient();
        ASSERT_EQ(gameManager->inited, 1) << Box().value_or("no box");
        PublishUpdate();
    }
    /// Starts a client whose requests are held to short limits, and runs it until it rests.
    void StartClientWithin(UpdateLimits limits, VersionEndpoints endpoints = {}) {
        LaunchClient(std::move(endpoints));
        // The limits belong to the engine of this launch, so they can be set only after
        // LaunchClient, and they must be set before RunUntilRest lets the client work through its
        // requests.
        engine->Service<UpdateLimits>() = limits;
        RunUntilRest();
    }
};

// Short enough that a dripping answer fails in about a second. The manifest may have 1 << 20 =
// 1,048,576 bytes, which an endless one must pass sooner or later. Members not named here, such as
// dialogBytes, keep their defaults.
const UpdateLimits kShort{.requestTime = std::chrono::seconds(1), .slowestRate = 1024, .manifestBytes = 1 << 20};
// Box() joins a dialog's parts with '|': first the text, then the title and the labels of the two
// buttons.
const std::string kManifestBox = std::string(CSLanguage::TIP_LOADVERSION_ERROR) + "|提示|重新加载|退出";
// A failed file is named on a second line of the text, so the test also proves which file ended
// the update.
const std::string kFileBox = fmt::format("{}\ndata/c/d.txt|提示|重新加载|退出", CSLanguage::LOAD_FILE_ERROR);

// Only the version record has a second source: strPubURL goes through the fault server and
// strInnerURL straight to the version server. A faulty record therefore costs one endpoint and the
// update goes on, while a faulty manifest or file has nowhere else to come from and ends in a
// dialog.
TEST_F(HostileUpdate, AnAnswerThatDripsOrNeverEndsFailsItsRequestAndTheNextRoadIsTaken) {
    FaultServer faults;
    const std::string version = "/version/check_version.php";
    const struct {
        std::string_view name;
        std::string path;
        FaultServer::Kind kind;
        std::optional<std::string> box;  // nothing: the second endpoint answered and the update went through
    } cases[] = {
        {"a dripping version record", version, FaultServer::Kind::Drip, std::nullopt},
        {"an endless version record", version, FaultServer::Kind::Endless, std::nullopt},
        {"a dripping manifest", "/files.txt", FaultServer::Kind::Drip, kManifestBox},
        {"an endless manifest", "/files.txt", FaultServer::Kind::Endless, kManifestBox},
        {"a dripping file", "/data/c/d.txt", FaultServer::Kind::Drip, kFileBox},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStartThenPublish(faults);
        // Kept to show that a failed update leaves the local manifest as it was; a new manifest
        // beside old files would list files that the folder does not hold.
        const std::string manifestBefore = BundleFile("files.txt");
        faults.Set(c.path, c.kind, std::string(4096, '{'));
        StartClientWithin(kShort, {.strPubURL = faults.Url(version), .strInnerURL = VersionUrl()});

        // An empty optional equals nothing but another empty one, so this line checks both the
        // exact dialog and, for the version record rows, that no dialog came up.
        EXPECT_EQ(Box(), c.box);
        if (c.box) {
            EXPECT_EQ(gameManager->inited, 0);
            EXPECT_EQ(BundleFile("files.txt"), manifestBefore);
            EXPECT_FALSE(fs::exists(Bundle() / "data/c/d.txt"));
        } else {
            // The log line proves that the first endpoint really was tried and given up, not
            // skipped, before the second one brought the files.
            EXPECT_EQ(gameManager->inited, 1);
            EXPECT_TRUE(logs.Contains("load url error! > " + faults.Url(version)));
            ExpectTheServersFiles();
        }
    }
    engine.reset();  // its connections go before the server does
}

// The server controls both the template and the text put into its placeholders, so a bound on the
// record alone does not bound the dialog. Both dialogs that show server text are driven past the
// limit here.
TEST_F(HostileUpdate, AServersTextIsCutBeforeADialogShowsIt) {
    // A record inside its bound whose question would be a quarter of a gigabyte.
    auto record = GameVersionInfo::FromJson(
        devserver::BuildVersionRecord(R"({"code_version":"1","res_version":"2"})", {.updateRes = true}));
    ASSERT_TRUE(record);
    // 13,000 placeholders of three bytes are 39,000 bytes, and with the 12,000 bytes of memory the
    // record stays near 51,000. Filling each {0} with the memory text would make it about three
    // thousand times as long.
    record->info.clear();
    for (int i = 0; i < 13'000; ++i) record->info += "{0}";
    record->memory = std::string(12'000, 'm');
    FaultServer faults;
    FirstStartThenPublish(faults);
    // The served record is built by hand, so it has to lead to the same resources as the real one.
    // The hash is read after the publish, because it must be that of the manifest the server hands
    // out now.
    record->res_web_url = faults.Url("/");
    record->filesMD5 = hash::Md5Hex(content.Read("server/ANDROID/files.txt"));
    const std::string version = "/version/check_version.php";

    // On a carrier connection the client asks before it downloads, and that question is the first
    // dialog under test.
    network = engine::NetworkReachability::Carrier;
    const struct {
        std::string_view name;
        std::function<void()> serve;
        std::string_view starts;
    } cases[] = {
        {"the mobile-data question", [&] { faults.Set(version, FaultServer::Kind::Body, record->ToJson()); }, "mmm"},
        {"the store dialog",
         [&] {
             // Works on a copy, so the shared record stays as it is. Code version "2" against the
             // "1" of the record above leads to the store dialog, and with info and memory emptied
             // only describute can make its text long.
             auto bigVersion = *record;
             bigVersion.code_version = "2";
             bigVersion.info = bigVersion.memory = "";
             bigVersion.describute = "新版本" + std::string(60'000, 'd');
             faults.Set(version, FaultServer::Kind::Body, bigVersion.ToJson());
         },
         "新版本ddd"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        StartClient({.strPubURL = faults.Url(version)});
        ASSERT_TRUE(Box());
        // The dialog text ends at the first '|', which none of the served texts contain. This
        // local hides the fixture's content folder for the rest of the loop body.
        const std::string content = Box()->substr(0, Box()->find('|'));
        EXPECT_TRUE(content.starts_with(c.starts)) << content.substr(0, 200);
        // The limit counts bytes, not characters, and the ellipsis comes on top of it: its three
        // UTF-8 bytes are the only excess allowed.
        EXPECT_LE(content.size(), UpdateLimits{}.dialogBytes + std::string_view("…").size());
        EXPECT_TRUE(content.ends_with("…"));
    }
    engine.reset();  // its connections go before the server does
}

TEST_F(HostileUpdate, ASpoiltLocalVersionRecordCountsAsNoneAndTheStartGoesOn) {
    StartServers();
    StartClient();
    ASSERT_EQ(gameManager->inited, 1);
    // The good record serves twice: as the material for the spoilt variants and as the text that
    // each start has to write back.
    const std::string saved = BundleFile("game_version.txt");
    // The zero-filled row keeps the file's length, as a disk may after a lost write. The last row
    // is still valid JSON, since blanks may precede a value, so only its length of more than a
    // megabyte sets it apart from a good record.
    const struct {
        std::string_view name;
        std::string bytes;
    } cases[] = {{"zero-filled", std::string(saved.size(), '\0')},
                 {"cut", saved.substr(0, saved.size() / 2)},
                 {"empty", ""},
                 {"garbage", "{oops"},
                 {"beyond any record", std::string(1 << 20, ' ') + saved}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        content.Write("data/korvalesta/ab/game_version.txt", c.bytes);
        StartClient();
        EXPECT_EQ(Box(), std::nullopt);
        EXPECT_EQ(gameManager->inited, 1);
        EXPECT_EQ(BundleFile("game_version.txt"), saved) << "the received record is saved again";
    }
}

/// What a spoilt file of the bundle folder becomes.
void Spoil(const fs::path& file, std::string_view how) {
    // Deletion returns early because fs::file_size throws on a file that is gone.
    if (how == "deleted") {
        fs::remove(file);
        return;
    }
    const auto size = fs::file_size(file);
    // The same number of bytes is written back, so a check of the size alone would not notice this
    // damage; it takes the content's hash.
    if (how == "zero-filled") files::WriteReplacing(file, std::string(size, '\0'));
    if (how == "cut") fs::resize_file(file, size / 2);
    if (how == "garbage") files::WriteReplacing(file, "garbage");
}

// An intact copy can come from two places: the package, as long as the manifest still lists the
// packaged version, or the server once an update has replaced it. The rows spoil files in both
// states, and in each the start must finish in one go.
TEST_F(HostileUpdate, AListedFileThatIsGoneOrDamagedIsFetchedAgainBeforeTheScriptsStart) {
    // Gives v2 a script of its own, so that after the update luacode.ab differs from the packaged
    // one and the package can no longer mend it.
    content.Write("v2/lua/Logic/GameManager.lua", "GameManager = {version = 2}");
    const struct {
        std::string_view file;
        std::string_view how;
        bool updated;  // spoilt after an update, so that only the server holds it as listed
    } cases[] = {
        {"luacode.ab", "zero-filled", false}, {"luacode.ab", "cut", false},    {"luacode.ab", "zero-filled", true},
        {"luacode.ab", "deleted", true},      {"data/a.txt", "garbage", true}, {"data/a.txt", "deleted", true},
        {"data/c/d.txt", "cut", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {} the update", c.file, c.how, c.updated ? "after" : "before"));
        // The row before may have published v2, so the data folder is emptied and the server
        // packed with v1 alone again.
        fs::remove_all(content / "data");
        Pack({"v1"}, "server");
        StartServers();
        StartClient();
        if (c.updated) {
            PublishUpdate();
            StartServers();
            StartClient();
        }
        ASSERT_EQ(gameManager->inited, 1);
        // Mending must bring the file back to what the manifest lists, so the manifest itself has
        // to come out unchanged.
        const std::string manifest = BundleFile("files.txt");
        Spoil(Bundle() / c.file, c.how);

        StartClient();
        ASSERT_EQ(gameManager->inited, 1) << Box().value_or("no box");
        ExpectTheServersFiles();
        EXPECT_EQ(BundleFile("files.txt"), manifest);
        const std::string source = c.updated ? "server" : "app";
        EXPECT_EQ(BundleFile(c.file), content.Read(source + "/ANDROID/" + std::string(c.file)));
    }
}

// After the update the package holds only the older luacode.ab, and the last StartServers offers
// no resource update. With no source left for the listed file, the start must stop with one
// failure that names it instead of running on old scripts.
TEST_F(HostileUpdate, AFileOnlyTheServerCouldMendEndsTheStartWithItsName) {
    content.Write("v2/lua/Logic/GameManager.lua", "GameManager = {version = 2}");
    StartServers();
    StartClient();
    PublishUpdate();
    StartServers();
    StartClient();
    ASSERT_EQ(gameManager->inited, 1);
    fs::remove(Bundle() / "luacode.ab");

    StartServers({.updateRes = false});
    StartClient();
    EXPECT_EQ(gameManager->inited, 0);
    ASSERT_EQ(gameManager->bootFailures.size(), 1u);
    EXPECT_THAT(gameManager->bootFailures[0], HasSubstr("luacode.ab cannot be read"));
}

// Hashing each file at each start is slow, so the check writes the size and time of files found
// good into the stamps file and passes over them while both stay the same. The test holds what may
// be remembered and what must cause a new hash.
TEST(LocalFilesCheck, TrustsARememberedFileOnlyWhileItsSizeAndTimeStay) {
    ContentFolder folder;
    const auto bundle = folder / "ab", stamps = folder / "checked.txt";
    // One line per file, the name and the MD5 of its content with '|' between them.
    std::string manifest;
    for (std::string name : {"old.ab", "new.ab"}) {
        folder.Write("ab/" + name, name + " bytes");
        manifest += name + "|" + hash::Md5Hex(name + " bytes") + "\n";
    }
    // A file of an earlier start is remembered; one just written is not, since a change in the same tick of the
    // clock would leave its time as it is.
    fs::last_write_time(bundle / "old.ab", fs::file_time_type::clock::now() - std::chrono::hours(1));
    LocalFilesCheck check(bundle, stamps);
    EXPECT_TRUE(check.Check(manifest, {}).empty());
    EXPECT_THAT(folder.Read("checked.txt"), HasSubstr("old.ab|"));
    EXPECT_THAT(folder.Read("checked.txt"), ::testing::Not(HasSubstr("new.ab|")));

    // "OLD.AB BYTES" has twelve bytes like "old.ab bytes", so the size never gives the change
    // away. In the second row the time moves back from one hour ago to two, so the check must look
    // for a different time, not merely a newer one.
    const struct {
        std::string_view name;
        std::function<void()> spoil;
    } cases[] = {
        {"overwritten with as many bytes", [&] { folder.Write("ab/old.ab", "OLD.AB BYTES"); }},
        {"its time put back",
         [&] {
             folder.Write("ab/old.ab", "OLD.AB BYTES");
             fs::last_write_time(bundle / "old.ab", fs::file_time_type::clock::now() - std::chrono::hours(2));
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("ab/old.ab", "old.ab bytes");
        fs::last_write_time(bundle / "old.ab", fs::file_time_type::clock::now() - std::chrono::hours(1));
        // Puts the good content back and lets the check remember it again, so each row starts from
        // a remembered file and the damage is judged against that.
        ASSERT_TRUE(check.Check(manifest, {}).empty());
        c.spoil();
        // The second argument gives the hashes of the packaged files. As the one for old.ab equals
        // the manifest's, the damaged file is reported as packaged, meaning that it can be mended
        // without the server.
        auto damaged = check.Check(manifest, {{"old.ab", hash::Md5Hex("old.ab bytes")}});
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(damaged[0].entry.m_strPath, "old.ab");
        EXPECT_TRUE(damaged[0].packaged) << "the package holds it as listed";
    }
}

/// The client program, killed while it downloads.
class KilledUpdate : public HostileUpdate {
public:
    KilledUpdate() {
        bootPanels = true;
        Pack({"v1"}, "app");
        Pack({"v1"}, "server");
    }
    /// Starts the client program on the test's package and data folder; its process id.
    pid_t Spawn(const std::string& versionUrl) {
        const std::string log = (content / "client.log").string();
        std::vector<std::string> arguments = {KV_CLIENT_PROGRAM,
                                              "--headless",
                                              "--fixed-step",
                                              "--frames",
                                              "1000000",
                                              "--package",
                                              (content / "app").string(),
                                              "--data",
                                              (content / "data").string(),
                                              "--app-version",
                                              appVersion,
                                              "--version-url",
                                              versionUrl};
        // argv points into the strings of arguments, so that vector must not change from here
        // until the spawn. posix_spawn needs the null pointer at the end to know where the list
        // stops.
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 is standard error. It is opened for appending, so the output of several
        // spawned clients gathers in one log, which the test prints on failure.
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        pid_t child = 0;
        EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }
    /// The files below the data folder whose name holds ".part".
    std::vector<std::string> HalfWritten() const {
        std::vector<std::string> found;
        for (auto& entry : fs::recursive_directory_iterator(content / "data"))
            if (entry.path().filename().string().find(".part") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }
};

// Names of unfinished files carry the process id of their writer, which lets the test tell this
// client's leftovers from those of an earlier one. Three kills in a row show that leftovers do not
// pile up, and the last, undisturbed start has to clear them all.
TEST_F(KilledUpdate, WhatAKilledDownloadLeftIsRemovedByTheNextStart) {
    FaultServer faults;
    FirstStartThenPublish(faults);
    // The client in this process must let go of the data folder before a second process works on
    // it.
    engine.reset();
    content.Write("v2/files/data/big.bin", std::string(1 << 20, 'b'));
    Pack({"v1", "v2"}, "server");
    faults.Set("/data/big.bin", FaultServer::Kind::Drip, std::string(1 << 20, 'b'));
    const std::string version = faults.Url("/version/check_version.php");
    pid_t child = 0;
    // Counts the unfinished files of one process: for process 43 it looks for ".part43_", and the
    // underscore keeps process 432 from matching. An empty name fits every file, since every
    // string starts with it.
    auto leftBy = [&](pid_t process, std::string_view name = "") {
        auto found = HalfWritten();
        return std::count_if(found.begin(), found.end(), [&](const std::string& file) {
            return file.starts_with(name) && file.find(fmt::format(".part{}_", process)) != std::string::npos;
        });
    };
    for (int kill = 0; kill < 3; ++kill) {
        child = Spawn(version);
        // Waits for the dripping file's part, which cannot finish; the small files' parts come and go at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (leftBy(child, "big.bin") == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Counted after waitpid has returned, when the killed process can no longer create or
        // rename a file.
        ASSERT_GT(leftBy(child), 0) << content.Read("client.log");
        // If the files of this process are all there are, the ones left by the round before were
        // removed during this start.
        EXPECT_EQ(static_cast<size_t>(leftBy(child)), HalfWritten().size()) << "the start removed what the last left";
    }

    // Without the faults the same address now leads to the whole file, so the next start can
    // finish the update the kills broke off.
    faults.Clear();
    StartClient({.strPubURL = version});
    ASSERT_EQ(gameManager->inited, 1) << Box().value_or("no box");
    EXPECT_TRUE(HalfWritten().empty());
    ExpectTheServersFiles();
    engine.reset();  // its connections go before the server does
}

}  // namespace
}  // namespace kv::testing
