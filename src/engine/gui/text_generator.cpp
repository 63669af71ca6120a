/*
 * Lays out text as lines of positioned glyph quads, in pixels relative to the pivot and with y
 * pointing up. Populate runs the steps in order: Measure decodes the text, resolves rich text tags
 * and looks up advances; BreakLines splits the characters into ranges; then line metrics decide
 * how many lines are shown and where the first begins. The arrays of Measured run parallel to the
 * decoded code points, so one index serves styles, sizes, advances and the resulting characters.
 * The preferred size methods run the same path with limits lifted and read m_textSize, replacing
 * whatever the generator held.
 */
#include "engine/gui/text_generator.h"

#include "base/text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kv::engine {

namespace {

// 0x3000 is the ideographic space. It also lies within IsWide's first range, so CanBreakBetween
// tests for spaces separately.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, kana, symbols and punctuation, unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // vertical forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // further ideographs
}

// Punctuation that must not begin a line, and punctuation that must not end one.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kClosing[] =
        U"，。！？、；：”’）》」』】〕〉…—～,.!?;:)]}%·ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    // The array ends with the literal's terminating zero; stopping one short keeps a zero
    // character from matching.
    return std::find(std::begin(kClosing), std::end(kClosing) - 1, c) != std::end(kClosing) - 1;
}
bool NoBreakAfter(char32_t c) {
    static constexpr char32_t kOpening[] = U"“‘（《「『【〔〈([{$￥";
    return std::find(std::begin(kOpening), std::end(kOpening) - 1, c) != std::end(kOpening) - 1;
}

// Accepts a name in any ASCII case or # with 6 or 8 hex digits, optionally in matching quotes.
// Anything else gives nullopt, and ResolveStyles then leaves the tag visible as text.
std::optional<Color> ParseColor(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 255 so that six digits mean opaque: #ff8000 gives 255, 128, 0, 255, or
        // about 1, 0.5, 0, 1.
        uint32_t channels[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            uint32_t byte = 0;
            for (size_t k = 0; k < 2; ++k) {
                const char h = hex[i * 2 + k];
                const int digit = h >= '0' && h <= '9'   ? h - '0'
                                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                         : -1;
                if (digit < 0) return std::nullopt;
                byte = byte * 16 + static_cast<uint32_t>(digit);
            }
            channels[i] = byte;
        }
        return Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
    }
    static const struct {
        const char* name;
        Color color;
    } kNamed[] = {{"black", {0, 0, 0, 1}},
                  {"blue", {0, 0, 1, 1}},
                  {"brown", {0.65f, 0.16f, 0.16f, 1}},
                  {"cyan", {0, 1, 1, 1}},
                  {"darkblue", {0, 0, 0.63f, 1}},
                  {"green", {0, 0.5f, 0, 1}},
                  {"grey", {0.5f, 0.5f, 0.5f, 1}},
                  {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
                  {"lime", {0, 1, 0, 1}},
                  {"magenta", {1, 0, 1, 1}},
                  {"maroon", {0.5f, 0, 0, 1}},
                  {"navy", {0, 0, 0.5f, 1}},
                  {"olive", {0.5f, 0.5f, 0, 1}},
                  {"orange", {1, 0.65f, 0, 1}},
                  {"purple", {0.5f, 0, 0.5f, 1}},
                  {"red", {1, 0, 0, 1}},
                  {"silver", {0.75f, 0.75f, 0.75f, 1}},
                  {"teal", {0, 0.5f, 0.5f, 1}},
                  {"white", {1, 1, 1, 1}},
                  {"yellow", {1, 0.92f, 0.016f, 1}}};
    const std::string lower = text::ToLowerAscii(value);
    for (auto& named : kNamed)
        if (lower == named.name) return named.color;
    return std::nullopt;
}

struct CharStyle {
    float size = 14;  // interface units
    bool bold = false;
    bool italic = false;
    Color color;
    bool hidden = false;  // part of a tag
};

