/*
 * Tests the client from its command line to its last frame. Options are parsed in process or by
 * the built program, and whole runs start from a package made by the content packer, ask a local
 * development server for updates, start the Lua scripts and end with an exit status. Most checks
 * read captured log lines, so the wording of those messages is part of what is tested. Content is
 * written first, then packed, then served, and the client runs last because it needs the server's
 * port.
 */
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"

#include "base/files.h"
#include "base/hash.h"
#include "base/text.h"
#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "engine/render/texture.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kv {
namespace {

// The program name fills slot 0, as in a real argument vector. It is inserted before the pointers
// are collected, because inserting later could move the strings and leave the pointers dangling.
// The pointers stay valid during the parse since the vector is a local copy.
ClientOptions Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "korvalesta");
    std::vector<const char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.c_str());
    auto parsed = ParseClientOptions(static_cast<int>(argv.size()), argv.data());
    auto* options = std::get_if<ClientOptions>(&parsed);
    if (!options) throw Error("the help text came back");
    return *options;
}

TEST(ClientOptions, EveryOptionReachesTheEngineOrTheStartUp) {
    testing::ContentFolder folder;
    // Both files must exist, because the parser refuses a certificate or input path that does not.
    folder.Write("ca.pem", "certificates");
    folder.Write("input.txt", "");
    auto options = Parse({"--package",
                          "pkg",
                          "--data",
                          "data",
                          "--version-url",
                          "http://a/v",
                          "--inner-version-url",
                          "http://b/v",
                          "--order-url",
                          "http://c:81",
                          "--ca-file",
                          (folder / "ca.pem").string(),
                          "--app-version",
                          "2.1.0",
                          "--size",
                          "2340x1080",
                          "--mobile",
                          "--network",
                          "carrier",
                          "--headless",
                          "--fixed-step",
                          "--frames",
                          "12",
                          "--screenshot",
                          "shot.png",
                          "--input",
                          (folder / "input.txt").string()});
    auto& engine = options.engine;
    // The expected folders are absolute although the arguments were relative, so a later change of
    // the working directory cannot redirect them.
    EXPECT_EQ(engine.packageFolder, (std::filesystem::current_path() / "pkg").string()) << "anchored to the start";
    EXPECT_EQ(engine.dataFolder, (std::filesystem::current_path() / "data").string());
    EXPECT_EQ(options.versionUrl, "http://a/v");
    EXPECT_EQ(options.innerVersionUrl, "http://b/v");
    EXPECT_EQ(options.orderUrl, "http://c:81");
    EXPECT_EQ(engine.caFile, (folder / "ca.pem").string());
    EXPECT_EQ(engine.device.appVersion, "2.1.0");
    EXPECT_EQ(engine.width, 2340);
    EXPECT_EQ(engine.height, 1080);
    EXPECT_TRUE(engine.mobile);
    EXPECT_EQ(engine.device.network, engine::NetworkReachability::Carrier);
    EXPECT_TRUE(engine.headless);
    EXPECT_TRUE(engine.fixedStep);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_EQ(engine.inputFile, (folder / "input.txt").string());

    auto plain = Parse({});
    EXPECT_FALSE(plain.engine.headless) << "a window unless asked otherwise";
    EXPECT_EQ(plain.frames, -1);
}

