/*
 * Packs a probe game twice, once as the installed package and once as the published one, and runs
 * the client against both inside the test's own process. The constructor fills the folder and
 * starts the development server; Arguments then turns the two into a command line. Run and
 * RunStepped both parse that line, so either way of running starts from the same options. Run
 * hands them to the client's entry, while RunStepped builds the engine itself and drives the
 * frames one by one, so a test can step in between them.
 */
#include "hostile/probe_client.h"

#include "engine/bundles/content_packer.h"
#include "entities/entity_message_name.h"
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"
#include "framework/app/game_manager.h"
#include "framework/app/interface_message_name.h"
#include "framework/core/facade.h"
#include "platform/platform_services.h"
#include "update/update_operation.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace kv::testing {

namespace {
void Pack(const std::vector<std::filesystem::path>& roots, const std::filesystem::path& out) {
    engine::ContentPackOptions pack;
    for (auto& root : roots) pack.roots.push_back(root.string());
    pack.out = out;
    engine::PackContent(pack);
}
}  // namespace

// The server must exist before the mode module is written, because its login port is known only
// then. Packing comes last, once all the files that go into the packages are in the folder.
ProbeClient::ProbeClient(std::string_view modeLua, std::vector<std::pair<std::string, std::string>> publishedExtra) {
    // The server reads its package at each request, so it can start first and the mode can name its login server.
    devserver::DevServerOptions options;
    options.package = (folder / "published").string();
    options.moveInterval = std::chrono::milliseconds(10);
    server = std::make_unique<devserver::DevServer>(options);
    std::string mode(modeLua);
    for (auto& service : server->Services())
        if (service.name == "login")
            if (auto at = mode.find(kLoginServer); at != std::string::npos)
                mode.replace(at, kLoginServer.size(), fmt::format("{{host = \"127.0.0.1\", port = {}}}", service.port));
    folder.Write("mode/lua/Logic/ProbeMode.lua", mode);
    const std::vector<std::filesystem::path> roots = {std::filesystem::path(KV_CONTENT_ROOT) / "base", KV_PROBE_GAME,
                                                      folder / "mode"};
    Pack(roots, folder / "installed");
    auto published = roots;
    if (!publishedExtra.empty()) {
        for (auto& [path, bytes] : publishedExtra) folder.Write("extra/" + path, bytes);
        published.push_back(folder / "extra");
    }
    Pack(published, folder / "published");
}

std::vector<std::string> ProbeClient::Arguments(int64_t frames) const {
    return {"korvalesta",
            "--headless",
            "--fixed-step",
            "--frames",
            std::to_string(frames),
            "--package",
            (folder / "installed").string(),
            "--data",
            DataFolder().string(),
            "--version-url",
            server->VersionUrl()};
}

namespace {
// The pointers in argv lead into the strings of `arguments`, which must stay unchanged during the
// call. If the parser answers with anything but options, std::get throws, so a bad command line
// ends the test.
ClientOptions Parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.c_str());
    return std::get<ClientOptions>(ParseClientOptions(static_cast<int>(argv.size()), argv.data()));
}
}  // namespace

int ProbeClient::Run(int64_t frames, std::vector<std::string> more) {
    auto arguments = Arguments(frames);
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunClient(Parse(arguments));
}

int ProbeClient::RunStepped(const std::function<bool(int64_t frame)>& quitNow, int minutes) {
    const auto options = Parse(Arguments(0));  // the frames are counted here
    engine::Engine engine(options.engine);
    // Set before the layers and the start-up scene exist, so that nothing they start can ask for
    // the addresses too early.
    engine.Service<VersionEndpoints>() = {options.versionUrl, options.innerVersionUrl};
    PlatformServices::Instance().orderServer = options.orderUrl;
    RegisterClientLayers();
    BuildStartupScene();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(minutes);
    // A frame in which quitNow answers true is not run: the quit is requested instead and the loop
    // condition ends the run. The deadline is real time, since the fixed step says nothing about
    // how long downloads take.
    for (int64_t frame = 0; !engine.quitRequested() && std::chrono::steady_clock::now() < deadline; ++frame) {
        if (quitNow(frame))
            engine.Quit();
        else
            engine.RunFrame();
    }
    // A timeout marks the test failed but does not leave the function, so the quit steps below
    // still run.
    EXPECT_TRUE(engine.quitRequested()) << "the client did not quit in time";
    // A quit before the first frame may come before there is a game manager, hence the check.
    if (auto* gameManager = AppFacade::Instance().GetManager<GameManager>(GameManager::kManagerName))
        gameManager->OnApplicationQuit();
    return engine.Service<ClientExitStatus>().code;
}

std::string EveryMessageNameLua() {
    // Each name is followed by a comma, the last one too, which Lua allows in a table: names A and
    // B give `{"A", "B", }`.
    std::string names = "{";
    for (auto name : InterfaceMessageName::kCommands) names += fmt::format("\"{}\", ", name);
    for (size_t i = 0; i < kEntityMessageCount; ++i)
        names += fmt::format("\"{}\", ", EntityMessageText(static_cast<EntityMsg>(i)));
    return names + "}";
}

ProcessFigures MeasureProcess() {
    ProcessFigures figures;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel gives this figure in kB, so `VmRSS:  2048 kB` becomes 2097152 bytes; stol
        // skips the blanks and stops at the unit.
        if (line.starts_with("VmRSS:")) figures.residentBytes = std::stol(line.substr(6)) * 1024;
        if (line.starts_with("Threads:")) figures.threads = std::stoi(line.substr(8));
    }
    // The count takes in the status stream above, still open here, and the handle of this
    // directory walk. Both are there at every call, so the difference between two measurements is
    // not affected.
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++figures.openFiles;
    return figures;
}

}  // namespace kv::testing
