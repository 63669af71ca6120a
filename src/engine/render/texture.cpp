/*
 * Keeps images in memory as four bytes a pixel with the bottom row first, converting to and from
 * encoded files and copying from render targets. Edits to the pixels do not raise the version by
 * themselves; Apply does, and Resize and LoadImage call it on their own. Render targets hold no
 * pixels here, just a size and a version, and the active one is kept by the render system.
 */
#include "engine/render/texture.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace kv::engine {
namespace {

// Rounding rather than truncating lets a byte read by GetPixel and written back keep its value;
// 0.5 becomes 128.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

std::shared_ptr<Texture2D> SolidTexture(const char* name, Color color) {
    auto texture = std::make_shared<Texture2D>(name, 1, 1);
    texture->SetPixel(0, 0, color);
    return texture;
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, TextureFormat format, bool mipmaps)
    : Texture(std::move(name)), m_format(format), m_mipmaps(mipmaps) {
    Resize(width, height);
}

// Discards the old contents: every pixel becomes opaque black, and negative sizes become 0.
void Texture2D::Resize(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    for (size_t i = 3; i < m_pixels.size(); i += 4) m_pixels[i] = 255;
    Apply();
}

std::shared_ptr<Texture2D> Texture2D::FromImage(std::string name, std::string_view bytes) {
    // Starts empty but already named, so that a decoding failure can name the image in the log.
    auto texture = std::make_shared<Texture2D>(std::move(name), 0, 0);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

bool Texture2D::LoadImage(std::string_view bytes) {
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // our rows run from the bottom up
    // The decoder takes its length as an int, so larger input counts as a failure instead of being
    // cut short.
    stbi_uc* decoded = bytes.size() > static_cast<size_t>(INT32_MAX)
                           ? nullptr
                           : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                   static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    // Nothing has been changed yet, so a failed load keeps the previous size and pixels.
    if (!decoded) {
        log::Error("image '{}' cannot be decoded: {}", name(), stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    m_width = width;
    m_height = height;
    // Four channels were requested above, so the buffer has four bytes a pixel whatever the file
    // held.
    m_pixels.assign(decoded, decoded + static_cast<size_t>(width) * height * 4);
    stbi_image_free(decoded);
    Apply();
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (m_width == 0 || m_height == 0) return {};
    // Reads outside the image give the nearest edge pixel, whereas SetPixel ignores writes outside
    // it.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    // RGB24 still takes four bytes a pixel in memory, with alpha held at 255.
    p[3] = m_format == TextureFormat::RGB24 ? 255 : ToByte(color.a);
}

// Leaves the version alone, so the caller must call Apply before the copied pixels are drawn.
void Texture2D::ReadPixels(const ScreenRect& source, int destX, int destY) {
    auto& system = RenderSystem::Get();
    auto image = system.ReadPixels(RenderTexture::active(), source);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int tx = destX + x, ty = destY + y;
            // With destX = -2 and a copy 4 wide, columns 0 and 1 are dropped and columns 2 and 3
            // land at 0 and 1.
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height) continue;
            const uint8_t* from = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            uint8_t* to = &m_pixels[(static_cast<size_t>(ty) * m_width + tx) * 4];
            std::copy(from, from + 4, to);
            if (m_format == TextureFormat::RGB24) to[3] = 255;
        }
}

std::string Texture2D::EncodeToPNG() const {
    std::string out;
    if (m_width == 0 || m_height == 0) return out;
    const int channels = m_format == TextureFormat::RGB24 ? 3 : 4;
    std::vector<uint8_t> rows(static_cast<size_t>(m_width) * m_height * channels);
    for (int y = 0; y < m_height; ++y)  // PNG rows run from the top down
        for (int x = 0; x < m_width; ++x)
            for (int c = 0; c < channels; ++c)
                rows[(static_cast<size_t>(m_height - 1 - y) * m_width + x) * channels + c] =
                    m_pixels[(static_cast<size_t>(y) * m_width + x) * 4 + c];
    // The writer takes a plain function pointer, so the lambda captures nothing and reaches the
    // string through context.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &out, m_width, m_height, channels, rows.data(), m_width * channels);
    return out;
}

// Made on the first call and then shared by every caller, so changing its pixels changes it for
// all of them.
const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const auto texture = SolidTexture("white", {1, 1, 1, 1});
    return texture;
}
const std::shared_ptr<Texture2D>& Texture2D::Black() {
    static const auto texture = SolidTexture("black", {0, 0, 0, 1});
    return texture;
}
const std::shared_ptr<Texture2D>& Texture2D::Gray() {
    static const auto texture = SolidTexture("gray", {0.5f, 0.5f, 0.5f, 1});
    return texture;
}

RenderTexture::RenderTexture(int width, int height, int depth, TextureFormat format)
    : Texture("RenderTexture"), format(format), m_depth(depth) {
    Resize(width, height);
    // Replaces the Repeat default, so sampling past one edge does not bring in the opposite one.
    wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::Resize(int width, int height) {
    // The smallest target is 1 by 1, unlike Texture2D, which may be empty.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    ++m_version;
}

// Null means either that no render system exists or that no target is active.
RenderTexture* RenderTexture::active() {
    auto* system = RenderSystem::Find();
    return system ? system->activeRenderTexture().get() : nullptr;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
    RenderSystem::Get().SetActiveRenderTexture(std::move(texture));
}

}  // namespace kv::engine
