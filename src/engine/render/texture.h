#pragma once

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_resource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

enum class TextureFormat : uint8_t { RGBA32, RGB24, ARGB32 };
enum class FilterMode : uint8_t { Point, Bilinear };
enum class TextureWrapMode : uint8_t { Repeat, Clamp };

/// Something a material can sample: an image or a render target.
class Texture : public Asset {
public:
    using Asset::Asset;

    int width() const { return m_width; }
    int height() const { return m_height; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    GpuResource& gpu() const { return m_gpu; }

protected:
    int m_width = 0;
    int m_height = 0;
    mutable GpuResource m_gpu;
};

/// An image in memory, eight bits a channel, rows from the bottom up; drawn after Apply uploads the changes.
class Texture2D final : public Texture {
public:
    Texture2D(std::string name, int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipmaps = false);

    /// Decodes a PNG, JPEG, TGA or BMP; a damaged image logs one line naming it and gives null.
    static std::shared_ptr<Texture2D> FromImage(std::string name, std::string_view bytes);
    /// Replaces size and pixels with a decoded image; false, with one log line, when it cannot be decoded.
    bool LoadImage(std::string_view bytes);

    TextureFormat format() const { return m_format; }
    bool mipmaps() const { return m_mipmaps; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Resize(int width, int height);
    /// RGBA bytes, four a pixel, rows from the bottom up.
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    std::vector<uint8_t>& mutablePixels() { return m_pixels; }
    /// Uploads the pixel changes before the next draw.
    void Apply() { ++m_version; }
    uint64_t version() const { return m_version; }

    /// Copies pixels of the active render texture (or of the screen when none is active) into this image at
    /// (destX, destY); the frame is drawn first when it has not been. Parts outside either are skipped.
    void ReadPixels(const ScreenRect& source, int destX, int destY);
    /// The image as PNG bytes (without alpha for RGB24).
    std::string EncodeToPNG() const;

    /// One-pixel images that stand in for textures a material does not set.
    static const std::shared_ptr<Texture2D>& White();
    static const std::shared_ptr<Texture2D>& Black();
    static const std::shared_ptr<Texture2D>& Gray();

private:
    TextureFormat m_format;
    bool m_mipmaps;
    std::vector<uint8_t> m_pixels;
    uint64_t m_version = 1;
};

/// A target cameras draw into and materials sample afterwards; it has a depth buffer when depth is above 0.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24, TextureFormat format = TextureFormat::ARGB32);

    int depth() const { return m_depth; }
    TextureFormat format = TextureFormat::ARGB32;
    /// Changes the size; the contents are lost.
    void Resize(int width, int height);
    uint64_t version() const { return m_version; }

    /// The texture Texture2D::ReadPixels reads from; null reads the screen.
    static RenderTexture* active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
    int m_depth;
    uint64_t m_version = 1;
};

using TexturePtr = std::shared_ptr<Texture>;
using Texture2DPtr = std::shared_ptr<Texture2D>;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace kv::engine
