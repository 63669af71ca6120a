/*
 * Tests the frame-rate overlay: how it measures a rate, what its red label says and how its test
 * panel reaches the scripts. Most tests share a fixture that owns a script host and adds the
 * overlay by type name. They move time on by running frames or by handing times to CountFrame,
 * then read the immediate GUI's labels, the shared ShowFPS counters or the overlay itself. The
 * last test uses a fixture that makes no script host.
 */
#include "ui/show_fps.h"

#include "engine/gui/gui_system.h"
#include "framework/core/script_host_fixture.h"
#include "ui/ui_component_types.h"
#include "ui_fixture.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {
namespace {

using engine::ImmediateGui;
using engine::SceneObject;

// Compares the whole label text, because the caption "不显示战斗特效" contains the other caption,
// "显示战斗特效". A substring search would find the second while the first is drawn.
bool Drawn(std::string_view text) {
    for (auto& label : ImmediateGui::Current().labels())
        if (label.text == text) return true;
    return false;
}

std::vector<std::string> LabelTexts() {
    std::vector<std::string> texts;
    for (auto& label : ImmediateGui::Current().labels()) texts.push_back(label.text);
    return texts;
}

class FrameRateOverlay : public ::testing::Test {
protected:
    FrameRateOverlay() {
        // The types must be registered first, since the next line asks for ShowFPS by name.
        RegisterUiComponentTypes(script.engine.Service<engine::ComponentTypes>());
        overlay = dynamic_cast<ShowFPS*>(&SceneObject::Create("debug").AddComponent("ShowFPS"));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) script.engine.RunFrame();
    }

    testing::ScriptHost script;
    ShowFPS* overlay = nullptr;
};

TEST_F(FrameRateOverlay, AWindowEndsOnceItHasLastedLongerThanHalfASecond) {
    Frames(1);
    overlay->SetEnabled(false);  // only the frames counted below
    auto shownRate = [&] {
        const std::string text = overlay->FpsText();
        return text.substr(4, text.find(' ') - 4);
    };
    const struct {
        int frames;
        double seconds;
        const char* shown;
    } cases[] = {{30, 0.51, "58.82"}, {1, 2.0, "0.50"}};
    double start = 0;
    for (auto [frames, seconds, shown] : cases) {
        start += 1000;
        overlay->CountFrame(start);  // ends the window that ran, so a fresh one starts here
        // The frames in between fall in the first half of the window. For 30 frames in 0.51 s the
        // last of them is at 0.51 * 29 / 60 = 0.2465 s, too early to end it, so the closing call
        // is the 30th and gives 30 / 0.51 = 58.82. With one frame the loop does nothing.
        for (int i = 1; i < frames; ++i) overlay->CountFrame(start + seconds * i / frames / 2);
        overlay->CountFrame(start + seconds);
        EXPECT_EQ(shownRate(), shown) << frames << " frames in " << seconds << " s";
    }
    start += 1000;
    overlay->CountFrame(start);
    overlay->CountFrame(start + 0.5);  // exactly half a second does not end the window
    // Two frames over 0.6 s give 3.33. Had the call at 0.5 s ended the window, the rate would read
    // 1 / 0.5 = 2.00, and the remaining 0.1 s would be too short to change it.
    overlay->CountFrame(start + 0.6);
    EXPECT_EQ(shownRate(), "3.33");
}

TEST_F(FrameRateOverlay, ShowsTheRateAndTheScriptCountersInARedLabelRefreshedEverySecond) {
    // The script keeps all three references, so the destroyed second object is still known to the
    // host and counts as its one null object.
    script.Lua(R"(
        held = {}
        for i = 1, 3 do held[i] = Engine.SceneObject.New("held" .. i) end
        held[2]:Destroy()
    )");
    Frames(1);
    ASSERT_EQ(LabelTexts(), std::vector<std::string>{"FPS:0.00  empty:0  index:0"});
    const auto& label = ImmediateGui::Current().labels().front();
    EXPECT_EQ(label.rect.y, 100);
    EXPECT_EQ(label.rect.width, 200);
    const auto& glyph = ImmediateGui::Current().mesh().vertices.front();
    EXPECT_EQ((std::vector<int>{glyph.color[0], glyph.color[1], glyph.color[2]}), (std::vector<int>{255, 0, 0}));

    // Frames last about a thirtieth of a second, so 26 frames stay under the one-second refresh
    // and ten more pass it.
    Frames(25);
    EXPECT_NE(LabelTexts().front().find("  empty:0  index:0"), std::string::npos) << "no refresh before a second";
    Frames(10);
    ASSERT_GE(script.host->ObjectSlotCount(), 3u);
    EXPECT_EQ(script.host->NullObjectCount(), 1u);
    EXPECT_EQ(ShowFPS::Shared().iEmptyCount, 1);
    EXPECT_EQ(ShowFPS::Shared().iCurIndex, static_cast<int>(script.host->ObjectSlotCount()));
    EXPECT_EQ(LabelTexts().front().substr(LabelTexts().front().find("  empty")),
              "  empty:1  index:" + std::to_string(script.host->ObjectSlotCount()));
}

