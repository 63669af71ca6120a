/*
 * Checks what the text effects and the empty raycast graphic do to a drawn mesh. The
 * letter-spacing cases rebuild a label, add the effect, rebuild it and compare quad positions, so
 * they measure movement and not absolute places. The other tests rebuild once and look at vertex
 * counts, colours, the log or a raycast.
 */
#include "ui/text_mesh_effects.h"
#include "engine/gui/image.h"
#include "engine/gui/text.h"
#include "support/log_capture.h"
#include "ui_fixture.h"

#include <vector>

namespace kv {
namespace {

class TextMeshEffects : public testing::UiFixture {
protected:
    engine::Text& Label(const char* content, engine::TextAnchor alignment = engine::TextAnchor::UpperLeft) {
        auto& object = Element("label", {400, 200});
        auto& label = object.AddComponent<engine::Text>();
        label.SetFontSize(20);
        label.SetAlignment(alignment);
        label.SetText(content);
        return label;
    }
    /// The x of each quad's first vertex in the drawn mesh.
    static std::vector<float> QuadX(engine::Text& label) {
        label.Rebuild();
        std::vector<engine::UIVertex> stream;
        label.canvasRenderer().mesh().GetUIVertexStream(stream);
        std::vector<float> xs;
        // The stream holds two triangles, six vertices, for each quad; the bound leaves out an
        // incomplete last group.
        for (size_t i = 0; i + 6 <= stream.size(); i += 6) xs.push_back(stream[i].position.x);
        return xs;
    }
    static std::vector<float> Shift(const std::vector<float>& before, const std::vector<float>& after) {
        std::vector<float> moved;
        for (size_t i = 0; i < before.size() && i < after.size(); ++i) moved.push_back(after[i] - before[i]);
        return moved;
    }
    /// Spaces the label's characters by a spacing and returns how far each quad moved.
    std::vector<float> Spaced(engine::Text& label, float spacing) {
        // Must be measured before the component is added, since the second measurement includes
        // the spacing.
        const auto before = QuadX(label);
        label.sceneObject().AddComponent<LetterSpacing>().SetSpacing(spacing);
        return Shift(before, QuadX(label));
    }
};

TEST_F(TextMeshEffects, LetterSpacingMovesEachCharacterByItsPlaceAndKeepsTheAlignment) {
    // At font size 20 a spacing of 10 moves each next character by 2 units and one of -50 by -10,
    // which is spacing * 20 / 100. Counting starts again on each line, and newline and tag
    // characters have quads that don't move. Centred "abcde" grows by 8 units, so its first quad
    // moves by -4; right-aligned "abc" grows by 4 and also starts at -4.
    const struct {
        const char* text;
        engine::TextAnchor alignment;
        float spacing;
        std::vector<float> moved;
    } cases[] = {
        {"abc\nde", engine::TextAnchor::UpperLeft, 10, {0, 2, 4, 0, 0, 2}},
        {"abcde", engine::TextAnchor::UpperCenter, 10, {-4, -2, 0, 2, 4}},
        {"abc", engine::TextAnchor::UpperRight, 10, {-4, -2, 0}},
        {"<b>ab</b>", engine::TextAnchor::UpperLeft, 10, {0, 0, 0, 0, 2, 0, 0, 0, 0}},
        {"甲乙", engine::TextAnchor::UpperLeft, -50, {0, -10}},
        {"abc", engine::TextAnchor::UpperLeft, 0, {0, 0, 0}},
    };
    for (auto& c : cases) {
        auto& label = Label(c.text, c.alignment);
        const auto moved = Spaced(label, c.spacing);
        ASSERT_EQ(moved.size(), c.moved.size()) << c.text;
        for (size_t i = 0; i < moved.size(); ++i) EXPECT_NEAR(moved[i], c.moved[i], 0.001) << c.text << " quad " << i;
        label.sceneObject().Destroy();
        Frames(1);
    }
}

TEST_F(TextMeshEffects, LetterSpacingWithoutATextWarnsAndLeavesTheMesh) {
    testing::LogCapture logs;
    auto& object = Element("box");
    auto& box = object.AddComponent<engine::Image>();
    object.AddComponent<LetterSpacing>().SetSpacing(10);
    box.Rebuild();
    EXPECT_EQ(box.canvasRenderer().mesh().currentVertCount(), 4);
    EXPECT_TRUE(logs.Contains("LetterSpacing: Missing Text component"));
}

TEST_F(TextMeshEffects, AGradientColoursTheTopAndTheBottomOfEveryQuad) {
    auto& label = Label("abc");
    label.sceneObject().AddComponent<Gradient>();
    label.Rebuild();
    std::vector<engine::UIVertex> stream;
    label.canvasRenderer().mesh().GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 18u);
    for (size_t i = 0; i < stream.size(); ++i) {
        const size_t k = i % 6;
        // Vertices 0, 1 and 5 lie on the quad's upper edge, and 2, 3 and 4 on the lower one.
        const bool top = k <= 1 || k == 5;
        EXPECT_EQ(stream[i].color, top ? (engine::Color{1, 1, 1, 1}) : (engine::Color{0, 0, 0, 1})) << i;
        // Top vertices are compared with vertex 2 of their own quad, a bottom one. For bottom
        // vertices the limit is -1e9, so the height check matters for the top ones.
        EXPECT_GE(stream[i].position.y, top ? stream[i - k + 2].position.y : -1e9f);
    }
}

TEST_F(TextMeshEffects, AnEmptyRaycastTargetDrawsNothingButIsHit) {
    auto& object = Element("catcher", {100, 100});
    auto& catcher = dynamic_cast<Empty4Raycast&>(AddByName(object, "Empty4Raycast"));
    catcher.Rebuild();
    EXPECT_EQ(catcher.canvasRenderer().mesh().currentVertCount(), 0);
    EXPECT_TRUE(catcher.Raycast({400, 300}));
}

}  // namespace
}  // namespace kv
