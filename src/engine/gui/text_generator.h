#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/gui/font.h"
#include "engine/gui/text_anchor.h"
#include "engine/gui/vertex_helper.h"

#include <string>
#include <vector>

namespace kv::engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// How a text is laid out: everything the generator reads.
struct TextGenerationSettings {
    FontPtr font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// The rectangle's size in interface units; 0 along an axis means unbounded.
    Vector2 generationExtents{0};
    Vector2 pivot{0.5f};
    Color color{1, 1, 1, 1};
    /// Interface units to pixels: glyphs are rendered at the font size times this, and all output is in pixels.
    float scaleFactor = 1;
};

/// One character of the laid-out text: the pen position at its left edge and its line's top, and its advance.
struct UICharInfo {
    Vector2 cursorPos{0};
    float charWidth = 0;
};

/// One line: the index of its first character, its height and its top edge.
struct UILineInfo {
    int startCharIdx = 0;
    int height = 0;
    float topY = 0;
};

/// Lays a text out with a font: line breaks (at spaces, and between Chinese characters), alignment, colour and
/// style tags, and one quad per character of the string (tags and line breaks give empty quads), in pixels
/// relative to the rectangle's pivot. Characters are counted in code points.
class TextGenerator {
public:
    /// Lays the text out; false when there is no font. Results stay until the next call.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    /// The width the text needs on one line per paragraph, and the height it needs at the given width, in pixels.
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    /// Four vertices per character shown: lower left, upper left, upper right, lower right.
    const std::vector<UIVertex>& verts() const { return m_verts; }
    /// One entry per character of the text, and one for the end.
    const std::vector<UICharInfo>& characters() const { return m_characters; }
    const std::vector<UILineInfo>& lines() const { return m_lines; }
    int characterCount() const { return static_cast<int>(m_characters.size()); }
    /// Characters that were shown: fewer than the text's when lines were cut off.
    int characterCountVisible() const { return m_visibleCharacters; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    /// Width of the widest line and height of all lines, in pixels.
    Vector2 textSize() const { return m_textSize; }

private:
    std::vector<UIVertex> m_verts;
    std::vector<UICharInfo> m_characters;
    std::vector<UILineInfo> m_lines;
    int m_visibleCharacters = 0;
    Vector2 m_textSize{0};
};

/// Whether a line may break between these two characters without a space (Chinese and Japanese text, except
/// before closing and after opening punctuation).
bool CanBreakBetween(char32_t before, char32_t after);

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kFontStyleNames[] = {{0, "Normal"}, {1, "Bold"}, {2, "Italic"}, {3, "BoldAndItalic"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<FontStyle> = kFontStyleNames;

inline constexpr EnumName kHorizontalWrapModeNames[] = {{0, "Wrap"}, {1, "Overflow"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<HorizontalWrapMode> = kHorizontalWrapModeNames;

inline constexpr EnumName kVerticalWrapModeNames[] = {{0, "Truncate"}, {1, "Overflow"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<VerticalWrapMode> = kVerticalWrapModeNames;

}  // namespace kv::engine
