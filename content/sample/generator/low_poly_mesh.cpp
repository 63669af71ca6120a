/*
 * Builds flat-shaded meshes for the sample's models from a few basic shapes. Each shape goes
 * through AddFace, which gives a face its own corners and one normal, and Append then copies a
 * finished shape into a larger mesh, moved, coloured and bound to a bone. The four per-corner
 * arrays grow together, so one index addresses the same corner in each. Winding carries meaning
 * throughout: the corner order decides both the normal and the visible side.
 */
#include "low_poly_mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

namespace kv::sample {

// Needs at least three corners, the first three not on one line, or the cross product is zero and
// the normal undefined. The fan suits convex polygons only.
void LowPolyMesh::AddFace(const std::vector<glm::vec3>& corners, glm::vec2 uv, uint16_t joint) {
    // Corners clockwise seen from outside in a left-handed space: (b - a) x (c - a) points outwards.
    const glm::vec3 normal = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    const auto base = static_cast<uint32_t>(positions.size());
    for (const glm::vec3& corner : corners) {
        positions.push_back(corner);
        normals.push_back(normal);
        uvs.push_back(uv);
        joints.push_back(joint);
    }
    // Four corners give the triangles (0, 1, 2) and (0, 2, 3), offset by the corners already in
    // the mesh.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

// The part's own texture points and joints are dropped in favour of uv and joint. The part must be
// another mesh than this one, since the loops read its sizes while this one grows.
void LowPolyMesh::Append(const LowPolyMesh& part, const glm::mat4& placement, glm::vec2 uv, uint16_t joint) {
    const auto base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling; a
    // placement that flattens an axis to zero has no inverse.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // A negative determinant means the placement mirrors the part, which turns clockwise corners
    // anticlockwise; swapping two indices of each triangle below turns them back.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
    for (size_t i = 0; i < part.positions.size(); ++i) {
        positions.push_back(glm::vec3(placement * glm::vec4(part.positions[i], 1)));
        normals.push_back(glm::normalize(normalMatrix * part.normals[i]));
        uvs.push_back(uv);
        joints.push_back(joint);
    }
    for (size_t i = 0; i < part.indices.size(); i += 3) {
        const uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        if (mirrored)
            indices.insert(indices.end(), {base + a, base + c, base + b});
        else
            indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

LowPolyMesh Box(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    auto corner = [&](float x, float y, float z) { return glm::vec3(x * h.x, y * h.y, z * h.z); };
    LowPolyMesh mesh;
    const glm::vec2 uv{0};
    mesh.AddFace({corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1)}, uv, 0);  // front
    mesh.AddFace({corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1)}, uv, 0);      // back
    mesh.AddFace({corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1)}, uv, 0);      // right
    mesh.AddFace({corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1)}, uv, 0);  // left
    mesh.AddFace({corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1)}, uv, 0);      // top
    mesh.AddFace({corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1)}, uv, 0);  // bottom
    return mesh;
}

namespace {

// Side 0 lies on +z and the angle grows towards +x; side == sides comes back to the start, up to
// rounding.
glm::vec3 RingPoint(int side, int sides, float radius, float y) {
    const float angle = glm::two_pi<float>() * static_cast<float>(side) / static_cast<float>(sides);
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

/// Pushes a point along its direction from the centre by a repeatable amount.
glm::vec3 Jitter(glm::vec3 point, uint32_t seed, int a, int b, float amount) {
    // Unsigned arithmetic wraps, so the same seed and indices give the same push on every run.
    uint32_t h = seed * 2654435761u ^ static_cast<uint32_t>(a) * 40503u ^ static_cast<uint32_t>(b) * 9973u;
    h = (h ^ (h >> 15)) * 2246822519u;
    const float unit = static_cast<float>((h >> 8) & 0xFFFF) / 65535.0f;
    // unit runs from 0 to 1, so an amount of 0.1 scales the point by 0.9 to 1.1.
    return point * (1 + amount * (unit - 0.5f) * 2);
}

}  // namespace

LowPolyMesh Prism(int sides, float radius, float height, float topRatio) {
    LowPolyMesh mesh;
    const glm::vec2 uv{0};
    const float top = radius * topRatio;
    std::vector<glm::vec3> topCap, bottomCap;
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 b0 = RingPoint(i, sides, radius, 0), b1 = RingPoint(i + 1, sides, radius, 0);
        const glm::vec3 t0 = RingPoint(i, sides, top, height), t1 = RingPoint(i + 1, sides, top, height);
        // With a top radius of 0, t0 and t1 coincide and a quad's first three corners would span
        // no area, so a cone gets triangles and no top cap.
        if (top > 0)
            mesh.AddFace({b1, t1, t0, b0}, uv, 0);
        else
            mesh.AddFace({b1, glm::vec3(0, height, 0), b0}, uv, 0);
        topCap.push_back(t0);
        // Inserting at the front reverses the ring, which makes the bottom cap face down while the
        // top cap faces up.
        bottomCap.insert(bottomCap.begin(), b0);
    }
    if (top > 0) mesh.AddFace(topCap, uv, 0);
    mesh.AddFace(bottomCap, uv, 0);
    return mesh;
}

// Rings run from the bottom pole to the top one. It takes at least two rings and three sides, as a
// single band would join pole to pole without area.
LowPolyMesh Ball(int sides, int rings, float radius, uint32_t seed, float jitter) {
    LowPolyMesh mesh;
    const glm::vec2 uv{0};
    auto point = [&](int ring, int side) {
        const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float y = -radius * std::cos(polar), r = radius * std::sin(polar);
        // Wrapping the side gives the last face the same corner and the same jitter as the first,
        // which closes the seam.
        const glm::vec3 p = RingPoint(side % sides, sides, r, y);
        // Poles stay unpushed because the jitter depends on the side, and each side would
        // otherwise move the shared tip elsewhere.
        const bool pole = ring == 0 || ring == rings;
        return pole || jitter == 0 ? p : Jitter(p, seed, ring, side % sides, jitter);
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int side = 0; side < sides; ++side) {
            const glm::vec3 a = point(ring, side), b = point(ring, side + 1);
            const glm::vec3 c = point(ring + 1, side + 1), d = point(ring + 1, side);
            if (ring == 0)
                mesh.AddFace({a, c, d}, uv, 0);
            else if (ring == rings - 1)
                mesh.AddFace({b, c, a}, uv, 0);
            else
                mesh.AddFace({b, c, d, a}, uv, 0);
        }
    return mesh;
}

// Append replaces the texture points with a single one, so the picture mapping lasts only while
// the quad is used directly.
LowPolyMesh Quad(float size) {
    const float h = size * 0.5f;
    LowPolyMesh mesh;
    mesh.AddFace({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}}, {0, 0}, 0);
    // Texture points of a quad span its picture, unlike the palette's single points.
    mesh.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return mesh;
}

// Index 10 is column 2, row 1, giving (0.3125, 0.1875). The row relies on integer division, and
// indices 0 to 63 stay on the grid.
glm::vec2 Swatch(int index) { return {(index % 8 + 0.5f) / 8.0f, (index / 8 + 0.5f) / 8.0f}; }

}  // namespace kv::sample
