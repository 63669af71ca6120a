#pragma once

#include "engine/core/math.h"

#include <array>

namespace kv::engine {

/// An axis-aligned box in world or local units.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const Vector3& point) const;
    bool IsFinite() const;
    /// The box around this one carried by a matrix.
    Bounds Transformed(const Matrix4& matrix) const;
};

/// A half line from an origin along a unit direction.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A part of the screen, a target or an image: x and y of its bottom-left corner, width and height, in pixels or
/// (a camera's viewport) in 0 to 1.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

/// The six planes of a camera's view volume, facing inwards; tells whether a box can be seen.
struct Frustum {
    std::array<Vector4, 6> planes{};

    /// The planes of a view-projection matrix with clip depth from -1 to 1.
    static Frustum FromMatrix(const Matrix4& viewProjection);
    /// False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& bounds) const;
};

bool IsFinite(const Vector3& value);
bool IsFinite(const Matrix4& value);

}  // namespace kv::engine
