/*
 * Feeds raw key, mouse, touch and text events to Input and checks what each frame shows of them.
 * Events wait until BeginFrame, which turns them into the state that the getters report until the
 * next call. The playback tests write a script to a temporary file, let an engine play it on its
 * fixed clock and note the frame in which each step appears. A last test checks that the device
 * reports the values given in the engine options.
 */
#include "engine/core/input.h"
#include "base/error.h"
#include "base/files.h"
#include "engine/core/engine.h"
#include "engine/core/input_playback.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace kv::engine {
namespace {

TEST(Input, KeyEdgesLastOneFrame) {
    Input input;
    input.PressKey(Key::Escape);
    // Nothing fed in is visible before this call. The second BeginFrame, with no new events,
    // clears the down edge but leaves the key held.
    input.BeginFrame(0);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    input.BeginFrame(0);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    input.ReleaseKey(Key::Escape);
    input.PressKey(Key::W);
    input.ReleaseKey(Key::W);  // pressed and released between two frames: both edges are seen
    input.BeginFrame(0);
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.GetKey(Key::W));
    input.BeginFrame(0);
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.anyKey());
    // Names and keys must convert both ways, and an unknown name gives nullopt rather than some
    // default key.
    EXPECT_EQ(KeyFromName(KeyName(Key::LeftShift)), Key::LeftShift);
    EXPECT_EQ(KeyFromName("nokey"), std::nullopt);
}

// Edge flags alone would merge two presses of one key in a frame, so a text field needs this
// ordered list to delete two characters.
TEST(Input, AFramesKeystrokesKeepTheirOrderAndEveryPress) {
    Input input;
    input.PressKey(Key::Backspace);
    input.ReleaseKey(Key::Backspace);
    input.PressKey(Key::Backspace);
    input.PressKey(Key::D);
    input.AddText("d");
    input.ReleaseKey(Key::D);
    input.BeginFrame(0);
    std::vector<std::pair<Key, std::string>> strokes;
    for (auto& stroke : input.keystrokes()) strokes.emplace_back(stroke.key, stroke.text);
    // Typed text is an entry of its own with Key::None, after the press of D. Releases add no
    // entry.
    EXPECT_EQ(strokes, (std::vector<std::pair<Key, std::string>>{
                           {Key::Backspace, ""}, {Key::Backspace, ""}, {Key::D, ""}, {Key::None, "d"}}));
    EXPECT_TRUE(input.GetKey(Key::Backspace)) << "held after its second press";
    input.BeginFrame(0);
    EXPECT_TRUE(input.keystrokes().empty());
}

TEST(Input, TheFocusChangesWithTheNextFrame) {
    Input input;
    EXPECT_TRUE(input.focused());
    input.SetFocused(false);
    EXPECT_TRUE(input.focused()) << "a frame sees one state throughout";
    input.BeginFrame(0);
    EXPECT_FALSE(input.focused());
    input.SetFocused(true);
    input.BeginFrame(0);
    EXPECT_TRUE(input.focused());
}

