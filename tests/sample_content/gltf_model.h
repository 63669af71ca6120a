#pragma once

#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv::testing {

/// What the tests read back from a generated glTF model, in the engine's space: its mesh (with bone weights and
/// bind poses when it is skinned) and its skeleton.
struct GltfModel {
    engine::MeshPtr mesh;
    std::vector<std::string> boneNames;
    std::vector<int> boneParents;  // -1 for a root
    std::vector<engine::Vector3> boneRest;
};

/// Reads a model with its buffers inside; raises kv::Error when it cannot be read.
GltfModel ReadGltfModel(std::string_view bytes);

/// Builds the model's bones as scene objects under `root` and returns their transforms, in bone order.
std::vector<engine::Ref<engine::Transform>> BuildBones(const GltfModel& model, engine::SceneObject& root);

}  // namespace kv::testing