TEST(ClientOptions, BadOptionsAreRefusedWithOneLine) {
    // Besides malformed values the list holds an unknown option and, last, an option whose value
    // is absent.
    const std::vector<std::string> bad[] = {
        {"--size", "1280"},
        {"--size", "0x720"},
        {"--size", "axb"},
        {"--network", "satellite"},
        {"--frames", "-3"},
        {"--frames", "many"},
        {"--ca-file", "/nonexistent/ca.pem"},
        {"--input", "/nonexistent"},
        {"--unknown"},
        {"--package"},
    };
    for (auto& arguments : bad) {
        try {
            // Only OptionError is caught. Another exception type would leave the test body and
            // fail it, so the type is checked together with the message.
            Parse(arguments);
            ADD_FAILURE() << arguments[0] << " was taken";
        } catch (const OptionError& error) {
            std::string line = error.what();
            EXPECT_FALSE(line.empty());
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
    // Help is a normal result and not an error. The parser is called directly here because the
    // Parse helper throws when it gets the help text.
    const char* help[] = {"korvalesta", "--help"};
    auto parsed = ParseClientOptions(2, help);
    ASSERT_TRUE(std::holds_alternative<ClientHelp>(parsed));
    EXPECT_NE(std::get<ClientHelp>(parsed).text.find("--version-url"), std::string::npos);
}

/// Runs the client program with arguments; its exit status, and what it wrote to standard error.
std::pair<int, std::string> RunProgram(const testing::ContentFolder& folder, const std::string& arguments) {
    // Standard error is redirected into a file that the next run overwrites. The arguments go
    // through the shell unquoted, so they must not hold spaces or shell characters. A status of -1
    // means that the command did not exit normally.
    const auto errors = folder / "stderr.txt";
    int status = std::system((std::string(KV_CLIENT_PROGRAM) + " " + arguments + " 2>" + errors.string()).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read("stderr.txt")};
}

TEST(ClientProgram, ExitsWithTwoForBadOptionsOneWhenStartUpFailsAndZeroWhenItsFramesAreOver) {
    testing::ContentFolder folder;
    const struct {
        std::string arguments;
        int status;
    } cases[] = {
        {"--size 12", 2}, {"--network satellite", 2}, {"--bogus", 2}, {"--input " + (folder / "x").string(), 2}};
    for (auto& c : cases) {
        auto [status, errors] = RunProgram(folder, c.arguments);
        EXPECT_EQ(status, c.status) << c.arguments;
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix. Together with the newline count it demands exactly one line, headed by the
        // program name.
        EXPECT_EQ(errors.rfind("korvalesta: ", 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    // This file exists, so the path check passes and the refusal comes from its content. The
    // status is still 2, the one for bad options, and not the 1 of a failed start-up.
    folder.Write("input.txt", "not timed input");
    auto [status, errors] = RunProgram(folder, "--headless --fixed-step --input " + (folder / "input.txt").string());
    EXPECT_EQ(status, 2) << "input that cannot be played is a bad option";
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;

    // No package and no server: the start-up stops at its first step, and the frames still end the run.
    std::tie(status, errors) =
        RunProgram(folder, "--headless --fixed-step --frames 5 --data " + (folder / "data").string() + " --package " +
                               (folder / "none").string());
    EXPECT_EQ(status, 1) << errors;
    EXPECT_NE(errors.find("start-up cannot go on"), std::string::npos) << "the engine log goes to standard error";

    // With a usable package the same five frames give status 0, even though they run out before
    // the scripts start. A short run counts as a success and only leaves a note in the log.
    engine::ContentPackOptions pack;
    pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", KV_SAMPLE_CONTENT, std::string(KV_CONTENT_ROOT) + "/sample"};
    pack.out = folder / "package";
    engine::PackContent(pack);
    std::tie(status, errors) =
        RunProgram(folder, "--headless --fixed-step --frames 5 --data " + (folder / "data").string() + " --package " +
                               (folder / "package").string());
    EXPECT_EQ(status, 0) << errors;
    EXPECT_NE(errors.find("update panel shown"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the run's 5 frames were over before the scripts started"), std::string::npos)
        << "a run that ends inside the start-up says so: " << errors;
}

/// The sample game packed into an installed package, and a resource server that publishes it one resource version
/// later with a changed GameManager script, which quits once it has run.
class ClientRun : public ::testing::Test {
protected:
    // The two packages differ only in the extra root. It comes last in the list, and its
    // GameManager script takes the place of the sample's, which is how the tests tell an updated
    // client from an installed one.
    ClientRun() {
        content.Write("update/files/game_version.txt", R"({"code_version":"1","res_version":"2"})");
        content.Write("update/lua/Logic/GameManager.lua", R"lua(
            GameManager = {}
            function GameManager.OnInitOK()
                print("the new GameManager ran, resource version " .. AppConst.ResourcesVersion)
                Engine.Application.Quit()
            end
            function GameManager.OnDestroy() print("GameManager.OnDestroy") end
        )lua");
        Pack("installed", {});
        Pack("served", {(content / "update").string()});
    }
    // Each output name becomes a folder below the content folder, so the installed and the served
    // package can be damaged independently of each other.
    void Pack(std::string_view out, std::vector<std::string> more) {
        engine::ContentPackOptions pack;
        pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", KV_SAMPLE_CONTENT,
                      std::string(KV_CONTENT_ROOT) + "/sample"};
        for (auto& root : more) pack.roots.push_back(root);
        pack.out = content / out;
        engine::PackContent(pack);
    }
    // Kept out of the constructor so that a test can alter the package files first or pass its own
    // version record.
    void StartServer(devserver::VersionRecordOptions record = {}) {
        devserver::DevServerOptions options;
        options.package = (content / "served").string();
        options.record = std::move(record);
        server = std::make_unique<devserver::DevServer>(options);
    }
    // The port is known only from the running server, so StartServer has to come first; without it
    // there is no server to ask.
    std::string VersionUrl() const {
        for (auto& service : server->Services())
            if (service.name == "version")
                return "http://127.0.0.1:" + std::to_string(service.port) + "/version/check_version.php";
        return {};
    }
    /// Runs the client headless with the fixed step; the frames only bound a run that would not end.
    int Run(std::vector<std::string> more = {}) {
        // The client runs inside the test process, which lets LogCapture see its messages. The
        // extra arguments follow the standard ones, and dataFolder is read at each call, so a test
        // may change it between runs.
        std::vector<std::string> arguments = {"--headless", "--fixed-step",      "--frames",
                                              "100000",     "--package",         (content / "installed").string(),
                                              "--data",     dataFolder.string(), "--version-url",
                                              VersionUrl()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunClient(Parse(arguments));
    }
    // Reads below the default data folder and does not follow a changed dataFolder.
    std::string BundleFile(std::string_view name) const {
        return content.Read("data/korvalesta/ab/" + std::string(name));
    }

    // Declaration order matters: dataFolder is derived from content, so content must be
    // initialised first. Members are destroyed in reverse, which ends the server before the folder
    // it serves from goes away.
    testing::ContentFolder content;
    std::filesystem::path dataFolder = content / "data";
    testing::LogCapture logs;
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(ClientRun, AColdStartUpdatesTheChangedScriptAndRunsIt) {
    StartServer();
    for (bool mobile : {false, true}) {
        // Without this the second pass would find the first pass's update and have nothing to
        // download.
        std::filesystem::remove_all(content / "data");
        // A capture for each pass keeps the lines of the desktop run from satisfying the checks of
        // the mobile run.
        testing::LogCapture run;
        EXPECT_EQ(Run(mobile ? std::vector<std::string>{"--mobile"} : std::vector<std::string>{}), 0);
        EXPECT_TRUE(run.Contains("update panel shown")) << "mobile " << mobile;
        // The Chinese text says that file number 0 is being downloaded, followed by its address.
        EXPECT_TRUE(run.Contains("下载第0个文件,url=")) << "the changed code bundle is downloaded";
        EXPECT_TRUE(run.Contains("the new GameManager ran, resource version 2"));
        EXPECT_FALSE(run.Contains("before the scripts started")) << "the scripts started and quit";
        EXPECT_TRUE(run.Contains("GameManager.OnDestroy")) << "quitting reaches the scripts";
        EXPECT_FALSE(run.Contains("GameManager.OnInitOK ran")) << "the installed script is replaced";
        EXPECT_EQ(BundleFile("luacode.ab"), content.Read("served/ANDROID/luacode.ab"));
        // Compares two truth values: the line must appear in the mobile run and must be absent
        // from the other.
        EXPECT_EQ(run.Contains("Resolution: width1280 height720"), mobile) << "a phone records its screen";
    }
    // The data folder is left as the mobile pass filled it, so the client already holds resource
    // version 2.
    testing::LogCapture warm;
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(warm.Contains("the new GameManager ran"));
    EXPECT_FALSE(warm.Contains("下载第0个文件")) << "a warm start has nothing to fetch";
}

TEST_F(ClientRun, AManifestThatCannotBeLoadedEndsTheStartWithOne) {
    // Both packages were made in the constructor, so this damages the installed one and leaves the
    // served one intact.
    files::WriteReplacing((content / "installed/ANDROID/ab").string(), "not a bundle");
    StartServer();
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(logs.Contains("start-up cannot go on: the bundle manifest cannot be loaded"));
    EXPECT_FALSE(logs.Contains("OnInitOK"));
}

/// Packs content/base and the folder "game" of a content folder into its "package", and serves that.
std::unique_ptr<devserver::DevServer> PackAndServe(const testing::ContentFolder& content) {
    // The client installs from the same folder that the server publishes, so the two sides hold
    // identical content. The content folder has to outlive the returned server.
    engine::ContentPackOptions pack;
    pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", (content / "game").string()};
    pack.out = content / "package";
    engine::PackContent(pack);
    devserver::DevServerOptions options;
    options.package = (content / "package").string();
    return std::make_unique<devserver::DevServer>(options);
}

TEST(ClientScripts, AScriptThatFailsAtTheStartIsReportedAsTheGamesOwn) {
    // The first text is appended to the Network script and the second is placed inside OnInitOK.
    // An error at the top level of Network is reported under the script's name, one inside Start
    // or OnInitOK under the function's name.
    const struct {
        std::string network, onInitOk, reported;
    } cases[] = {
        {"error('no network here')", "", "in Logic/Network: "},
        {"function Network.Start() error('no server list') end", "", "in Network.Start: "},
        {"", "error('no login screen')", "in GameManager.OnInitOK: "},
    };
    for (const auto& c : cases) {
        testing::ContentFolder content;
        content.Write("game/lua/Logic/Network.lua", "Network = {}\n" + c.network);
        // The game ends its run on the next frame, whatever failed before.
        content.Write("game/lua/Logic/GameManager.lua", R"lua(
            GameManager = {}
            function GameManager.OnInitOK()
                UpdateBeat:Add(function() Engine.Application.Quit() end)
                )lua" + c.onInitOk + R"lua(
            end
        )lua");
        auto server = PackAndServe(content);
        testing::LogCapture logs;
        // Status 0 is expected although a script failed: an error in the game's own code is logged
        // and does not count as a failed start-up.
        EXPECT_EQ(RunClient(Parse({"--headless", "--fixed-step", "--frames", "3000", "--package",
                                   (content / "package").string(), "--data", (content / "data").string(),
                                   "--version-url", server->VersionUrl()})),
                  0);
        EXPECT_TRUE(logs.Contains("the game's scripts failed to start, " + c.reported)) << c.reported;
        EXPECT_FALSE(logs.Contains("a callback of bundle")) << c.reported;
        EXPECT_FALSE(logs.Contains("before the scripts started")) << "the later steps still ran: " << c.reported;
    }
}

/// Makes a folder that nothing may be written in, also for a privileged user; false when the system cannot.
bool LockFolder(const std::filesystem::path& folder, bool locked) {
    // Created first in either case, since both ways of locking need a folder that exists.
    std::filesystem::create_directories(folder);
    // Permission bits do not hold back the superuser, so they serve only for ordinary users. As
    // root the immutable attribute is set instead, which not every file system supports; the
    // command's status then gives the false result.
    if (geteuid() != 0) {
        std::filesystem::permissions(folder,
                                     locked ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                                            : std::filesystem::perms::owner_all);
        return true;
    }
    const std::string command = fmt::format("chattr {}i '{}' 2>/dev/null", locked ? '+' : '-', folder.string());
    return std::system(command.c_str()) == 0;
}

TEST_F(ClientRun, AFolderItCannotUseEndsTheStartWithItsNameAndOne) {
    StartServer();
    // Each file sits where a folder is needed, at different depths: the first is the data folder
    // itself, the second takes the place of the bundle folder, whose parent can still be used.
    content.Write("a file", "not a folder");
    content.Write("bundle folder a file/korvalesta/ab", "not a folder");
    const bool locked = LockFolder(content / "unwritable", true);
    // The last reason depends on how the folder was locked: the immutable attribute gives
    // "Operation not permitted", and missing write permission gives "Permission denied".
    const struct {
        std::string data;
        std::string folder;  // the one named, below the data folder
        std::string why;
    } cases[] = {
        {"a file", "korvalesta/", "Not a directory"},
        {"bundle folder a file", "korvalesta/ab/", "it is a file"},
        {"unwritable", "korvalesta/", geteuid() == 0 ? "Operation not permitted" : "Permission denied"},
    };
    for (auto& c : cases) {
        // Where the lock could not be set the client would be able to write there, so the case is
        // left out.
        if (c.data == "unwritable" && !locked) continue;
        SCOPED_TRACE(c.data);
        testing::LogCapture run;
        dataFolder = content / c.data;
        EXPECT_EQ(Run(), 1);
        EXPECT_TRUE(run.Contains(fmt::format("start-up cannot go on: the folder {}/{} cannot be used: {}",
                                             dataFolder.string(), c.folder, c.why)));
        EXPECT_FALSE(run.Contains("OnCreate of GameManager failed"));
    }
    // The lock has to come off before the content folder is cleaned up, because entries with the
    // immutable attribute cannot be deleted.
    if (locked) LockFolder(content / "unwritable", false);
}

TEST_F(ClientRun, ACodeBundleThatCannotBeReadEndsTheStartWithItsNameAndOne) {
    // A package whose manifest lists a broken code bundle as it is, and a server that allows no update.
    const auto package = content / "installed/ANDROID";
    const std::string broken(4096, '\0');
    std::string manifest;
    // Rebuilds the list line by line and swaps only the entry of the code bundle. The new entry
    // carries the MD5 of the broken bytes, so list and file agree and the fault shows only when
    // the bundle is read.
    for (auto& line : text::Split(content.Read("installed/ANDROID/files.txt"), '\n')) {
        if (!manifest.empty()) manifest += '\n';
        manifest += line.starts_with("luacode.ab|") ? "luacode.ab|" + hash::Md5Hex(broken) : line;
    }
    files::WriteReplacing(package / "files.txt", manifest);
    files::WriteReplacing(package / "luacode.ab", broken);
    // With updates allowed the client could fetch the intact bundle from the served package and
    // the start would succeed.
    StartServer({.updateRes = false});
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(logs.Contains("start-up cannot go on: the code bundle luacode.ab cannot be read"));
}

/// A square two units wide at the origin, facing the camera, whose glTF material is named "Paint".
std::string SquareGltf() {
    std::string bin;
    // Appends the value's bytes as they lie in memory, so the argument's type decides how many are
    // written.
    auto put = [&bin](auto value) { bin.append(reinterpret_cast<const char*>(&value), sizeof value); };
    // Four corners of three floats make 48 bytes, and six two-byte indices add 12. The byteLength
    // of 60, the view offsets, the counts and the min and max below must change along with these
    // numbers.
    for (float v : {-1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f}) put(v);
    // The loop variable is uint16_t so that put writes two bytes an index; an int would write four
    // and no longer fit the accessor.
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) put(i);
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Square", "mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
        "materials": [{"name": "Paint"}],
        "buffers": [{"byteLength": 60, "uri": "data:application/octet-stream;base64,)" +
           hash::Base64Encode(bin) + R"("}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 12}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                       "min": [-1, -1, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}]})";
}

/// content/base and a small game whose scripts close the update panel and place a template: a camera looking at
/// a square painted green by the built-in shader "Unlit/Transparent".
class ClientPicture : public ::testing::Test {
protected:
    ClientPicture() {
        content.Write("game/lua/Logic/Network.lua",
                      "Network = {} function Network.Start() end function Network.OnSocket() end");
        // The printed material line is checked by the test. The quit waits for the third update
        // after the square is placed, so the last frame of the run shows the square and not the
        // update panel.
        content.Write("game/lua/Logic/GameManager.lua", R"lua(
            GameManager = {}
            function GameManager.OnInitOK()
                local material = ZuravodadO.Tool.UITool.MatRenderTexture
                print("render texture material " .. material.name .. " on " .. material.shader.name)
                ZuravodadO.Tool.UITool.CloseUpdatingUI()
                LuaHelper.GetResManager():LoadAsset("look/square", "Square", function(square)
                    square:Instantiate()
                    local frames = 0
                    UpdateBeat:Add(function()
                        frames = frames + 1
                        if frames == 3 then Engine.Application.Quit() end
                    end)
                end)
            end
        )lua");
        // The names tie the files together: the template refers to the model as "square", and the
        // material file carries the name of the material inside the glTF.
        content.Write("game/bundles/look/square.ab/square.gltf", SquareGltf());
        content.Write("game/bundles/look/square.ab/Paint.material",
                      R"({"shader": "Unlit/Transparent", "properties": {"_Color": [0, 1, 0]}})");
        // The camera stands three units in front of the square on its axis, which puts the square
        // in the middle of the picture.
        content.Write("game/bundles/look/square.ab/Square.template",
                      R"({"name": "Square", "children": [
                            {"name": "Eye", "position": [0, 0, -3], "components": [{"type": "Camera"}]},
                            {"name": "Shape", "model": {"asset": "square"}}]})");
        // Packing reads the game folder as it is now, so it has to follow the last write.
        server = PackAndServe(content);
    }
    /// Runs the client headless with the fixed step for at most `frames` frames, and reads its last frame back.
    std::shared_ptr<engine::Texture2D> RunAndShoot(int frames, const std::string& picture) {
        std::string version;
        for (auto& service : server->Services())
            if (service.name == "version")
                version = "http://127.0.0.1:" + std::to_string(service.port) + "/version/check_version.php";
        // The picture name also names the file, so two runs in one test keep separate screenshots.
        const auto shot = content / (picture + ".png");
        EXPECT_EQ(RunClient(Parse({"--headless", "--fixed-step", "--frames", std::to_string(frames), "--package",
                                   (content / "package").string(), "--data", (content / "data").string(),
                                   "--version-url", version, "--screenshot", shot.string()})),
                  0);
        // The result may be empty when the picture cannot be read, so callers assert on it before
        // use.
        return engine::Texture2D::FromImage(picture, content.Read(picture + ".png"));
    }

    testing::ContentFolder content;
    testing::LogCapture logs;
    std::unique_ptr<devserver::DevServer> server;
};

constexpr engine::Color kErrorColour{1, 0, 1, 1};

TEST_F(ClientPicture, TheUpdatePanelAndTheGamesMaterialsDrawWithTheBuiltinShaders) {
    // Five frames end the run while the start-up is still going, so the last frame shows the
    // update panel.
    auto panel = RunAndShoot(5, "client_update_panel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(logs.Contains("update panel shown"));
    bool errorColour = false, drawn = false;
    const auto corner = panel->GetPixel(0, 0);
    // Looking at every fourth pixel both ways reads one in sixteen, which is 320 by 180 samples
    // for a 1280 by 720 picture. A pixel that differs from the corner counts as something drawn.
    for (int y = 0; y < panel->height(); y += 4)
        for (int x = 0; x < panel->width(); x += 4) {
            errorColour = errorColour || panel->GetPixel(x, y) == kErrorColour;
            drawn = drawn || panel->GetPixel(x, y) != corner;
        }
    EXPECT_TRUE(drawn) << "the panel shows more than its background";
    EXPECT_FALSE(errorColour);

    // Makes the second run a fresh start, independent of what the short first run left behind.
    std::filesystem::remove_all(content / "data");
    // The script quits long before this limit, which only bounds a run that hangs.
    auto game = RunAndShoot(1000, "client_game_square");
    ASSERT_TRUE(game);
    EXPECT_TRUE(logs.Contains("render texture material UIModelTexture on UI/Default"));
    EXPECT_EQ(game->GetPixel(game->width() / 2, game->height() / 2), (engine::Color{0, 1, 0, 1}))
        << "the square shows the shader's colour, not the error shader's";
    // The capture spans both runs, so a shader error from the panel or from the game fails here.
    for (auto& line : logs.Errors()) EXPECT_EQ(line.find("shader"), std::string::npos) << line;
}

}  // namespace
}  // namespace kv