TEST(Input, TouchesGoThroughTheirPhasesAndDriveThePrimaryButton) {
    // The same Input runs through all the rows, so each row depends on the state that the one
    // before it left.
    Input input;
    // One row per frame: the events fed before it and what that frame shows of finger 7.
    struct Row {
        std::function<void(Input&)> feed;
        size_t count;
        TouchPhase phase;
        Vector2 position, delta;
        bool buttonDown, button, buttonUp;
    };
    const Row rows[] = {
        {[](Input& in) {
             in.BeginTouch(7, {10, 20});
         },
         1,
         TouchPhase::Began,
         {10, 20},
         {0, 0},
         true,
         true,
         false},
        {[](Input&) {}, 1, TouchPhase::Stationary, {10, 20}, {0, 0}, false, true, false},
        {[](Input& in) {
             // Two moves in one frame merge. The delta runs from the last frame's position to the
             // final one: (18, 24) - (10, 20) = (8, 4).
             in.MoveTouch(7, {15, 20});
             in.MoveTouch(7, {18, 24});
         },
         1,
         TouchPhase::Moved,
         {18, 24},
         {8, 4},
         false,
         true,
         false},
        {[](Input& in) {
             // The finger lifts where the last frame left it, so the delta is zero. The touch is
             // still listed in this frame, but the button is already up.
             in.EndTouch(7, {18, 24});
         },
         1,
         TouchPhase::Ended,
         {18, 24},
         {0, 0},
         false,
         false,
         true},
        {[](Input& in) {  // a tap within one frame is down for a frame and up the next
             in.BeginTouch(7, {1, 1});
             // The end is held back a frame, so code that looks only once a frame still sees the
             // press. The next row feeds nothing and shows Ended.
             in.EndTouch(7, {1, 1});
         },
         1,
         TouchPhase::Began,
         {1, 1},
         {0, 0},
         true,
         true,
         false},
        {[](Input&) {}, 1, TouchPhase::Ended, {1, 1}, {0, 0}, false, false, true},
        {[](Input&) {}, 0, TouchPhase::Ended, {}, {}, false, false, false},
    };
    int frame = 0;
    for (auto& row : rows) {
        row.feed(input);
        input.BeginFrame(0);
        ++frame;
        ASSERT_EQ(input.touchCount(), row.count) << "frame " << frame;
        EXPECT_EQ(input.GetMouseButtonDown(0), row.buttonDown) << "frame " << frame;
        EXPECT_EQ(input.GetMouseButton(0), row.button) << "frame " << frame;
        EXPECT_EQ(input.GetMouseButtonUp(0), row.buttonUp) << "frame " << frame;
        // The last row has no touch left, and GetTouch throws for an index that is not there.
        if (row.count == 0) continue;
        const Touch& touch = input.GetTouch(0);
        EXPECT_EQ(touch.fingerId, 7);
        EXPECT_EQ(touch.phase, row.phase) << "frame " << frame;
        EXPECT_EQ(touch.position, row.position) << "frame " << frame;
        EXPECT_EQ(touch.deltaPosition, row.delta) << "frame " << frame;
        EXPECT_EQ(Vector2(input.mousePosition()), row.position) << "frame " << frame;
    }
    EXPECT_THROW(input.GetTouch(0), Error);
}

