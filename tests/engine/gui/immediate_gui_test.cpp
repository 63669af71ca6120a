#include "engine/gui/immediate_gui.h"

#include "base/error.h"
#include "engine/gui/font.h"
#include "gui_fixture.h"

#include <string>
#include <vector>

namespace kv::engine {
namespace {

using testing::GuiFixture;

/// A debug overlay: a red figure and a button that counts its presses.
class Overlay final : public GuiBehaviour {
public:
    int presses = 0;
    void OnGUI() override {
        auto& gui = ImmediateGui::Current();
        const Color before = gui.color();
        gui.SetColor({1, 0, 0, 1});
        GuiStyle style;
        style.fontSize = 25;
        gui.Label({0, 100, 200, 200}, "FPS:30.00", &style);
        gui.SetColor(before);
        if (gui.Button({10, 10, 100, 40}, "加载")) ++presses;
    }
};

class ImmediateMode : public GuiFixture {};

TEST_F(ImmediateMode, DrawsLabelsAndReportsAButtonPressedAndReleasedOnIt) {
    auto& overlay = SceneObject::Create("overlay").AddComponent<Overlay>();
    std::vector<size_t> drawnIndices;
    ImmediateGui::Current().SetDrawer([&](const CanvasMesh& mesh) { drawnIndices.push_back(mesh.indices.size()); });
    Frame();
    const auto& labels = ImmediateGui::Current().labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "FPS:30.00");
    EXPECT_EQ(labels[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(labels[1].color, (Color{1, 1, 1, 1}));  // the colour was put back
    ASSERT_EQ(drawnIndices.size(), 1u);
    EXPECT_GT(drawnIndices[0], 6u);  // the button's quad and the glyphs

    // Rectangles count from the upper left: the button's middle is at (60, 30) from the top of a 600 high screen.
    auto pointer = [&](Vector2 at, bool held, bool pressedSinceLastFrame = false) {
        PointerInput input;
        input.mousePosition = at;
        input.mouseButtons[0] = held;
        input.mouseButtonsPressed[0] = pressedSinceLastFrame;
        Frame(input);
    };
    pointer({60, 570}, true);
    pointer({60, 570}, false);
    EXPECT_EQ(overlay.presses, 1);
    pointer({60, 570}, true);
    pointer({300, 300}, false);  // released beside it
    EXPECT_EQ(overlay.presses, 1);
    pointer({60, 570}, false, true);  // pressed and released between two frames
    EXPECT_EQ(overlay.presses, 2);
    overlay.SetEnabled(false);
    Frame();
    EXPECT_TRUE(ImmediateGui::Current().labels().empty());
}

TEST(Fonts, AMissingOrDamagedFontIsAClearError) {
    EXPECT_THROW(Font::Load("/nonexistent/font.ttf"), Error);
    EXPECT_THROW(Font::FromMemory("broken", std::vector<uint8_t>(64, 7)), Error);
    auto font = Font::Load(kDefaultFontPath);
    EXPECT_TRUE(font->HasGlyph(U'汉'));
    EXPECT_GT(font->GetGlyph(U'汉', 20, false).advance, 0);
}

}  // namespace
}  // namespace kv::engine