// Marks the characters of recognised tags as hidden and gives every other character its style.
std::vector<CharStyle> ResolveStyles(const std::u32string& cps, const TextGenerationSettings& settings) {
    CharStyle base;
    base.size = static_cast<float>(settings.fontSize);
    base.bold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    base.italic = settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
    base.color = settings.color;
    std::vector<CharStyle> styles(cps.size(), base);
    if (!settings.richText) return styles;

    std::vector<int> boldStack, italicStack, materialStack;
    std::vector<float> sizeStack;
    std::vector<Color> colorStack;
    CharStyle current = base;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == U'<') {
            const size_t close = cps.find(U'>', i + 1);
            // A < with no > after it is ordinary text.
            if (close != std::u32string::npos) {
                const std::string tag = text::EncodeUtf8(cps.substr(i + 1, close - i - 1));
                const std::string_view body(tag);
                const auto value =
                    body.find('=') == std::string_view::npos ? std::string_view() : body.substr(body.find('=') + 1);
                const auto name = body.substr(0, body.find('='));
                bool known = true;
                if (body == "b") {
                    // For bold, italic and material only the depth of the stack matters; the
                    // pushed 1 is a placeholder.
                    boldStack.push_back(1);
                } else if (body == "/b" && !boldStack.empty()) {
                    // A closing tag counts only while one of its kind is open; a stray one falls
                    // through to unknown and is shown.
                    boldStack.pop_back();
                } else if (body == "i") {
                    italicStack.push_back(1);
                } else if (body == "/i" && !italicStack.empty()) {
                    italicStack.pop_back();
                } else if (name == "size" && text::ParseNumber(value) && *text::ParseNumber(value) > 0) {
                    sizeStack.push_back(static_cast<float>(*text::ParseNumber(value)));
                } else if (body == "/size" && !sizeStack.empty()) {
                    sizeStack.pop_back();
                } else if (name == "color" && ParseColor(value)) {
                    colorStack.push_back(*ParseColor(value));
                } else if (body == "/color" && !colorStack.empty()) {
                    colorStack.pop_back();
                } else if (name == "material" && !value.empty()) {
                    // Material tags are hidden and paired but change no style.
                    materialStack.push_back(1);
                } else if (body == "/material" && !materialStack.empty()) {
                    materialStack.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    for (size_t k = i; k <= close; ++k) styles[k].hidden = true;
                    current.bold = base.bold || !boldStack.empty();
                    current.italic = base.italic || !italicStack.empty();
                    // The innermost size wins and closing it restores the one outside: in
                    // <size=20>a<size=30>b</size>c the sizes are 20, 30 and 20.
                    current.size = sizeStack.empty() ? base.size : sizeStack.back();
                    if (colorStack.empty()) {
                        current.color = base.color;
                    } else {
                        current.color = colorStack.back();
                        // The tag's alpha is scaled by the element's own, so fading the whole text
                        // fades tagged parts too.
                        current.color.a *= base.color.a;
                    }
                    i = close;
                    continue;
                }
            }
        }
        // Also reached by the < of an unknown tag. Only that character is consumed, so a real tag
        // further inside, as in <x<b>, is still found.
        styles[i] = current;
    }
    return styles;
}

struct Measured {
    std::u32string cps;
    std::vector<CharStyle> styles;
    std::vector<int> pixelSizes;
    std::vector<float> advances;
};

// Needs a font in the settings; Populate checks for it first.
Measured Measure(std::string_view text, const TextGenerationSettings& settings) {
    Measured m;
    m.cps = kv::text::DecodeUtf8(text);
    m.styles = ResolveStyles(m.cps, settings);
    m.pixelSizes.resize(m.cps.size());
    m.advances.resize(m.cps.size());
    for (size_t i = 0; i < m.cps.size(); ++i) {
        // Rounds to whole pixels and never below 1: size 14 at scale 1.5 gives 21.
        const int px = std::max(1, static_cast<int>(std::lround(m.styles[i].size * settings.scaleFactor)));
        m.pixelSizes[i] = px;
        const char32_t c = m.cps[i];
        // Tags and line ends keep their zero advance from resize, so they take no room but still
        // hold their index.
        if (m.styles[i].hidden || c == U'\n' || c == U'\r') continue;
        if (c == U'\t') {
            // A tab is four spaces wide wherever it stands; there are no tab stops.
            m.advances[i] = settings.font->GetGlyph(U' ', px, false).advance * 4;
            continue;
        }
        m.advances[i] = settings.font->GetGlyph(c, px, m.styles[i].bold).advance;
    }
    return m;
}

struct Line {
    size_t start, end;  // end exclusive
};