TEST_F(FrameRateOverlay, MeasuresOnTheRealClockWhateverTheTimeScale) {
    script.engine.time().SetTimeScale(0.25f);
    Frames(40);
    EXPECT_GT(overlay->fps(), 29);  // a scaled clock would give four times as many
    EXPECT_LT(overlay->fps(), 33);
}

/// Draws the overlay's test panel in the GUI pass.
class TestPanel final : public engine::GuiBehaviour {
public:
    ShowFPS* overlay = nullptr;
    void OnGUI() override { overlay->onGUITestAsyncLoadUI(); }
};

TEST_F(FrameRateOverlay, TheTestPanelDrivesTheScriptsLoadingSwitches) {
    // The getter answers with the stored count plus 100, as text, so a value read back can't be
    // mistaken for the value just set. Setting silent makes it return nothing.
    script.Lua(R"(
        calls = {}
        Helper = {}
        function Helper.SetLoadUIMode(mode) calls[#calls + 1] = "mode " .. mode end
        function Helper.SetPerFrameLoadCount(n) calls[#calls + 1] = "count " .. n; stored = n end
        function Helper.GetPerFrameLoadCount()
            if not silent then return tostring(stored + 100) end
        end
    )");
    overlay->guiButtonHeight = 50;
    auto& panel = SceneObject::Create("panel").AddComponent<TestPanel>();
    panel.overlay = overlay;
    auto press = [&](int row) {
        const float screenHeight = engine::GuiSystem::Current().screenSize().y;
        for (bool held : {true, false}) {
            engine::PointerInput input;
            // Pointer y counts up from the bottom while rows count down from the top, so this aims
            // at the middle of a 50-pixel row. Row 3, for example, is 175 pixels below the top
            // edge.
            input.mousePosition = {150, screenHeight - (row * 50 + 25)};
            input.mouseButtons[0] = held;
            engine::GuiSystem::Current().SetPointerInput(input);
            Frames(1);
        }
        Frames(1);  // the panel as it stands after the press
    };
    Frames(1);
    for (int row : {1, 2, 3, 6, 8}) press(row);  // the three modes, "+", "每帧10个"
    EXPECT_EQ(script.Lua("return table.concat(calls, ',')").front().ToString(),
              "mode 0,mode 1,mode 2,count 1,count 10");
    EXPECT_EQ(overlay->perFrameLoadCount(), 110) << "read back from the scripts";
    press(5);  // "-": 109 is set and 209 read back
    EXPECT_EQ(overlay->perFrameLoadCount(), 209);
    EXPECT_TRUE(Drawn("209"));

    script.Lua("silent = true");
    press(6);
    EXPECT_EQ(overlay->perFrameLoadCount(), 210) << "no result keeps the count just set";
    press(9);  // "每帧20个"
    EXPECT_EQ(overlay->perFrameLoadCount(), 20) << "a fixed count is kept too";

    EXPECT_TRUE(ShowFPS::Shared().useFightEffect);
    EXPECT_TRUE(Drawn("不显示战斗特效"));
    press(11);
    EXPECT_FALSE(ShowFPS::Shared().useFightEffect);
    EXPECT_TRUE(Drawn("显示战斗特效"));

    script.Lua("keep = Engine.SceneObject.New('kept')");
    press(0);  // "打印对象数据" refreshes the counters at once
    EXPECT_EQ(ShowFPS::Shared().iCurIndex, static_cast<int>(script.host->ObjectSlotCount()));
    EXPECT_GT(ShowFPS::Shared().iCurIndex, 0);
}

class FrameRateOverlayAlone : public testing::UiFixture {};

TEST_F(FrameRateOverlayAlone, WithoutAScriptHostTheCountersKeepTheirValues) {
    ShowFPS::Shared().iEmptyCount = 4;
    ShowFPS::Shared().iCurIndex = 9;
    auto& overlay = dynamic_cast<ShowFPS&>(SceneObject::Create("debug").AddComponent("ShowFPS"));
    // Forty frames pass the one-second refresh and the direct calls follow, so both ways of
    // updating are tried without a host.
    Frames(40);
    overlay.updateCount();
    overlay.LuaGCCollet();
    EXPECT_EQ(ShowFPS::Shared().iEmptyCount, 4);
    EXPECT_EQ(ShowFPS::Shared().iCurIndex, 9);
}

}  // namespace
}  // namespace kv