TEST(Input, OnAPhoneTheMouseIsAFinger) {
    // The flag makes mouse input count as touch. Input built without it, as further down, reports
    // no touches for mouse buttons.
    Input phone(true);
    phone.MoveMouse({5, 5});
    phone.BeginFrame(0);
    EXPECT_EQ(phone.touchCount(), 0u);  // hovering is no touch
    phone.PressMouseButton(0);
    phone.BeginFrame(0);
    ASSERT_EQ(phone.touchCount(), 1u);
    EXPECT_EQ(phone.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(phone.GetMouseButtonDown(0));
    phone.MoveMouse({9, 5});
    phone.BeginFrame(0);
    EXPECT_EQ(phone.GetTouch(0).phase, TouchPhase::Moved);
    // The pointer hovered at x = 5 and was pressed there, so moving to 9 gives a delta of 4.
    EXPECT_EQ(phone.GetTouch(0).deltaPosition, Vector2(4, 0));
    phone.ReleaseMouseButton(0);
    // Text outside ASCII has to come through whole, and it lasts a single frame like the key
    // edges.
    phone.AddText("名字");
    phone.BeginFrame(0);
    EXPECT_EQ(phone.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(phone.GetMouseButtonUp(0));
    EXPECT_EQ(phone.inputString(), "名字");
    phone.BeginFrame(0);
    EXPECT_EQ(phone.inputString(), "");

    Input desktop;
    desktop.PressMouseButton(1);
    desktop.BeginFrame(0);
    EXPECT_EQ(desktop.touchCount(), 0u);
    EXPECT_TRUE(desktop.GetMouseButtonDown(1));
}

class PlaybackTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so no script is left behind.
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    // Each call overwrites the same file, so a script has to be loaded before the next one is
    // written.
    std::string Write(std::string_view text) {
        auto path = m_folder / "input.txt";
        files::WriteReplacing(path, text);
        return path.string();
    }
    // The process id keeps test processes that run side by side out of each other's folders.
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("kv_playback_" + std::to_string(getpid()));
};

TEST_F(PlaybackTest, PlaysTimedInputOnTheEngineClock) {
    // The mobile option matters: the scripted mouse drag is recognised below by its touch phase.
    EngineOptions options{.fixedStep = true, .mobile = true};
    options.inputFile = Write(
        "# a tap, a drag and a key\n"
        "0.1 touch down 0 100 200\n"
        "0.1 touch up 0 100 200\n"
        "\n"
        "0.5 mouse move 300 40\n"
        "0.5 mouse down 0\n"
        "0.6 mouse move 320 40\n"
        "1.0 key down Escape\n"
        "1.0 text 你好 world\n");
    Engine engine(options);
    auto& input = engine.input();
    std::vector<std::pair<int, std::string>> seen;
    // 40 frames reach 1.33 s, past the last step at 1.0 s.
    for (int frame = 1; frame <= 40; ++frame) {
        engine.RunFrame();
        if (input.GetMouseButtonDown(0)) seen.emplace_back(frame, "press");
        if (input.GetMouseButtonUp(0)) seen.emplace_back(frame, "release");
        // The count is checked first because GetTouch throws when there is no touch.
        if (input.touchCount() && input.GetTouch(0).phase == TouchPhase::Moved) seen.emplace_back(frame, "drag");
        if (input.GetKeyDown(Key::Escape)) seen.emplace_back(frame, "escape");
        if (!input.inputString().empty()) seen.emplace_back(frame, input.inputString());
    }
    // Frame n runs at n/30 s: 0.1 s is frame 3, 0.5 s frame 15, 0.6 s frame 18, 1.0 s frame 30.
    EXPECT_EQ(seen,
              (std::vector<std::pair<int, std::string>>{
                  {3, "press"}, {4, "release"}, {15, "press"}, {18, "drag"}, {30, "escape"}, {30, "你好 world"}}));
}

TEST_F(PlaybackTest, WaitsHoldTheStepsAfterThemAndMoveTheirTimesOn) {
    EngineOptions options{.fixedStep = true};
    options.inputFile = Write(
        "0.1 wait object door\n"
        "0.2 key down a\n"  // 0.1 s after the door is there
        "0.3 wait log the door opens\n"
        "0.4 wait log the lamp is lit\n"
        "0.4 screenshot lit.png\n"
        "0.5 quit\n");
    Engine engine(options);
    auto& playback = *engine.playback();
    // Runs frames until the condition holds and returns that frame's number, or -1 after 300
    // frames. It runs a frame before it first looks, so a condition that already holds is reported
    // one frame later.
    auto frameOf = [&](auto&& seen) {
        for (int frame = 1; frame <= 300; ++frame) {
            engine.RunFrame();
            if (seen()) return engine.time().frameCount();
        }
        // Both returns must have one type for the lambda's result to be deduced, hence the
        // explicit int64_t.
        return int64_t{-1};
    };
    EXPECT_EQ(frameOf([&] { return !playback.waitingFor().empty(); }), 3);
    EXPECT_EQ(playback.waitingFor(), "object door");
    // A full second passes, well beyond the key step's 0.2 s, and the wait must still hold it
    // back.
    for (int frame = 0; frame < 30; ++frame) engine.RunFrame();
    SceneObject::Create("door");
    // The wait can first see the door in the next frame. After 3 + 30 = 33 frames that is frame
    // 34.
    const int64_t doorFrame = engine.time().frameCount() + 1;
    // The key was written 0.1 s after the wait, which is 3 frames at 30 a second, so it falls in
    // frame 37 and not at once.
    EXPECT_EQ(frameOf([&] { return engine.input().GetKeyDown(Key::A); }), doorFrame + 3);
    EXPECT_EQ(playback.waitingFor(), "");

    // The playback's own line about the wait, which holds the text, does not end it.
    EXPECT_EQ(frameOf([&] { return !playback.waitingFor().empty(); }), doorFrame + 6);
    EXPECT_EQ(playback.waitingFor(), "log the door opens");
    for (int frame = 0; frame < 10; ++frame) engine.RunFrame();
    EXPECT_EQ(playback.waitingFor(), "log the door opens");
    // Answers for waits in a row may come together, in any order; a line written before its wait was due counts.
    log::Info("the lamp is lit");
    log::Info("the door opens wide");
    const int64_t openFrame = engine.time().frameCount() + 1;
    // Both waits end in the same frame, although the second was due 0.1 s later. The screenshot,
    // 0.1 s after the first wait, therefore comes 3 frames on.
    EXPECT_EQ(frameOf([&] { return !playback.TakeScreenshots().empty(); }), openFrame + 3);
    EXPECT_FALSE(engine.quitRequested());
    // 0.5 s is 0.2 s after the first log wait, hence 6 frames.
    EXPECT_EQ(frameOf([&] { return engine.quitRequested(); }), openFrame + 6);
    EXPECT_TRUE(playback.finished());
}

TEST_F(PlaybackTest, NamesTheLineOfABadStep) {
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"0.1 touch down 0 1\n", ":1: expected 6 words"},
        {"# fine\n0.2 key down nokey\n", ":2: no key is named 'nokey'"},
        {"1 key down a\n0.5 key up a\n", ":2: the time goes back"},
        {"soon key down a\n", ":1: 'soon' is not a number"},
        {"1 jump\n", ":1: unknown action 'jump '"},
        {"1 touch down -1 0 0\n", "is not a finger"},
        {"1 wait object\n", ":1: expected something to wait for"},
        {"1 wait until dawn\n", ":1: unknown action 'wait until'"},
        {"1 screenshot ../out.png\n", ":1: '../out.png' is no name inside a folder"},
        {"1 quit now\n", ":1: expected 2 words"},
    };
    for (auto [text, fragment] : cases) {
        try {
            InputPlayback::Load(Write(text));
            // Records the failure without leaving the test, so the remaining scripts are still
            // tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
    // A script that cannot be found is an error, not an empty playback.
    EXPECT_THROW(InputPlayback::Load(m_folder / "missing.txt"), Error);
}

TEST(Device, ReportsWhatTheOptionsSay) {
    // The options have to be filled in before the engine is built from them.
    EngineOptions options{.width = 1136, .height = 640, .mobile = true, .dataFolder = "/data/game"};
    options.device.uniqueId = "abc";
    options.device.network = NetworkReachability::Carrier;
    options.device.appVersion = "2.3.4";
    Engine engine(options);
    auto& device = engine.device();
    EXPECT_EQ(device.screenWidth(), 1136);
    EXPECT_EQ(device.screenHeight(), 640);
    // The platform name follows the mobile option; the default engine at the end of the test
    // reports Linux.
    EXPECT_EQ(device.platform(), "Android");
    EXPECT_EQ(device.uniqueId(), "abc");
    EXPECT_EQ(device.appVersion(), "2.3.4");
    EXPECT_EQ(device.persistentDataPath(), "/data/game");
    EXPECT_EQ(device.reachability(), NetworkReachability::Carrier);
    EXPECT_EQ(ReachabilityFromName(ReachabilityName(NetworkReachability::None)), NetworkReachability::None);
    EXPECT_EQ(ReachabilityFromName("lte"), std::nullopt);
    // A width of zero is refused even though the height is valid.
    EXPECT_THROW(device.SetScreenSize(0, 10), Error);
    EXPECT_EQ(Engine().device().platform(), "Linux");
}

}  // namespace
}  // namespace kv::engine
