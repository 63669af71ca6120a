/*
 * Keeps a picture as float RGBA pixels, draws into it and encodes it as PNG, with distance and
 * noise functions to draw from. Coverage turns a distance into the share of a pixel that Blend
 * expects, while FillRect overwrites pixels, alpha included.
 */
#include "image.h"

#include <stb_image_write.h>

#include <glm/geometric.hpp>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace kv::sample {

Image::Image(int width, int height, glm::vec4 fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill) {}

void Image::Blend(int x, int y, glm::vec4 colour, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    const float a = glm::clamp(colour.a * coverage, 0.0f, 1.0f);
    glm::vec4& under = at(x, y);
    const float outAlpha = a + under.a * (1 - a);
    // Both layers clear: there is no colour to work out, and the division below would be by zero.
    if (outAlpha <= 0) return;
    // Colours are stored unmultiplied, so each is weighted by its alpha and the sum divided back:
    // half-clear white over an empty pixel stays white, at alpha 0.5.
    const glm::vec3 rgb = (glm::vec3(colour) * a + glm::vec3(under) * under.a * (1 - a)) / outAlpha;
    under = {rgb, outAlpha};
}

void Image::FillRect(int x0, int y0, int x1, int y1, glm::vec4 colour) {
    for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, m_width); ++x) at(x, y) = colour;
}

std::string Image::Png() const {
    std::vector<uint8_t> bytes(m_pixels.size() * 4);
    // Clamping comes first, so that 1.2 gives 255 and does not wrap round in a byte.
    for (size_t i = 0; i < m_pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            bytes[i * 4 + c] = static_cast<uint8_t>(std::lround(glm::clamp(m_pixels[i][c], 0.0f, 1.0f) * 255));
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    stbi_write_png_to_func(append, &png, m_width, m_height, 4, bytes.data(), m_width * 4);
    return png;
}

float CircleDistance(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
    // The box is shrunk by the radius and the result grown back by it, which rounds the corners.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A pixel centred on the edge is half covered; half a pixel further in or out it is full or empty.
float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }

namespace {

float Lattice(int x, int y, int period, uint32_t seed) {
    // C++ remainders keep the sign, hence the second step: with period 8, -1 becomes 7.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

}  // namespace

float TiledNoise(float x, float y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float tx = glm::smoothstep(0.0f, 1.0f, x - x0), ty = glm::smoothstep(0.0f, 1.0f, y - y0);
    // Lattice wraps x0 + 1 back to column 0 at the period, which closes the seam.
    const float top = glm::mix(Lattice(x0, y0, period, seed), Lattice(x0 + 1, y0, period, seed), tx);
    const float bottom = glm::mix(Lattice(x0, y0 + 1, period, seed), Lattice(x0 + 1, y0 + 1, period, seed), tx);
    return glm::mix(top, bottom, ty);
}

}  // namespace kv::sample
