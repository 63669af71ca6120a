#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

class SceneObject;

/// What a glTF model holds for the picture, in the engine's space. glTF is right-handed with +z ahead and the
/// engine left-handed with +z ahead, so x is mirrored, as the clip loader does: positions and normals negate x,
/// node rotations keep x and w and negate y and z, and bind poses are mirrored on both sides. A mirrored model
/// looks from its front as it did, counter-clockwise, so each triangle is turned round into the engine's clockwise
/// front faces.
struct GltfModel {
    /// One mesh per glTF mesh, a sub-mesh per primitive; skinned ones carry bone weights and bind poses.
    std::vector<MeshPtr> meshes;
    /// For each mesh, the material of each sub-mesh: the glTF material's base colour on the lit diffuse shader.
    std::vector<std::vector<MaterialPtr>> materials;

    /// A node, placed in its parent's space.
    struct Node {
        std::string name;
        int parent = -1;  // an earlier node; -1 for a top node
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        int mesh = -1;            // into meshes
        int skin = -1;            // the glTF skin, when the mesh is skinned
        std::vector<int> joints;  // the nodes that bend a skinned mesh, one per bind pose
        int skeleton = -1;        // the skin's root node
    };
    /// Parents before children.
    std::vector<Node> nodes;
};

/// Reads the meshes, materials and nodes of a glTF or GLB model; only what is inside the file is read. A damaged
/// model logs one line naming it and gives null.
std::shared_ptr<GltfModel> LoadGltfModel(std::string_view bytes, std::string_view name);

/// Builds the model's nodes below the holder as objects named after them, with their placement, their meshes on a
/// MeshFilter and MeshRenderer, and skinned meshes on a SkinnedMeshRenderer whose bones are the objects of the
/// skin's joints.
void PlaceGltfModel(const GltfModel& model, SceneObject& holder);

/// Builds a model's scene: a root object named after the model (without its file ending) holding its nodes, as
/// PlaceGltfModel does. Clips of the same file (LoadClipsFromGltf) play on the root. A damaged model logs one line
/// naming it and gives null.
SceneObject* InstantiateGltfModel(std::string_view bytes, std::string_view name);

}  // namespace kv::engine
