/*
 * Draws simple shapes into an image. A Shape is a closure giving the signed distance at a point
 * and a Paint2D one giving the colour there; Paint samples both at every pixel's centre. The
 * closures hold copies of their parameters, so they outlive the call that made them and can be
 * nested, as Cut does.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace kv::sample {

void Paint(Image& image, const Shape& shape, const Paint2D& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            if (const float coverage = Coverage(shape(p)); coverage > 0) image.Blend(x, y, colour(p), coverage);
        }
}

void Paint(Image& image, const Shape& shape, glm::vec4 colour) {
    Paint(image, shape, [colour](glm::vec2) { return colour; });
}

Shape Circle(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return CircleDistance(p, centre, radius); };
}

Shape Ring(glm::vec2 centre, float radius, float thickness) {
    // The band lies half to each side of the circle: radius 10 and thickness 4 cover 8 to 12 from
    // the centre.
    return [=](glm::vec2 p) { return std::abs(CircleDistance(p, centre, radius)) - thickness * 0.5f; };
}

Shape RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius) {
    return [=](glm::vec2 p) { return RoundedBoxDistance(p, centre, halfSize, radius); };
}

Shape Stroke(glm::vec2 a, glm::vec2 b, float thickness) {
    return [=](glm::vec2 p) {
        const glm::vec2 ab = b - a;
        // Clamping to the segment is what rounds the ends.
        const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + t * ab)) - thickness * 0.5f;
    };
}

Shape Cut(Shape shape, Shape hole) {
    return [=](glm::vec2 p) { return std::max(shape(p), -hole(p)); };
}

Paint2D Gradient(glm::vec4 top, glm::vec4 bottom, float height) {
    return [=](glm::vec2 p) { return glm::mix(top, bottom, p.y / height); };
}

}  // namespace kv::sample
