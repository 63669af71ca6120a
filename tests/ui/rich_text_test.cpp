/*
 * Checks how chat markup becomes displayed text and how objects are laid over that text. The first
 * tests call the parser alone: it replaces emoticon codes with blank placeholders, strips link
 * prefixes and returns entries that say where both are. The others set texts on a RichText
 * component in a started world, which uses such entries to place emoticon sprites and link
 * buttons. Helpers bring drawn characters and placed objects into the same coordinates so that the
 * two can be compared.
 */
#include "ui/rich_text.h"
#include "base/text.h"
#include "engine/gui/button.h"
#include "engine/gui/image.h"
#include "texts_world.h"
#include "ui/frame_animation.h"
#include "ui/smilies_loader.h"

#include <chrono>
#include <set>

namespace kv::testing {
namespace {

// Writes entries as "(type id start end)", with the link's number added for type 1. "(0 12 1 3)"
// is emoticon 12, and "(1 [$3Sword] 0 7 3)" is link 3 with its whole source as the id.
std::string Entries(const SmiliesList& entries) {
    std::string out;
    for (auto& e : entries)
        out += fmt::format("({} {} {} {}{})", e->type, e->m_strId, e->m_iStartIndex, e->m_iEndIndex,
                           e->type == 1 ? " " + e->m_strLinkid : "");
    return out;
}

// What one emoticon code is replaced with, however many digits the code has.
const std::string kIdeographicSpaces = "\u3000\u3000";

/// Hostile texts are read in milliseconds; work that grows with the square of such a text takes far longer than this
/// on any machine, and a loaded one under a sanitizer stays far below it.
constexpr std::chrono::seconds kRunaway{10};

TEST(ChatMarkup, EmoticonsAndLinksBecomePlaceholdersWithEntries) {
    // The transparent comparator lets the set be searched with a string_view without building a
    // string.
    const std::set<std::string, std::less<>> keys = {"1", "7", "12"};
    const auto registered = [&keys](std::string_view key) { return keys.contains(key); };
    // Indices count characters of the shown text, not bytes. An emoticon's end is its start plus
    // the digits read, so "#007" ends at 3 although its placeholder has two characters. A link
    // starts one before its bracket, hence -1 at the beginning of a text, and ends at the closing
    // bracket. The longest registered key wins: "#123" is 12 followed by "3". Codes inside links
    // and tags stay as they are, and so does a number too large for 64 bits.
    const struct {
        std::string source, shown, entries;
    } cases[] = {
        {"a#12b", "a" + kIdeographicSpaces + "b", "(0 12 1 3)"},
        {"x[$3Sword]y", "x[Sword]y", "(1 [$3Sword] 0 7 3)"},
        {"#123", kIdeographicSpaces + "3", "(0 12 0 2)"},
        {"#007", kIdeographicSpaces, "(0 7 0 3)"},
        {"go#1234", "go" + kIdeographicSpaces + "34", "(0 12 2 4)"},
        {"<color=#11aa22>red</color>", "<color=#11aa22>red</color>", ""},
        {"#", "#", ""},
        {"#x", "#x", ""},
        {"[$0x]", "[$0x]", ""},
        {"[$x]", "[$x]", ""},
        {"[$3abc #12", "[abc #12", ""},
        {"[$2 see #12]", "[ see #12]", "(1 [$2 see #12] -1 9 2)"},
        {"你好#1世界[$1链接]", "你好" + kIdeographicSpaces + "世界[链接]", "(0 1 2 3)(1 [$1链接] 5 9 1)"},
        {"#99999999999999999999", "#99999999999999999999", ""},
        {"#0000000000000000000012", kIdeographicSpaces, "(0 12 0 22)"},
        {"\xff#1\xfe", "\xEF\xBF\xBD" + kIdeographicSpaces + "\xEF\xBF\xBD", "(0 1 1 2)"},
        {"[$", "[$", ""},
        {"[$9", "[", ""},
        {"[$9]", "[]", "(1 [$9] -1 1 9)"},
    };
    for (auto& c : cases) {
        SmiliesList entries;
        EXPECT_EQ(ParseRichText(c.source, entries, registered), c.shown) << c.source;
        EXPECT_EQ(Entries(entries), c.entries) << c.source;
    }
}

TEST(ChatMarkup, HostileTextParsesInLinearTime) {
    // One key is enough: the long run of zeros that ends in 5 is a valid code, while the repeated
    // codes ending in 9 match nothing.
    const auto registered = [](std::string_view key) { return key == "5"; };
    const std::string inputs[] = {
        std::string(200000, '#'),
        "#" + std::string(200000, '0') + "5",
        [] {
            std::string s;
            for (int i = 0; i < 20000; ++i) s += "#0000000009";
            return s;
        }(),
        std::string(100000, '[') + "$1" + std::string(100000, 'x'),
        [] {
            std::string s;
            // None of these 100,000 links is closed. A search for the closing bracket from each of
            // them to the end would pass over some 15 billion characters.
            for (int i = 0; i < 50000; ++i) s += "[$1[$2";
            return s;
        }(),
        std::string(200000, '\x80'),
    };
    for (auto& input : inputs) {
        SmiliesList entries;
        // A steady clock is not affected when the system time is changed during the test.
        const auto start = std::chrono::steady_clock::now();
        const std::string shown = ParseRichText(input, entries, registered);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kRunaway) << input.substr(0, 12);
        // Holds even for the input made of bytes that are no valid UTF-8: what is shown has to be
        // valid.
        EXPECT_TRUE(kv::text::IsValidUtf8(shown));
    }
}

class RichTexts : public TextsWorld {
protected:
    RichTexts() {
        StartWorld();
        // The table covers the special cases: key 1 is given twice, key 2 has two sprites and so
        // animates, and key 3 names no bundle. `LinkTextClick` stands in for the click handler and
        // answers with the object's name and the link's number.
        Script(R"lua(
            Util.LoadSmilitesData({"ui/emoji/faces", {
                {key = 1, sprite = "smile", ab = "ui/emoji/faces"},
                {key = 2, sprite = "smile|frown", ab = "ui/emoji/faces"},
                {key = 1, sprite = "frown", ab = "ui/emoji/faces"},
                {key = 3, sprite = "smile"}}})
            CtrlManager = {LinkTextClick = function(go, link) answer(go.name .. " " .. link) end}
        )lua");
        RunFrames(2);  // the chat templates arrive
        auto& line = engine::SceneObject::Create<engine::RectTransform>(
            "chat", Find("UI_Root/LowRoot") ? &Find("UI_Root/LowRoot")->transform() : nullptr);
        dynamic_cast<engine::RectTransform&>(line.transform()).SetSizeDelta({300, 200});
        text = &line.AddComponent<RichText>();
        text->SetFontSize(20);
    }
    // Objects released by an earlier text remain as inactive children, so just the active ones
    // belong to the current text.
    std::vector<std::string> ActiveChildren() {
        std::vector<std::string> names;
        for (auto* child : text->transform().children())
            if (child->sceneObject().activeSelf()) names.push_back(child->sceneObject().name());
        return names;
    }
    RichText* text = nullptr;
};

/// Where the text draws the character at index, from the rect's pivot, as the element's mesh lays it out.
engine::Vector2 DrawnAt(RichText& text, size_t index) {
    auto& rect = *text.rectTransform();
    auto& drawn = text.cachedTextGenerator();
    // Lays the text out again for the rect's present size, so the result follows a resize at once.
    drawn.Populate(text.text(), text.GetGenerationSettings(rect.rect().size()));
    // The generator works in pixels; dividing gives the units that rects are measured in. An index
    // past the last character throws.
    return drawn.characters().at(index).cursorPos / text.pixelsPerUnit();
}

/// Where an object placed over a text has its top left corner, from the text rect's pivot.
engine::Vector2 PlacedAt(RichText& text, engine::SceneObject& object) {
    auto& rect = *text.rectTransform();
    auto& placed = dynamic_cast<engine::RectTransform&>(object.transform());
    // An anchored position counts from the anchor, so the way from the pivot to the anchor is
    // added. With the anchor in the middle, the pivot at the upper left and a size of 300 x 200,
    // that is (150, -100). This holds for objects whose anchors coincide and whose own pivot is
    // the upper left corner.
    return placed.anchoredPosition() + (placed.anchorMin() - rect.pivot()) * rect.rect().size();
}

TEST_F(RichTexts, EmoticonsSitOverTheirPlaceholdersWhereverTheTextsPivotIs) {
    auto& rect = *text->rectTransform();
    for (const engine::Vector2 pivot : {engine::Vector2(0.5f), engine::Vector2(0, 0), engine::Vector2(0, 1)}) {
        rect.SetPivot(pivot);
        text->SetText("聊天#1和#2");
        RunFrames(1);
        auto& face = text->transform().GetChild(0)->sceneObject();
        // Character 2 is the start of the first placeholder, after the two characters before it.
        const auto drawn = DrawnAt(*text, 2), placed = PlacedAt(*text, face);
        EXPECT_NEAR(placed.x, drawn.x + 4, 0.01) << "a static emoticon sits 4 units further right";
        EXPECT_NEAR(placed.y, drawn.y + 4.5f, 0.01) << "and 4.5 higher, with the pivot at " << pivot.y;
        // Placing again leaves out the 4.5 that the first placement added to the height, so the
        // expected y is the character's own.
        text->resetSmiliesDataPosition();
        EXPECT_NEAR(PlacedAt(*text, face).y, drawn.y, 0.01) << "placed again after a layout change";
        // Growing by 60 moves the text's top against the pivot, by 30 when the pivot is in the
        // middle, so a position kept from before would be wrong.
        rect.SetSizeDelta({300, 260});
        text->resetSmiliesDataPosition();
        EXPECT_NEAR(PlacedAt(*text, face).y, DrawnAt(*text, 2).y, 0.01) << "and after growing taller";
        // Restores the size and releases the faces, so the next pivot starts under the same
        // conditions.
        rect.SetSizeDelta({300, 200});
        text->SetText("");
    }
    text->SetText("聊天#1和#2");
    RunFrames(1);
    EXPECT_EQ(ActiveChildren(), (std::vector<std::string>{"face_1", "face_2"}));
    EXPECT_FALSE(SmiliesLoader::Instance().isSmilies("3")) << "an entry without a bundle is skipped";
    auto& still = dynamic_cast<engine::RectTransform&>(text->transform().GetChild(0)->sceneObject().transform());
    EXPECT_EQ(still.sizeDelta().x, 30);
    EXPECT_NEAR(still.sizeDelta().y, 15, 0.01) << "the width is kept and the sprite's proportions followed";
    // The loop above also showed the animated emoticon, once for each pivot. A count of 1 means
    // that nothing of those rounds is still registered.
    EXPECT_EQ(FrameAnimation::Shared().count(), 1u) << "the emoticon of two sprites animates";

    text->SetText("plain");
    EXPECT_TRUE(ActiveChildren().empty()) << "a new text releases the old objects";
    // No frame runs before the check: the face is active as soon as the text is set.
    text->SetText("聊天#1");
    EXPECT_EQ(ActiveChildren(), (std::vector<std::string>{"face_1"}));
    EXPECT_EQ(text->transform().childCount(), 2u) << "released objects are reused";
}

TEST_F(RichTexts, AWrappedLinkGetsAButtonPerLineAndClicksReachTheScripts) {
    text->SetText("看看这个很长的链接[$4一把非常非常锋利而且闪闪发光的宝剑和一面盾牌]吧");
    RunFrames(1);
    std::vector<std::string> names = ActiveChildren();
    ASSERT_GE(names.size(), 2u);
    // A button is named after the link's complete source text and numbered from 1, one for each
    // line the link covers.
    const std::string token = "link_[$4一把非常非常锋利而且闪闪发光的宝剑和一面盾牌]";
    EXPECT_EQ(names[0], token + "_1");
    EXPECT_EQ(names[1], token + "_2");
    // The first button covers the link's first characters on screen: a pointer there hits it.
    auto& first = dynamic_cast<engine::RectTransform&>(text->transform().GetChild(0)->sceneObject().transform());
    const auto corners = first.GetWorldCorners();
    const auto& chars = text->cachedTextGeneratorForLayout().characters();
    // Nine characters and the bracket come first, so character 10 is the first one of the link's
    // own text.
    const auto linkStart = text->transform().TransformPoint(engine::Vector3(chars[10].cursorPos, 0));
    EXPECT_GE(linkStart.x + 1, corners[0].x);
    EXPECT_LE(linkStart.x, corners[2].x);
    const engine::Vector2 inside{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    EXPECT_TRUE(first.sceneObject().GetComponent<engine::Image>()->Raycast(inside));
    // Clicks the button of the second line; it must report the same link as the first would. The
    // answer joins the text object's name with the number after the `$`.
    text->transform().GetChild(1)->sceneObject().GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_EQ(Answers(), "chat 4");

    text->SetText("");
    EXPECT_EQ(SmiliesLoader::Instance().linkBindingCount(), 0u) << "every button of a wrapped link lets go";
    // The entry starts one character before the bracket, and here there is none, which gives -1.
    text->SetText("[$5短]");
    EXPECT_EQ(Entries(text->smiliesData()), "(1 [$5短] -1 2 5)") << "a link that opens the text gets no button";
}

TEST_F(RichTexts, EveryLineOfALongLinkHasItsButtonOnIt) {
    const std::string words =
        "一把非常非常锋利而且闪闪发光的宝剑和一面盾牌还有一顶沉重的头盔以及一双能够在夜里看清道路的眼睛";
    // A character takes three bytes here, so 30 bytes are ten whole characters; a cut at another
    // number could split one. The character before the link is needed, because a link at the very
    // start gets no button.
    text->SetText("看[$4" + words + words.substr(0, 30) + "]");
    RunFrames(1);
    // The heights of the link's lines, top first, as the text draws its characters.
    std::vector<float> lines;
    const auto& link = *text->smiliesData().front();
    // Runs from the opening bracket, one after the entry's start, up to the character before the
    // closing one.
    for (int index = link.m_iStartIndex + 1; index < link.m_iEndIndex; ++index) {
        const float y = DrawnAt(*text, static_cast<size_t>(index)).y;
        // A drop of more than one unit counts as a new line, so small differences within a line
        // add nothing.
        if (lines.empty() || y < lines.back() - 1) lines.push_back(y);
    }
    ASSERT_GE(lines.size(), 4u) << "the link wraps onto four lines or more";
    const auto buttons = ActiveChildren();
    // A link gets at most five buttons, however many lines it covers.
    ASSERT_EQ(buttons.size(), std::min<size_t>(lines.size(), 5));
    for (size_t k = 0; k < buttons.size(); ++k) {
        auto& button = *text->transform().Find(buttons[k]);
        EXPECT_NEAR(PlacedAt(*text, button.sceneObject()).y, lines[k], 1) << buttons[k];
    }
}

TEST_F(RichTexts, ScriptsSeeTheDisplayedTextAndItsEntries) {
    // The escapes are the UTF-8 bytes of two ideographic spaces: reading the text back gives the
    // displayed form, not the source. Scripts see the entries as a list that starts at 1, and
    // setting nil empties the text.
    Script(R"lua(
        local go = Engine.SceneObject.Find("UI_Root/LowRoot/chat")
        local rich = go:GetComponent("RichText")
        rich.text = "hi#1"
        answer(rich.text == "hi\227\128\128\227\128\128")
        answer(#rich.smiliesData .. " " .. rich.smiliesData[1].m_strId)
        rich:resetSmiliesDataPosition()
        rich.text = nil
        answer("[" .. rich.text .. "]")
    )lua");
    EXPECT_EQ(Answers(), "true,1 1,[]");
}

}  // namespace
}  // namespace kv::testing

namespace kv::testing {
namespace {

TEST_F(RichTexts, HostileChatLinesLayOutWithoutCrashingOrStalling) {
    // Broken and extreme input for the whole component: codes and links that never end, incomplete
    // characters, one word of 3000 letters in a link, and a colour value that is also an emoticon
    // key. The last text starts with a zero byte, so its length is given explicitly; otherwise it
    // would be read as empty.
    const std::string inputs[] = {
        std::string(3000, '#'),
        "#" + std::string(3000, '1'),
        [] {
            std::string s;
            for (int i = 0; i < 600; ++i) s += "#2[$1#1";
            return s;
        }(),
        std::string(3000, '\xe4'),
        "[$1" + std::string(3000, 'w') + "]",
        "<color=#1>#1</color><size=9999999999>[$9]</size>",
        std::string("\0#1\0", 4),
    };
    for (auto& input : inputs) {
        const auto start = std::chrono::steady_clock::now();
        text->SetText(input);
        RunFrames(1);
        // Placing the objects again is included in the measured time, since it goes through the
        // entries once more.
        text->resetSmiliesDataPosition();
        EXPECT_LT(std::chrono::steady_clock::now() - start, kRunaway) << input.substr(0, 12);
        EXPECT_TRUE(kv::text::IsValidUtf8(text->text()));
    }
}

}  // namespace
}  // namespace kv::testing
