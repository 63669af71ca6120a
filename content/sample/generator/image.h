#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kv::sample {

/// An RGBA picture drawn in floats (0 to 1) and encoded as PNG. Row 0 is the top row, as PNG stores it.
class Image {
public:
    Image(int width, int height, glm::vec4 fill = {0, 0, 0, 0});

    int width() const { return m_width; }
    int height() const { return m_height; }
    glm::vec4& at(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    glm::vec4 at(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    /// Lays a colour over a pixel by its alpha times coverage; pixels outside are ignored.
    void Blend(int x, int y, glm::vec4 colour, float coverage = 1);
    void FillRect(int x0, int y0, int x1, int y1, glm::vec4 colour);

    /// The PNG file of the picture.
    std::string Png() const;

private:
    int m_width, m_height;
    std::vector<glm::vec4> m_pixels;
};

/// Shapes measured as signed distance (negative inside), drawn with a one-pixel soft edge.
float CircleDistance(glm::vec2 p, glm::vec2 centre, float radius);
float RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius);
/// How much of a pixel a shape covers, from its distance.
float Coverage(float distance);

/// Smooth value noise in 0 to 1, repeating every `period` units, so that textures tile without seams.
float TiledNoise(float x, float y, int period, uint32_t seed);

}  // namespace kv::sample
