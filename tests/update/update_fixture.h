#pragma once

#include "boot_scene.h"
#include "update/boot_panels.h"
#include "update/update_host.h"
#include "update/update_operation.h"

#include "base/files.h"
#include "base/hash.h"
#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kv::testing {

/// Boot panels that only record: every load succeeds at once (or fails with a reason, when one is set), and the
/// message box can be pressed.
class RecordingPanels final : public UpdatePanels {
public:
    void ResourceInit(Ready ready, Failed failed) override { Load("ResourceInit", ready, failed); }
    void ShowUpdating(Ready shown, Failed failed) override {
        if (!failWith) updating = true;
        Load("ShowUpdating", shown, failed);
    }
    bool HasUpdating() const override { return updating; }
    void SetMax(int value, bool defaultmax, std::string_view prompt) override {
        calls.push_back(fmt::format("SetMax {} {} {}", value, defaultmax, prompt));
    }
    void SetProgress(int value, std::string_view prompt) override {
        progress.push_back(fmt::format("{} {}", value, prompt));
    }
    void ShowMessageBox(Ready shown, Failed failed) override { Load("ShowMessageBox", shown, failed); }
    void RegisterMessageBoxCallback(std::function<void(int)> result) override { boxCallback = std::move(result); }
    void SetMessageBoxContent(std::string_view content, std::string_view title, std::string_view okay,
                              std::optional<std::string_view> cancel) override {
        box = fmt::format("{}|{}|{}|{}", content, title, okay, cancel.value_or("-"));
    }
    void CloseMessageBox() override {
        calls.push_back("CloseMessageBox");
        box.reset();
        boxCallback = {};
    }
    /// Presses a button of the box: 0 okay, 1 cancel.
    void Press(int button) {
        ASSERT_TRUE(boxCallback) << "no box";
        auto callback = boxCallback;
        callback(button);
    }

    std::vector<std::string> calls;
    std::vector<std::string> progress;
    std::optional<std::string> box;  // "content|title|okay|cancel" while a box is shown
    std::optional<std::string> failWith;
    bool updating = false;

private:
    void Load(std::string_view what, const Ready& ready, const Failed& failed) {
        calls.emplace_back(what);
        if (failWith)
            failed(*failWith);
        else
            ready();
    }
    std::function<void(int)> boxCallback;
};

/// The game manager's side of the update, as start-up uses it: the resource road on StartRun, the version check
/// again on ReloadURL, the version record saved when the resources are current.
class RecordingGameManager final : public engine::Component, public UpdateGameManager {
public:
    void StartRun() override {
        ++startRuns;
        StartRoutine(operation->IsFirstLoad() ? operation->OnExtractResource() : operation->ContrastResource());
    }
    void ReloadURL() override {
        ++reloads;
        StartRoutine(operation->loadVersion());
    }
    void OnResourceInited() override {
        operation->saveVersionFile();
        ++inited;
    }
    void Quit() override { ++quits; }
    void BootFailed(const std::string& why) override { bootFailures.push_back(why); }

    UpdateOperation* operation = nullptr;
    int startRuns = 0, reloads = 0, inited = 0, quits = 0;
    std::vector<std::string> bootFailures;
};

/// A game packed into an installed package ("app") and onto a resource server ("server") by the development
/// server's pieces, and a client that runs its start-up against them with a fresh data folder.
class UpdateFlow : public ::testing::Test {
public:
    UpdateFlow() {
        content.Write("v1/lua/Logic/GameManager.lua", "GameManager = {}");
        content.Write("v1/files/game_version.txt", R"({"code_version":"1","res_version":"1"})");
        content.Write("v1/files/data/a.txt", "a1");
        content.Write("v1/files/data/b.txt", "b1");
        Pack({"v1"}, "app");
        Pack({"v1"}, "server");
    }
    ~UpdateFlow() override {
        engine.reset();
        operation.reset();
        realPanels.reset();
    }

    /// Packs content roots below the test's folder, after the base content when the real panels are used.
    void Pack(std::vector<std::string> roots, std::string out) {
        engine::ContentPackOptions options;
        if (bootPanels) options.roots.push_back(KV_CONTENT_BASE);
        for (auto& root : roots) options.roots.push_back(content / root);
        options.out = content / out;
        engine::PackContent(options);
    }
    /// The server gets a new resource version: a.txt changes, data/c/d.txt is new.
    void PublishUpdate() {
        content.Write("v2/files/game_version.txt", R"({"code_version":"1","res_version":"2"})");
        content.Write("v2/files/data/a.txt", "a2");
        content.Write("v2/files/data/c/d.txt", "d2");
        Pack({"v1", "v2"}, "server");
    }
    void AppendToServerManifest(std::string_view line) {
        content.Write("server/ANDROID/files.txt", content.Read("server/ANDROID/files.txt") + std::string(line));
    }

