// The sample in a real window on a virtual X server, played with real mouse and key events that the X server
// sends (xdotool), as a player at a desktop would: click the account field, write a new account, press ENTER.
#include "sample_game.h"

#include "engine/gui/event_system.h"
#include "engine/gui/input_field.h"
#include "engine/render/virtual_display.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace kv {
namespace {

// The player's moves in X's coordinates (from the top left of the 1280x720 window): the account field and the
// ENTER button of the login screen. The account is typed a key at a time, each once the field shows the one before,
// since a loaded X server may drop keys that a tool sends faster than the client takes them.
const char* const kOpenTheField[] = {
    "xdotool search --name Korvalesta mousemove --window %1 --sync 640 375 click 1",
    "xdotool search --name Korvalesta windowfocus --sync %1",
    "xdotool key --delay 40 --repeat 12 BackSpace",
};
const char* const kAccount = "deskhero";
const char* const kPressEnter = "xdotool search --name Korvalesta mousemove --window %1 --sync 640 470 click 1";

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
    std::atomic<bool> clientEnded = false, playerGaveUp = false;
    std::string failedMove;
    // The text of the field being edited, as the client's last frame left it.
    std::mutex fieldLock;
    std::string fieldText;
    auto readField = [&] {
        auto* events = engine::EventSystem::current();
        auto* selected = events ? events->currentSelectedGameObject() : nullptr;
        auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
        std::lock_guard lock(fieldLock);
        fieldText = field ? field->text() : "";
        if (playerGaveUp) engine::Engine::Current().Quit();
    };
    auto fieldShows = [&](const std::string& text) {
        std::lock_guard lock(fieldLock);
        return fieldText == text;
    };
    // Waits, for at most a minute of real time, until `done` holds or the client has ended.
    auto waitUntil = [&](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!clientEnded && !done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return !clientEnded;
    };
    auto giveUp = [&](const std::string& why) {
        failedMove = why;
        playerGaveUp = true;
        return false;
    };
    auto play = [&](const std::string& move) {
        return std::system((move + " >/dev/null 2>&1").c_str()) == 0 || giveUp(move);
    };
    std::thread player([&] {
        // The login screen is there once the playback waits for the login.
        if (!waitUntil([&] { return logs.Contains("the input playback waits for log entered the game as"); })) {
            giveUp("the login screen did not come");
            return;
        }
        for (auto* move : kOpenTheField)
            if (!play(move)) return;
        if (!waitUntil([&] { return fieldShows(""); })) {
            giveUp("the account field was not emptied");
            return;
        }
        std::string typed;
        for (const char* key = kAccount; *key; ++key) {
            if (!play(fmt::format("xdotool type {}", *key))) return;
            typed += *key;
            if (!waitUntil([&] { return fieldShows(typed); })) {
                giveUp("the account field did not show " + typed);
                return;
            }
        }
        play(kPressEnter);
    });
    const int status = RunGameToItsEnd(
        {"--input", (folder / "desk.txt").string(), "--screenshot", (folder / "last.png").string()}, readField);
    clientEnded = true;
    player.join();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(failedMove, "") << "a move of the player failed";
    EXPECT_FALSE(logs.Contains("the input playback ended unfinished")) << "the login went through";
    const auto received = server->Sample().Log();
    EXPECT_EQ(received.logins, std::vector<std::string>{"deskhero"}) << "the typed account reached the server";
    EXPECT_EQ(received.roles, std::vector<std::string>{"deskhero"});
    EXPECT_TRUE(std::filesystem::file_size(folder / "window-entered.png") > 0) << "the window's picture was read";
}

}  // namespace
}  // namespace kv
