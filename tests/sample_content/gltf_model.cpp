/*
 * Turns the first primitive of a glTF text into an engine mesh and its skeleton, and builds that
 * skeleton as scene objects. The change of handedness touches positions, normals, bone positions,
 * bind matrices and the corner order of triangles; these must stay in step, or faces and skinned
 * vertices come out wrong. Bone names, parents, rest positions and bind poses share one index, the
 * joint's place in the skin, which the bone weights also use and BuildBones keeps.
 */
#include "gltf_model.h"

#include "base/error.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <utility>

namespace kv::testing {

using namespace engine;

namespace {

/// The elements of an accessor, converted to float; the generator writes plain, tightly packed accessors.
std::vector<float> Floats(const tinygltf::Model& model, int index) {
    // A missing accessor has index -1, which at() rejects with std::out_of_range.
    const auto& accessor = model.accessors.at(index);
    const auto& view = model.bufferViews.at(accessor.bufferView);
    const auto* data = model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset;
    const size_t count = accessor.count * tinygltf::GetNumComponentsInType(accessor.type);
    std::vector<float> values(count);
    // memcpy reads each element without asking for alignment. The view's stride is not consulted:
    // float i starts 4 * i bytes in, short i at 2 * i.
    for (size_t i = 0; i < count; ++i) switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&values[i], data + 4 * i, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, data + 2 * i, 2);
                values[i] = v;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, data + 4 * i, 4);
                values[i] = static_cast<float>(v);
                break;
            }
            default: throw Error("accessor {} has an unexpected component type", index);
        }
    return values;
}

// glTF is right-handed: mirroring x brings it into the engine's space and turns its faces' winding with it.
Vector3 Mirror(const float* v) { return {-v[0], v[1], v[2]}; }

}  // namespace

GltfModel ReadGltfModel(std::string_view bytes) {
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string error, warning;
    if (!reader.LoadASCIIFromString(&model, &error, &warning, bytes.data(), static_cast<unsigned>(bytes.size()), ""))
        throw Error("glTF: {}", error);
    const auto& primitive = model.meshes.at(0).primitives.at(0);
    auto attribute = [&](const char* name) {
        auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? std::vector<float>{} : Floats(model, found->second);
    };
    GltfModel result;
    result.mesh = std::make_shared<Mesh>(model.meshes[0].name);
    const auto positions = attribute("POSITION"), normals = attribute("NORMAL"), uvs = attribute("TEXCOORD_0");
    std::vector<Vector3> vertices, vertexNormals;
    std::vector<Vector2> texture;
    // Normals and texture coordinates are read at the position's index, so each position needs
    // both. v is turned over, since glTF counts it from the top: 0.25 becomes 0.75.
    for (size_t i = 0; i < positions.size() / 3; ++i) {
        vertices.push_back(Mirror(&positions[3 * i]));
        vertexNormals.push_back(Mirror(&normals[3 * i]));
        texture.emplace_back(uvs[2 * i], 1 - uvs[2 * i + 1]);
    }
    result.mesh->SetVertices(std::move(vertices));
    result.mesh->SetNormals(std::move(vertexNormals));
    result.mesh->SetUV(std::move(texture));
    std::vector<uint32_t> indices;
    // Indices pass through float, which holds whole numbers exactly up to 16,777,216.
    for (float i : Floats(model, primitive.indices)) indices.push_back(static_cast<uint32_t>(i));
    // Mirroring x turns each face round; turning its corners round too keeps its front in front.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
    result.mesh->SetTriangles(std::move(indices));

    if (!model.skins.empty()) {
        const auto& skin = model.skins[0];
        const auto joints = attribute("JOINTS_0"), weights = attribute("WEIGHTS_0");
        std::vector<BoneWeight> boneWeights(joints.size() / 4);
        for (size_t i = 0; i < boneWeights.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                // The value is a place in skin.joints, not a node number.
                boneWeights[i].boneIndex[k] = static_cast<int>(joints[4 * i + k]);
                boneWeights[i].weight[k] = weights[4 * i + k];
            }
        result.mesh->SetBoneWeights(std::move(boneWeights));
        const auto inverseBinds = Floats(model, skin.inverseBindMatrices);
        const Matrix4 mirror = glm::scale(Matrix4(1), Vector3(-1, 1, 1));
        std::vector<Matrix4> bindposes;
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            const Matrix4 m = glm::make_mat4(&inverseBinds[16 * j]);
            // The mirror S is its own inverse, so a mirrored vertex S v gives S M S S v = S M v:
            // the unmirrored result, mirrored.
            bindposes.push_back(mirror * m * mirror);
            const auto& node = model.nodes.at(skin.joints[j]);
            result.boneNames.push_back(node.name);
            // tinygltf leaves translation empty when the node has none, and at() then throws, so
            // each joint must state its translation.
            const float t[3] = {static_cast<float>(node.translation.at(0)), static_cast<float>(node.translation.at(1)),
                                static_cast<float>(node.translation.at(2))};
            result.boneRest.push_back(Mirror(t));
            result.boneParents.push_back(-1);
        }
        // Children are node numbers, while parents are wanted as joint numbers: with joints {4, 5}
        // and node 5 a child of node 4, boneParents[1] becomes 0. This is a separate pass because
        // the -1 entries must be in place for all joints first.
        for (size_t j = 0; j < skin.joints.size(); ++j)
            for (int child : model.nodes[skin.joints[j]].children)
                for (size_t k = 0; k < skin.joints.size(); ++k)
                    if (skin.joints[k] == child) result.boneParents[k] = static_cast<int>(j);
        result.mesh->SetBindposes(std::move(bindposes));
    }
    result.mesh->MarkChanged();
    return result;
}

std::vector<Ref<Transform>> BuildBones(const GltfModel& model, SceneObject& root) {
    std::vector<Ref<Transform>> bones;
    for (size_t i = 0; i < model.boneNames.size(); ++i) {
        auto& bone = SceneObject::Create(model.boneNames[i]);
        const int parent = model.boneParents[i];
        // bones[parent] must exist already, so a parent has to come before its children in joint
        // order. The rest position is set after the parent, because it is relative to it.
        bone.transform().SetParent(parent < 0 ? &root.transform() : bones[parent].get(), false);
        bone.transform().SetLocalPosition(model.boneRest[i]);
        bones.emplace_back(&bone.transform());
    }
    return bones;
}

}  // namespace kv::testing
