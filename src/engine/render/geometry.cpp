/*
 * Box, frustum and finiteness arithmetic for culling and cameras. Boxes are held as centre and
 * half size, so containment, transforming and plane tests all work on absolute extents, while
 * growing a box goes through its corners and back.
 */
#include "engine/render/geometry.h"

#include <cmath>

namespace kv::engine {

// A default box is a point at the origin, so growing one from it always takes in the origin.
void Bounds::Encapsulate(const Vector3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& point) const {
    auto d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::IsFinite() const { return engine::IsFinite(center) && engine::IsFinite(extents); }

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    // The extents of a box carried by a linear map are the absolute matrix applied to the extents.
    Vector3 newCenter = Vector3(matrix * Vector4(center, 1));
    glm::mat3 linear(matrix);
    Vector3 newExtents{0, 0, 0};
    for (int column = 0; column < 3; ++column) newExtents += glm::abs(linear[column]) * extents[column];
    return {newCenter, newExtents};
}

Frustum Frustum::FromMatrix(const Matrix4& m) {
    // glm indexes by column first, so a row is gathered across the four columns.
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum frustum;
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z; each side
    // becomes the sum or difference of two rows.
    frustum.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                      row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (auto& plane : frustum.planes) {
        float length = glm::length(Vector3(plane));
        if (length > 0) plane /= length;
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const auto& plane : planes) {
        Vector3 normal(plane);
        // How far the box extends along the normal: extents {1, 2, 3} against normal {0, 1, 0}
        // reach 2, so a centre up to 2 behind the plane still passes.
        float reach = glm::dot(glm::abs(normal), bounds.extents);
        if (glm::dot(normal, bounds.center) + plane.w + reach < 0) return false;
    }
    return true;
}

bool IsFinite(const Vector3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool IsFinite(const Matrix4& value) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(value[c][r])) return false;
    return true;
}

}  // namespace kv::engine
