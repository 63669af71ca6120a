#pragma once

#include "image.h"

#include <glm/glm.hpp>

#include <functional>

namespace kv::sample {

/// A shape for the interface pictures: the signed distance from a pixel's centre, in pixels (negative inside).
using Shape = std::function<float(glm::vec2)>;
/// A colour that may vary over a picture.
using Paint2D = std::function<glm::vec4(glm::vec2)>;

/// Covers every pixel of a picture that the shape covers, blended by how much of the pixel it covers.
void Paint(Image& image, const Shape& shape, const Paint2D& colour);
void Paint(Image& image, const Shape& shape, glm::vec4 colour);

Shape Circle(glm::vec2 centre, float radius);
Shape Ring(glm::vec2 centre, float radius, float thickness);
Shape RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius);
/// A thick line from a to b with round ends.
Shape Stroke(glm::vec2 a, glm::vec2 b, float thickness);
/// The shape with the hole taken out of it.
Shape Cut(Shape shape, Shape hole);

/// A vertical blend from `top` to `bottom` across a picture of the given height.
Paint2D Gradient(glm::vec4 top, glm::vec4 bottom, float height);

}  // namespace kv::sample
