#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace kv::sample {

/// A flat-shaded mesh in the engine's space (left-handed, y up; a face is seen from the side where its corners
/// run clockwise). Every face has its own corners, so each keeps its own normal: the faceted look. A corner
/// carries the texture point of its colour on the palette and the one bone it follows.
struct LowPolyMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint16_t> joints;
    std::vector<uint32_t> indices;

    /// Adds one face, corners clockwise as seen from outside; polygons are fanned from their first corner.
    void AddFace(const std::vector<glm::vec3>& corners, glm::vec2 uv, uint16_t joint);
    /// Adds another mesh whose corners are moved by a placement.
    void Append(const LowPolyMesh& part, const glm::mat4& placement, glm::vec2 uv, uint16_t joint);
};

/// Unit shapes centred on the origin, to be placed with Append. Their texture point and bone are set there.
LowPolyMesh Box(glm::vec3 size);
/// A prism of `sides` faces around the y axis from y = 0 to `height`, its top radius a fraction of the bottom's
/// (0 makes a cone).
LowPolyMesh Prism(int sides, float radius, float height, float topRatio = 1);
/// A faceted ball: a prism stack of `rings` bands of `sides` faces, its corners pushed by a seeded jitter.
LowPolyMesh Ball(int sides, int rings, float radius, uint32_t seed = 0, float jitter = 0);
/// A square in the x-y plane facing -z.
LowPolyMesh Quad(float size);

/// The texture point of a palette colour: the middle of swatch `index` on an 8 x 8 grid.
glm::vec2 Swatch(int index);

}  // namespace kv::sample
