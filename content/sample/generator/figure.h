#pragma once

#include "low_poly_mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace kv::sample {

/// A bone of a figure at rest: its parent (-1 for the root) and its place relative to the parent. Bones rest
/// unturned, so a bone's bind pose is a plain offset.
struct Bone {
    std::string name;
    int parent = -1;
    glm::vec3 position{0};
};

/// A clip's keys for one bone: turns, and optionally moves, at the given times (linear in between).
struct BoneTrack {
    int bone = 0;
    std::vector<float> times;
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> positions;  // empty: the bone keeps its rest place
};

struct Clip {
    std::string name;
    std::vector<BoneTrack> tracks;
    bool loops = false;  // idle and run loop; one-off clips (attack, hit, die) end on their last key
};

/// A model: a mesh, and for an animated one its skeleton and clips. Each corner of the mesh follows the bone
/// whose index it carries; a model without bones is drawn as it is.
struct Figure {
    LowPolyMesh mesh;
    std::vector<Bone> bones;
    std::vector<Clip> clips;
};

/// The glTF file of a figure, with its buffers inside. glTF is right-handed: x is mirrored on the way out, and
/// each triangle's corners are turned round with it, since a mirror turns a face's front to its back (the engine's
/// reader does the same on the way in). The mesh's glTF material is named `materialName`, so that the bundle's
/// material of that name draws it.
std::string GltfFile(const Figure& figure, const std::string& meshName, const std::string& materialName);

/// A turn of `degrees` about an axis.
glm::quat Turn(float degrees, glm::vec3 axis);

}  // namespace kv::sample
