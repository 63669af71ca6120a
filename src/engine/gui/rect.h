#pragma once

#include "engine/core/math.h"

namespace kv::engine {

/// An axis-aligned rectangle: the corner with the smallest coordinates and the size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    /// Edges included.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    bool Overlaps(const Rect& other) const {
        return other.xMax() > x && other.x < xMax() && other.yMax() > y && other.y < yMax();
    }
    Rect Intersect(const Rect& other) const {
        const float x0 = glm::max(x, other.x), y0 = glm::max(y, other.y);
        const float x1 = glm::min(xMax(), other.xMax()), y1 = glm::min(yMax(), other.yMax());
        return MinMax(x0, y0, glm::max(x0, x1), glm::max(y0, y1));
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Where screen pixels lie in the world for a canvas: the world point of the screen's lower left corner and the
/// world vectors of one pixel to the right and one pixel up. Screen-space canvases without a camera lie in the
/// pixels themselves.
struct ScreenPlane {
    Vector3 origin{0};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 WorldPoint(Vector2 screen) const { return origin + right * screen.x + up * screen.y; }
};

}  // namespace kv::engine
