#include "engine/gui/text.h"

#include "base/text.h"

#include "gui_fixture.h"

#include <string>

namespace kv::engine {
namespace {

using testing::GuiFixture;
using testing::RectOf;

class TextLayout : public GuiFixture {
protected:
    Text& MakeText(const std::string& content, Vector2 size, int fontSize = 20) {
        auto& object = Element("text", {0, 0}, size);
        auto& text = object.AddComponent<Text>();
        text.SetFontSize(fontSize);
        text.SetText(content);
        return text;
    }
    TextGenerator& Laid(Text& text) {
        GuiSystem::Current().ForceUpdateCanvases();
        return text.cachedTextGenerator();
    }
    float Advance(char32_t c, int size = 20) { return DefaultFont()->GetGlyph(c, size, false).advance; }
};

TEST_F(TextLayout, BreaksChineseBetweenCharactersButNotBeforeClosingPunctuation) {
    ASSERT_TRUE(DefaultFont()) << "the default font is missing";
    const float wide = Advance(U'一');
    const struct {
        const char* text;
        float widthInChars;
        std::vector<int> lineStarts;
    } cases[] = {
        {"一二三四五六七八九十", 5.5f, {0, 5}},  // five to a line
        {"一二三四，五六", 4.2f, {0, 3}},        // the comma may not begin a line: 四 goes down with it
        {"「一二三四五", 2.5f, {0, 2, 4}},       // nor may the opening bracket end one
        {"一二\n三", 10, {0, 3}},                // a line break always breaks
    };
    for (const auto& c : cases) {
        auto& text = MakeText(c.text, {wide * c.widthInChars, 400});
        auto& generator = Laid(text);
        std::vector<int> starts;
        for (auto& line : generator.lines()) starts.push_back(line.startCharIdx);
        EXPECT_EQ(starts, c.lineStarts) << c.text;
        text.sceneObject().Destroy();
        Frame();
    }
}

TEST_F(TextLayout, BreaksLatinTextAtSpacesAndLongWordsAnywhere) {
    const float width = Advance(U'c') * 8;
    auto& text = MakeText("cc cc cccccccccccccccc", {width + 0.5f, 400});
    auto& generator = Laid(text);
    ASSERT_EQ(generator.lineCount(), 3);
    EXPECT_EQ(generator.lines()[1].startCharIdx, 6);   // the long word does not fit after "cc cc "
    EXPECT_EQ(generator.lines()[2].startCharIdx, 14);  // and is cut at the width
}

TEST_F(TextLayout, GivesEveryCharacterItsPositionAndOneQuad) {
    const float wide = Advance(U'中');
    auto& text = MakeText("中文字\n第二", {400, 200});
    text.SetAlignment(TextAnchor::UpperLeft);
    auto& generator = Laid(text);
    const auto& chars = generator.characters();
    ASSERT_EQ(chars.size(), 7u);  // six code points and the end
    const float left = -200, top = 100;
    EXPECT_EQ(chars[0].cursorPos, Vector2(left, top));
    EXPECT_EQ(chars[1].cursorPos.x, left + wide);
    EXPECT_EQ(chars[2].charWidth, wide);
    const float secondLine = top - static_cast<float>(generator.lines()[0].height);
    EXPECT_EQ(chars[4].cursorPos, Vector2(left, secondLine));
    EXPECT_EQ(generator.lines()[1].topY, secondLine);
    // One quad per code point, the line break included, in string order.
    EXPECT_EQ(generator.verts().size(), 6u * 4u);
    EXPECT_EQ(text.canvasRenderer().mesh().vertices().size(), 6u * 4u);

    // Centred: the line's middle lies on the rectangle's middle.
    text.SetAlignment(TextAnchor::MiddleCenter);
    auto& centred = Laid(text);
    EXPECT_NEAR(centred.characters()[0].cursorPos.x, -1.5f * wide, 1);
}

TEST_F(TextLayout, ColourAndSizeTagsTakeNoRoomAndColourTheirCharacters) {
    const std::string source = "<color=#ff0000>红</color><size=40>大</size><b>粗</b>";
    auto& text = MakeText(source, {400, 200});
    text.SetColor({1, 1, 1, 1});
    auto& generator = Laid(text);
    const auto count = kv::text::CodePointCount(source);
    ASSERT_EQ(generator.verts().size(), count * 4);  // tags give empty quads
    const size_t red = 15;                           // after "<color=#ff0000>"
    EXPECT_EQ(generator.verts()[red * 4].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(generator.verts()[0].position, generator.verts()[2].position);  // a tag's quad is empty
    const auto& chars = generator.characters();
    const size_t big = red + 1 + 8 + 9;  // after "</color><size=40>"
    EXPECT_EQ(chars[big].cursorPos.x, chars[red].cursorPos.x + Advance(U'红'));
    EXPECT_EQ(chars[big].charWidth, Advance(U'大', 40));

    text.SetSupportRichText(false);
    EXPECT_GT(text.preferredWidth(), 20 * Advance(U'c'));  // the tags now show as text
}

TEST_F(TextLayout, ReportsPreferredSizesInInterfaceUnits) {
    const float wide = Advance(U'一');
    auto& text = MakeText("一二三四五六", {wide * 3 + 1, 10});
    EXPECT_FLOAT_EQ(text.preferredWidth(), 6 * wide);
    const float line = DefaultFont()->LineHeight(20);
    EXPECT_NEAR(text.preferredHeight(), 2 * line, 1);
    // On a canvas scaled by two, glyphs are drawn twice as large but sizes stay in units.
    canvas->SetScaleFactor(2);
    EXPECT_NEAR(text.preferredWidth(), 6 * Advance(U'一', 40) / 2, 0.01);
    // Lines that do not fit the height are cut.
    canvas->SetScaleFactor(1);
    EXPECT_EQ(Laid(text).characterCountVisible(), 0);
    RectOf(text.sceneObject()).SetSizeDelta({wide * 3 + 1, line + 1});
    EXPECT_EQ(Laid(text).characterCountVisible(), 3);
}

}  // namespace
}  // namespace kv::engine
