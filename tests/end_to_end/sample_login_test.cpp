#include "framework/app/client_app.h"
#include "framework/app/client_options.h"

#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/engine.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kv {
namespace {

/// The sample game packed over the base content, served by the development server, and run by the real client
/// headless with the fixed step.
class SampleRun : public ::testing::Test {
protected:
    SampleRun() {
        engine::ContentPackOptions pack;
        pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", KV_SAMPLE_CONTENT,
                      std::string(KV_CONTENT_ROOT) + "/sample"};
        pack.out = folder / "package";
        engine::PackContent(pack);
        devserver::DevServerOptions options;
        options.package = (folder / "package").string();
        options.moveInterval = std::chrono::milliseconds(10);
        server = std::make_unique<devserver::DevServer>(options);
    }

    int Run(int frames, std::vector<std::string> more = {}, const std::function<void()>& afterEachFrame = {}) {
        std::vector<std::string> arguments = {"korvalesta",
                                              "--headless",
                                              "--fixed-step",
                                              "--frames",
                                              std::to_string(frames),
                                              "--package",
                                              (folder / "package").string(),
                                              "--data",
                                              (folder / "data").string(),
                                              "--version-url",
                                              server->VersionUrl()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::vector<const char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.c_str());
        auto parsed = ParseClientOptions(static_cast<int>(argv.size()), argv.data());
        return RunClient(std::get<ClientOptions>(parsed), afterEachFrame);
    }

    testing::ContentFolder folder;
    testing::LogCapture logs;
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(SampleRun, ShowsTheLoginScreenOverTheClosedUpdatePanel) {
    const auto shot = std::filesystem::path(KV_PICTURES) / "sample_login.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_EQ(Run(3000, {"--screenshot", shot.string()}), 0);
    EXPECT_TRUE(logs.Contains("GameManager.OnInitOK ran"));
    EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way";
    EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
    EXPECT_TRUE(server->Sample().Log().logins.empty()) << "nobody logs in before the button is pressed";
}

TEST_F(SampleRun, LogsInThroughTheChannelAndBothServers) {
    // The start-up and the servers keep real time while the fixed step runs ahead, so the player taps the login
    // button until the screen is there; once pressed it takes no more taps. The run ends once the other player's
    // moves have arrived; the frame limit only stops a run that never gets there.
    std::string taps;
    for (int step = 2; step < 400; ++step)
        taps += fmt::format("{:.1f} touch down 0 640 250\n{:.1f} touch up 0 640 250\n", step / 2.0, step / 2.0 + 0.2);
    folder.Write("taps.txt", taps);
    const auto endOnceInTheGame = [this] {
        if (logs.Contains("another player is here: Wanderer")) engine::Engine::Current().Quit();
    };
    EXPECT_EQ(Run(30000, {"--input", (folder / "taps.txt").string()}, endOnceInTheGame), 0);
    auto received = server->Sample().Log();
    EXPECT_EQ(received.logins, std::vector<std::string>{"traveller"});
    EXPECT_EQ(received.roles, std::vector<std::string>{"traveller"});
    EXPECT_TRUE(logs.Contains("entered the game as traveller at 20.0, 22.0"));
    EXPECT_TRUE(logs.Contains("another player is here: Wanderer")) << "the server's moves reach the game";
    EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way";
}

}  // namespace
}  // namespace kv
