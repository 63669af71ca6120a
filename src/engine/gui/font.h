#pragma once

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/gui/rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv::engine {

/// The texture that a font's glyphs are drawn into as they are first needed: one byte of coverage per pixel.
/// `version` grows whenever pixels change, so the renderer knows when to upload again.
class GlyphAtlas final : public Asset {
public:
    GlyphAtlas(std::string name, int width, int height)
        : Asset(std::move(name)), m_width(width), m_height(height), m_pixels(static_cast<size_t>(width * height)) {}
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    uint64_t version() const { return m_version; }

private:
    friend class Font;
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
    uint64_t m_version = 0;
};

/// A TrueType font read with FreeType, at any pixel size. Glyphs are rendered once per size and style into the
/// font's atlas.
class Font final : public Asset {
public:
    /// One rendered glyph, in pixels: offset of the bitmap from the pen (x right, y up to its top edge), size,
    /// how far the pen moves, and where it lies in the atlas.
    struct Glyph {
        Vector2 bearing{0};
        Vector2 size{0};
        float advance = 0;
        Rect uv;  // texture coordinates; empty for blanks
    };

    /// Reads a font file (a collection's first face); raises kv::Error when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::string name, std::vector<uint8_t> bytes);
    ~Font() override;

    const Glyph& GetGlyph(char32_t codePoint, int pixelSize, bool bold);
    /// Height above the baseline and depth below it (negative), in pixels, at a pixel size.
    float Ascender(int pixelSize);
    float Descender(int pixelSize);
    /// The distance between baselines at a pixel size.
    float LineHeight(int pixelSize) { return Ascender(pixelSize) - Descender(pixelSize); }
    bool HasGlyph(char32_t codePoint) const;

    const std::shared_ptr<GlyphAtlas>& atlas() const { return m_atlas; }

private:
    struct Face;
    Font(std::string name, std::unique_ptr<Face> face);
    bool Place(int width, int height, int& x, int& y);
    void SetSize(int pixelSize);

    std::unique_ptr<Face> m_face;
    std::shared_ptr<GlyphAtlas> m_atlas;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    int m_currentSize = 0;
    int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
    bool m_reportedFull = false;
};

using FontPtr = std::shared_ptr<Font>;

/// The font every text uses when it names none; read once, on first use.
FontPtr DefaultFont();
/// The font file of the default font: WenQuanYi Micro Hei, which covers Chinese.
extern const char* const kDefaultFontPath;

}  // namespace kv::engine