    /// (Re)starts the servers; a running client goes first, so that no connection of it holds them up.
    void StartServers(devserver::VersionRecordOptions record = {}) {
        engine.reset();
        operation.reset();
        server.reset();
        devserver::DevServerOptions options;
        options.package = (content / "server").string();
        options.record = std::move(record);
        server = std::make_unique<devserver::DevServer>(options);
    }
    uint16_t PortOf(std::string_view service) const {
        for (auto& entry : server->Services())
            if (entry.name == service) return entry.port;
        return 0;
    }
    std::string VersionUrl() const {
        return fmt::format("http://127.0.0.1:{}/version/check_version.php", PortOf("version"));
    }

    /// Starts a client (again, keeping the data folder) and runs its start-up until it rests.
    void StartClient(VersionEndpoints endpoints = {}) {
        LaunchClient(std::move(endpoints));
        RunUntilRest();
    }
    /// Starts a client and its start-up, without running a frame.
    void LaunchClient(VersionEndpoints endpoints = {}) {
        if (endpoints.strPubURL.empty()) endpoints.strPubURL = VersionUrl();
        engine.reset();
        operation.reset();
        realPanels.reset();
        engine::EngineOptions options{.fixedStep = true};
        options.dataFolder = (content / "data").string();
        options.packageFolder = packageFolder.empty() ? (content / "app").string() : packageFolder;
        options.device.appVersion = appVersion;
        options.device.network = network;
        options.caFile = caFile;
        engine = std::make_unique<engine::Engine>(options);
        AppConst::Instance().InitPath();
        auto& host = engine::SceneObject::Create("GameManager");
        gameManager = &host.AddComponent<RecordingGameManager>();
        UpdatePanels* shown = &panels;
        if (bootPanels) {
            BootScene{}.Build();
            realPanels = std::make_unique<BootPanels>();
            shown = realPanels.get();
        }
        operation = std::make_unique<UpdateOperation>(*gameManager, *shown, *gameManager, endpoints);
        gameManager->operation = operation.get();
        panels = {};
        operation->RemoveHalfWritten();
        operation->showLoadingUI([this] { gameManager->StartRoutine(operation->loadVersion()); });
    }
    /// Runs frames until the start-up is done or waits for the user, for at most a few seconds of real time.
    bool RunUntilRest() {
        auto rested = [this] { return gameManager->inited > 0 || Box() || !gameManager->bootFailures.empty(); };
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!rested() && std::chrono::steady_clock::now() < deadline) {
            engine->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i) engine->RunFrame();  // what the rest leaves behind
        return rested();
    }

    /// The box shown, as "content|title|okay|cancel" ("-" without cancel); nothing while none is.
    std::optional<std::string> Box() const { return bootPanels ? BootScene::BoxOnScreen() : panels.box; }

    std::filesystem::path Bundle() const { return content / "data/korvalesta/ab"; }
    std::string BundleFile(std::string_view file) const {
        return content.Read("data/korvalesta/ab/" + std::string(file));
    }
    /// Every file the server lists reads as the server has it, from the bundle folder or else from the package
    /// (the record, which is never downloaded, aside).
    void ExpectTheServersFiles() const {
        for (auto& entry : ReadManifest(content.Read("server/ANDROID/files.txt"))) {
            const std::string& path = *entry.m_strPath;
            if (path.find("game_version.txt") != std::string::npos) continue;
            auto local = Bundle() / path;
            auto bytes = files::TryRead(std::filesystem::exists(local) ? local : content / "app/ANDROID" / path);
            EXPECT_TRUE(bytes && hash::Md5Hex(*bytes) == *entry.m_strMd5) << path;
        }
    }
    /// The files of the bundle folder, relative to it, sorted.
    std::vector<std::string> BundleFiles() const {
        std::vector<std::string> found;
        for (auto& entry : std::filesystem::recursive_directory_iterator(Bundle()))
            if (entry.is_regular_file()) found.push_back(std::filesystem::relative(entry.path(), Bundle()).string());
        std::sort(found.begin(), found.end());
        return found;
    }

    ContentFolder content;
    LogCapture logs;
    std::string appVersion = "1.0.0";
    engine::NetworkReachability network = engine::NetworkReachability::Wifi;
    std::unique_ptr<devserver::DevServer> server;
    RecordingPanels panels;
    /// The real boot panels, loaded from the base content, in place of the recording ones; set before packing.
    bool bootPanels = false;
    std::unique_ptr<BootPanels> realPanels;
    std::string packageFolder;  // the installed package, when not the test's "app"
    std::string caFile;
    std::unique_ptr<UpdateOperation> operation;
    std::unique_ptr<engine::Engine> engine;
    RecordingGameManager* gameManager = nullptr;
};

}  // namespace kv::testing