// Returns ranges that follow each other without gaps and cover every character. A newline belongs
// to the line it ends, so text ending in one gets an empty last line, and empty text gets one
// empty line.
std::vector<Line> BreakLines(const Measured& m, float maxWidth) {
    std::vector<Line> lines;
    size_t lineStart = 0, lastBreak = 0;
    float x = 0;
    char32_t previous = 0;
    auto widthFrom = [&](size_t from, size_t to) {
        float width = 0;
        for (size_t k = from; k < to; ++k) width += m.advances[k];
        return width;
    };
    for (size_t i = 0; i < m.cps.size(); ++i) {
        // Skipping tags leaves previous untouched, so a tag in the middle of a word does not
        // create a place to break.
        if (m.styles[i].hidden) continue;
        const char32_t c = m.cps[i];
        if (c == U'\n') {
            lines.push_back({lineStart, i + 1});
            lineStart = lastBreak = i + 1;
            x = 0;
            previous = 0;
            continue;
        }
        // A break is allowed after a whole run of spaces, which stays on the line before, or where
        // CanBreakBetween permits it.
        if (previous && (IsSpace(previous) ? !IsSpace(c) : CanBreakBetween(previous, c))) lastBreak = i;
        const float advance = m.advances[i];
        // With a width of 50 and advances of 10, "abc defgh" overflows at e: the line ends after
        // the space, d is carried over and x restarts at 10. Spaces never wrap and may hang past
        // the edge. Requiring x > 0 puts at least one character on a line, however narrow, and so
        // ends the loop.
        while (!IsSpace(c) && x > 0 && x + advance > maxWidth) {
            // With no break point on this line the word is cut before the current character. The
            // loop may come here a second time when the carried part is itself too wide.
            const size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            lines.push_back({lineStart, breakAt});
            lineStart = lastBreak = breakAt;
            x = widthFrom(breakAt, i);
        }
        x += advance;
        previous = c;
    }
    lines.push_back({lineStart, m.cps.size()});
    return lines;
}

}  // namespace

// Handles text written without spaces: at least one side must be wide. Two narrow characters, as
// within a Latin word, give false, and BreakLines deals with spaces itself.
bool CanBreakBetween(char32_t before, char32_t after) {
    if (!IsWide(before) && !IsWide(after)) return false;
    if (IsSpace(after)) return false;
    return !NoBreakBefore(after) && !NoBreakAfter(before);
}

