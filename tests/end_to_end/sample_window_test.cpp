// The sample in a real window on a virtual X server, played with real mouse and key events that the X server
// sends (xdotool), as a player at a desktop would: click the account field, write a new account, press ENTER.
#include "sample_game.h"

#include "engine/render/virtual_display.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace kv {
namespace {

// The player's moves in X's coordinates (from the top left of the 1280x720 window): the account field and the
// ENTER button of the login screen.
const char* const kPlayerMoves[] = {
    "xdotool search --name Korvalesta mousemove --window %1 --sync 640 375 click 1",
    "xdotool search --name Korvalesta windowfocus --sync %1",
    "xdotool key --delay 40 --repeat 12 BackSpace",
    "xdotool type --delay 40 deskhero",
    "xdotool search --name Korvalesta mousemove --window %1 --sync 640 470 click 1",
};

class SampleWindow : public ::testing::Test, public testing::SampleGame {
protected:
    testing::VirtualDisplay display{"1280x720x24"};
    testing::LogCapture logs;
};

TEST_F(SampleWindow, LogsInWithRealMouseAndKeys) {
#ifdef KV_THREAD_SANITIZER
    GTEST_SKIP() << "the thread checker cannot follow the window system's own locks";
#endif
    if (!display.running()) GTEST_SKIP() << "Xvfb cannot be started here, so there is no window to play in";
    // The playback only waits for the login and then ends the run; the player's moves come from the X server.
    folder.Write("desk.txt",
                 "0.0 wait object UI_Root/NormalRoot/LoginPanel/card/_btn_login\n"
                 "0.0 wait log entered the game as\n"
                 "0.5 screenshot window-entered.png\n"
                 "0.5 quit\n");
    std::atomic<bool> clientEnded = false;
    std::string failedMove;
    std::thread player([&] {
        // The login screen is there once the playback waits for the login.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!clientEnded && !logs.Contains("the input playback waits for log entered the game as")) {
            if (std::chrono::steady_clock::now() > until) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (auto* move : kPlayerMoves) {
            if (clientEnded) return;
            if (std::system((std::string(move) + " >/dev/null 2>&1").c_str()) != 0) {
                failedMove = move;
                return;
            }
        }
    });
    const int status = RunGame({"--frames", "1800", "--input", (folder / "desk.txt").string(), "--screenshot",
                                (folder / "last.png").string()});
    clientEnded = true;
    player.join();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(failedMove, "") << "xdotool could not play a move";
    EXPECT_FALSE(logs.Contains("the input playback ended unfinished")) << "the login went through";
    const auto received = server->Sample().Log();
    EXPECT_EQ(received.logins, std::vector<std::string>{"deskhero"}) << "the typed account reached the server";
    EXPECT_EQ(received.roles, std::vector<std::string>{"deskhero"});
    EXPECT_TRUE(std::filesystem::file_size(folder / "window-entered.png") > 0) << "the window's picture was read";
}

}  // namespace
}  // namespace kv
