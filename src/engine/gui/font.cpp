/*
 * Opens fonts with FreeType and draws their characters on demand into one atlas texture per font.
 * Load reads the file and passes its bytes to FromMemory, which opens the face and builds the
 * Font. GetGlyph answers from a cache; on a miss it renders the character, asks Place for room and
 * copies the coverage over. The face holds one current size at a time, so metrics and rendering
 * both go through SetSize first.
 */
#include "engine/gui/font.h"

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/core/engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace kv::engine {

const char* const kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

namespace {
constexpr int kAtlasSize = 2048;
}

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes;  // FreeType reads the face from here while it lives
    // The face must go before the library that made it; the bytes, being a member, are freed only
    // after this body has run.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::string bytes;
    try {
        bytes = files::Read(path);
    } catch (const std::exception& e) {
        throw Error("cannot read the font {}: {}", path, e.what());
    }
    return FromMemory(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::shared_ptr<Font> Font::FromMemory(std::string name, std::vector<uint8_t> bytes) {
    auto face = std::make_unique<Face>();
    // The bytes move to their final place before the face opens, because FreeType keeps the
    // pointer and makes no copy. If a later step throws, the unique_ptr releases what was opened.
    face->bytes = std::move(bytes);
    if (FT_Init_FreeType(&face->library) != 0) throw Error("FreeType does not start");
    if (FT_New_Memory_Face(face->library, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                           &face->face) != 0)
        throw Error("{} is not a font FreeType can read", name);
    return std::shared_ptr<Font>(new Font(std::move(name), std::move(face)));
}

Font::Font(std::string name, std::unique_ptr<Face> face)
    : Asset(name),
      m_face(std::move(face)),
      m_atlas(std::make_shared<GlyphAtlas>(name + " glyphs", kAtlasSize, kAtlasSize)) {
    // One white pixel at the corner, for quads that draw no glyph.
    m_atlas->m_pixels[0] = 255;
}

Font::~Font() = default;

void Font::SetSize(int pixelSize) {
    if (pixelSize == m_currentSize) return;
    FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(pixelSize));
    m_currentSize = pixelSize;
}

float Font::Ascender(int pixelSize) {
    SetSize(pixelSize);
    // FreeType gives metrics in 64ths of a pixel: 1216 means 19 pixels.
    return static_cast<float>(m_face->face->size->metrics.ascender) / 64.0f;
}

float Font::Descender(int pixelSize) {
    SetSize(pixelSize);
    return static_cast<float>(m_face->face->size->metrics.descender) / 64.0f;
}

bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(m_face->face, codePoint) != 0; }

// Packs glyphs in rows with one free pixel between them; starting at 1 leaves the white corner
// pixel alone. A first glyph of 10 by 12 lands at (1, 1) and the next starts at x 12; once the row
// is full, the next row starts at y 14.
bool Font::Place(int width, int height, int& x, int& y) {
    if (m_shelfX + width + 1 > kAtlasSize) {
        m_shelfX = 1;
        m_shelfY += m_shelfHeight + 1;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height + 1 > kAtlasSize) return false;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += width + 1;
    m_shelfHeight = std::max(m_shelfHeight, height);
    return true;
}

const Font::Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The clamp keeps the size and bold bits below bit 24, so keys cannot collide: code point 65
    // in bold at size 16 gives (65 << 24) | 33.
    const uint64_t key =
        (static_cast<uint64_t>(codePoint) << 24) | (static_cast<uint64_t>(pixelSize) << 1) | (bold ? 1 : 0);
    if (auto found = m_glyphs.find(key); found != m_glyphs.end()) return found->second;
    // The entry exists before rendering, so a character that fails stays an empty glyph and is not
    // tried again. References into an unordered_map survive later insertions.
    Glyph& glyph = m_glyphs[key];
    SetSize(pixelSize);
    FT_Face face = m_face->face;
    if (FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return glyph;
    // The strength is in 64ths of a pixel and at least half a pixel: size 16 gives 32, size 64
    // gives 128, which is two pixels.
    if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&face->glyph->outline, std::max<FT_Pos>(pixelSize * 2, 32));
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f + (bold ? std::round(pixelSize / 16.0f) : 0.0f);
    glyph.bearing = {static_cast<float>(face->glyph->bitmap_left), static_cast<float>(face->glyph->bitmap_top)};
    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    glyph.size = {static_cast<float>(width), static_cast<float>(height)};
    if (width == 0 || height == 0) return glyph;
    int x = 0, y = 0;
    if (!Place(width, height, x, y)) {
        if (!m_reportedFull) log::Warning("the glyph atlas of {} is full; further glyphs are not drawn", name());
        m_reportedFull = true;
        // The advance stays set, so the text that follows keeps its spacing.
        glyph.size = Vector2(0);
        return glyph;
    }
    // Atlas rows go up from the bottom, as texture coordinates do: the bitmap's top row lands highest.
    for (int row = 0; row < height; ++row) {
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        // With y 1 and height 12, bitmap row 0 goes to atlas row 12 and row 11 to atlas row 1.
        uint8_t* target = m_atlas->m_pixels.data() + static_cast<size_t>((y + height - 1 - row) * kAtlasSize + x);
        std::copy(source, source + width, target);
    }
    ++m_atlas->m_version;
    const float size = static_cast<float>(kAtlasSize);
    glyph.uv = {static_cast<float>(x) / size, static_cast<float>(y) / size, static_cast<float>(width) / size,
                static_cast<float>(height) / size};
    return glyph;
}

namespace {
struct DefaultFontHolder {
    FontPtr font;
    bool tried = false;
};
}  // namespace

FontPtr DefaultFont() {
    auto& holder = Engine::Current().Service<DefaultFontHolder>();
    if (!holder.tried) {
        // Set before loading, so a failure is logged once and later calls return null without
        // reading the file again.
        holder.tried = true;
        try {
            holder.font = Font::Load(kDefaultFontPath);
        } catch (const std::exception& e) {
            log::Error("texts without a font show nothing: {}", e.what());
        }
    }
    return holder.font;
}

}  // namespace kv::engine