bool TextGenerator::Populate(std::string_view source, const TextGenerationSettings& settings) {
    // Results are cleared before the font check, so a failed call leaves nothing from the previous
    // text.
    m_verts.clear();
    m_characters.clear();
    m_lines.clear();
    m_visibleCharacters = 0;
    m_textSize = Vector2(0);
    if (!settings.font) return false;
    Font& font = *settings.font;
    const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1;
    const Measured m = Measure(source, settings);
    const Vector2 extents = settings.generationExtents * scale;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && extents.x > 0;
    // The small slack keeps rounding from wrapping text in a rectangle of exactly its preferred
    // width; 1e30 stands for no limit.
    const std::vector<Line> lines = BreakLines(m, wrap ? extents.x + 0.01f : 1e30f);

    // Line metrics: the tallest character sets the line's height.
    struct LineMetrics {
        float width, height, ascender;
    };
    std::vector<LineMetrics> metrics;
    const int basePx = std::max(1, static_cast<int>(std::lround(static_cast<float>(settings.fontSize) * scale)));
    float totalHeight = 0, shownHeight = 0;
    size_t shownLines = 0;
    for (const Line& line : lines) {
        int px = 0;
        float width = 0, trailing = 0;
        for (size_t i = line.start; i < line.end; ++i) {
            if (m.styles[i].hidden || m.cps[i] == U'\n') continue;
            px = std::max(px, m.pixelSizes[i]);
            width += m.advances[i];
            // Sums the spaces since the last other character, to be left out of the line's width.
            // With advances of 10, "ab" and two spaces is 40 wide with 20 trailing, so it aligns
            // as 20.
            trailing = IsSpace(m.cps[i]) ? trailing + m.advances[i] : 0;
        }
        // A line with nothing visible, such as a blank one, takes its height from the base font
        // size.
        if (px == 0) px = basePx;
        const float height = std::round(font.LineHeight(px) * settings.lineSpacing);
        metrics.push_back({width - trailing, height, font.Ascender(px)});
        m_textSize.x = std::max(m_textSize.x, width - trailing);
        totalHeight += height;
        const bool fits = settings.verticalOverflow == VerticalWrapMode::Overflow || extents.y <= 0 ||
                          totalHeight <= extents.y + 0.5f;
        // Shown lines form an unbroken run from the first, so nothing after a line that does not
        // fit is drawn. With 20 pixel lines in a height of 50 the totals are 20, 40 and 60: two
        // lines are shown, while m_textSize.y still becomes 60.
        if (fits && shownLines == metrics.size() - 1) {
            ++shownLines;
            shownHeight = totalHeight;
        }
    }
    m_textSize.y = totalHeight;

    // Places the pivot at the origin: a pivot of 0.5 in a width of 200 puts the left edge at -100.
    const Vector2 rectMin = -settings.pivot * extents;
    const float alignX = AnchorFractionX(settings.textAnchor);
    const float alignY = AnchorFractionY(settings.textAnchor);
    // Aligns the block of shown lines only. With a height of 100, a centred pivot and 40 shown,
    // the top is 50 for upper, 20 for middle and -10 for lower, where the block ends at -50.
    float top = std::round(rectMin.y + extents.y * alignY + shownHeight * (1 - alignY));

    // One entry more than there are characters, for the position after the last one; it also keeps
    // back() valid for empty text.
    m_characters.resize(m.cps.size() + 1);
    Vector2 pen(rectMin.x, top);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const LineMetrics& lm = metrics[l];
        const float left = std::round(rectMin.x + (extents.x - lm.width) * alignX);
        const float baseline = top - std::round(lm.ascender);
        const bool shown = l < shownLines;
        m_lines.push_back({static_cast<int>(line.start), static_cast<int>(lm.height), top});
        pen = Vector2(left, top);
        for (size_t i = line.start; i < line.end; ++i) {
            m_characters[i] = {pen, m.advances[i]};
            // Characters of cut-off lines still get positions, but no vertices, and do not count
            // as visible.
            if (!shown) {
                pen.x += m.advances[i];
                continue;
            }
            const CharStyle& style = m.styles[i];
            const char32_t c = m.cps[i];
            const bool drawable = !style.hidden && c != U'\n' && c != U'\r' && c != U'\t' && !IsSpace(c);
            const Font::Glyph* glyph = drawable ? &font.GetGlyph(c, m.pixelSizes[i], style.bold) : nullptr;
            if (glyph && glyph->size.x > 0) {
                const float x0 = pen.x + glyph->bearing.x, y1 = baseline + glyph->bearing.y;
                const float x1 = x0 + glyph->size.x, y0 = y1 - glyph->size.y;
                // Italic is made by shearing: the top corners move right by a fifth of the glyph's
                // height, 4 pixels for a height of 20.
                const float slant = style.italic ? glyph->size.y * 0.2f : 0;
                const Rect& uv = glyph->uv;
                // The corners run clockwise from the lower left; Text::OnPopulateMesh passes them
                // on in this order.
                m_verts.push_back({{x0, y0, 0}, style.color, {uv.xMin(), uv.yMin()}});
                m_verts.push_back({{x0 + slant, y1, 0}, style.color, {uv.xMin(), uv.yMax()}});
                m_verts.push_back({{x1 + slant, y1, 0}, style.color, {uv.xMax(), uv.yMax()}});
                m_verts.push_back({{x1, y0, 0}, style.color, {uv.xMax(), uv.yMin()}});
            } else {
                // A collapsed quad keeps four vertices for each character of the shown lines, so
                // the vertices of character i start at 4 * i.
                for (int k = 0; k < 4; ++k) m_verts.push_back({{pen.x, baseline, 0}, style.color, {0, 0}});
            }
            pen.x += m.advances[i];
            // One past the last shown index, so tags and line ends are included in the count.
            m_visibleCharacters = static_cast<int>(i + 1);
        }
        top -= lm.height;
    }
    m_characters.back() = {pen, 0};
    return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings unbounded = settings;
    // Zero extents also turn off wrapping, leaving only newlines to end lines; the result is the
    // widest line, in pixels.
    unbounded.generationExtents = Vector2(0);
    unbounded.horizontalOverflow = HorizontalWrapMode::Overflow;
    Populate(text, unbounded);
    return m_textSize.x;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings open = settings;
    // The width is kept so that lines wrap as they will when drawn; only the height limit is
    // lifted.
    open.generationExtents.y = 0;
    open.verticalOverflow = VerticalWrapMode::Overflow;
    Populate(text, open);
    return m_textSize.y;
}

}  // namespace kv::engine
