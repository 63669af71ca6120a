/*
 * Reads a glTF model from memory into meshes, materials and a node list, and builds scene objects
 * from them. Read runs three stages: Parse lets tinygltf decode the bytes, Build turns meshes and
 * skins into engine meshes, and ReadNodes orders the nodes. Helpers throw on damaged data; Read
 * catches that, logs it and gives null, so no scene object exists until the whole file has been
 * read. glTF's space is mirrored in x on the way in, and positions, normals, matrices, rotations
 * and triangle order must all follow the same mirror.
 */
#include "engine/render/gltf_model.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"

#include <tiny_gltf.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace kv::engine {
namespace {

constexpr std::string_view kModelShader = "ShaderLevel/Moblie/DiffuseColor";

// Only what is inside the file is read: external buffers and images are refused, images are not decoded.
bool NoFile(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
bool RefuseRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
    // The text is added to tinygltf's error, so it ends up in the log line that Read writes.
    if (error) *error += "external file '" + path + "' is not read";
    return false;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Reporting success lets a model with embedded images load although their pixels are not decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

/// Parses the file; false, with the reason, when it cannot.
bool Parse(std::string_view bytes, tinygltf::Model& model, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&NoFile, &SamePath, &RefuseRead, &RefuseWrite, nullptr});
    loader.SetImageLoader(&SkipImage, nullptr);
    std::string warning;
    // The binary container starts with these four characters; anything else, also input shorter
    // than that, is tried as JSON text.
    const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
    try {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto size = static_cast<unsigned int>(bytes.size());
        if (binary ? loader.LoadBinaryFromMemory(&model, &error, &warning, data, size, "")
                   : loader.LoadASCIIFromString(&model, &error, &warning, bytes.data(), size, ""))
            return true;
    } catch (const std::exception& e) {
        // Exceptions from the parser become an ordinary failure, so Parse reports through its
        // return value alone.
        error = e.what();
    }
    error = std::string(text::Trim(error));
    if (error.empty()) error = "it cannot be read";
    return false;
}

/// The values of an accessor as floats, integers normalised when the accessor says so, checked against its
/// buffer view and buffer.
std::vector<float> ReadAccessor(const tinygltf::Model& model, int index, int components) {
    // The accessor, its view and its buffer are each looked up by a number from the file, so each
    // number is checked before it is used.
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) throw Error("accessor {} is missing", index);
    const auto& accessor = model.accessors[index];
    if (accessor.sparse.isSparse) throw Error("accessor {} is sparse", index);
    if (tinygltf::GetNumComponentsInType(accessor.type) != components)
        throw Error("accessor {} has {} components, {} expected", index,
                    tinygltf::GetNumComponentsInType(accessor.type), components);
    const int componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    if (componentSize <= 0) throw Error("accessor {} has an unknown component type", index);
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= model.bufferViews.size())
        throw Error("accessor {} has no buffer view", index);
    const auto& view = model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
        throw Error("buffer view {} has no buffer", accessor.bufferView);
    const auto& data = model.buffers[view.buffer].data;
    const size_t element = static_cast<size_t>(componentSize) * components;
    // A byteStride of 0 means the elements lie back to back. A larger one skips over other
    // attributes interleaved in the same view.
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) throw Error("buffer view {} has a stride shorter than its elements", accessor.bufferView);
    const size_t count = accessor.count;
    const size_t start = view.byteOffset + accessor.byteOffset;
    // The last element need not fill its stride: three elements of 12 bytes at stride 16 need 2 *
    // 16 + 12 = 44 bytes, not 48. With count 0 that sum is skipped, since count - 1 would wrap
    // around.
    if (count > data.size() || view.byteOffset + view.byteLength > data.size() ||
        (count > 0 && start + stride * (count - 1) + element > view.byteOffset + view.byteLength))
        throw Error("accessor {} reaches past its buffer", index);

    std::vector<float> values(count * components);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* at = data.data() + start + i * stride;
        for (int c = 0; c < components; ++c, at += componentSize) {
            float value = 0;
            switch (accessor.componentType) {
                // Copied with memcpy because the offset in the buffer need not be aligned for the
                // type.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, at, sizeof(float)); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = *at; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t v;
                    std::memcpy(&v, at, sizeof v);
                    value = v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t v;
                    std::memcpy(&v, at, sizeof v);
                    value = static_cast<float>(v);
                    break;
                }
                default: throw Error("accessor {} has a component type that is not read", index);
            }
            // Divides by the largest value of the type, so a byte of 51 becomes 51 / 255 = 0.2.
            // The unsigned maximum fits because signed types have already been refused in the
            // switch.
            if (accessor.normalized && accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
                value /= static_cast<float>((1ull << (8 * componentSize)) - 1);
            if (!std::isfinite(value)) throw Error("accessor {} holds a value that is not a number", index);
            values[i * components + c] = value;
        }
    }
    return values;
}

/// The indices of an accessor of whole numbers.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int index) {
    // Called only with an index that is not negative; one past the end makes at() throw, which
    // Read reports like other damage.
    const auto& accessor = model.accessors.at(static_cast<size_t>(index));
    if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) throw Error("accessor {} is not whole", index);
    std::vector<uint32_t> indices;
    for (float value : ReadAccessor(model, index, 1)) indices.push_back(static_cast<uint32_t>(value));
    return indices;
}

int Attribute(const tinygltf::Primitive& primitive, const char* name) {
    // Gives -1 for an absent attribute, so callers can tell it from accessor 0.
    auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

/// Mirrors a matrix of glTF's space into the engine's: S M S with S the mirror of x.
Matrix4 Mirrored(Matrix4 m) {
    // Negates the first column and the first row except their shared corner, which the two mirrors
    // would flip twice. A translation of (2, 3, 4) sits in column 3 and becomes (-2, 3, 4).
    for (int i = 1; i < 4; ++i) {
        m[0][i] = -m[0][i];
        m[i][0] = -m[i][0];
    }
    return m;
}

/// Pads an attribute that earlier primitives gave and this one lacks, or this one gives and earlier ones lacked.
template <class T>
void Pad(std::vector<T>& values, size_t size) {
    // Optional attributes are either empty or as long as the vertices. After 10 vertices with
    // normals, 5 without extend the list to 15 with default values; if no primitive has given any,
    // the list stays empty.
    if (!values.empty() || size == 0) values.resize(size);
}

/// Appends one primitive to the mesh as its next sub-mesh; false when it has no normals of its own.
bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, Mesh& mesh, bool skinned,
                  size_t submesh) {
    // tinygltf leaves -1 when the mode is not set, and glTF's default is triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
        throw Error("a primitive is not made of triangles");
    const int positionAt = Attribute(primitive, "POSITION");
    if (positionAt < 0) throw Error("a primitive has no positions");
    const auto positions = ReadAccessor(model, positionAt, 3);
    // Taken before the vertices are appended: first is where this primitive starts in the shared
    // lists, and it serves both for filling gaps and for shifting indices.
    const size_t first = mesh.vertices().size(), count = positions.size() / 3;
    auto& vertices = mesh.mutableVertices();
    for (size_t i = 0; i < count; ++i)
        vertices.emplace_back(-positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]);

    auto& normals = mesh.mutableNormals();
    const int normalsAt = Attribute(primitive, "NORMAL");
    if (normalsAt >= 0) {
        const auto values = ReadAccessor(model, normalsAt, 3);
        if (values.size() != positions.size()) throw Error("a primitive has normals of another count");
        // Fills in default normals for earlier primitives that had none, so that these start at
        // the same place as their vertices.
        normals.resize(first);
        for (size_t i = 0; i < count; ++i) normals.emplace_back(-values[i * 3], values[i * 3 + 1], values[i * 3 + 2]);
    } else {
        Pad(normals, first + count);
    }
    auto& uv = mesh.mutableUV();
    if (const int at = Attribute(primitive, "TEXCOORD_0"); at >= 0) {
        const auto values = ReadAccessor(model, at, 2);
        if (values.size() != count * 2) throw Error("a primitive has texture coordinates of another count");
        uv.resize(first);
        // glTF's images start at the top; the engine's textures at the bottom.
        for (size_t i = 0; i < count; ++i) uv.emplace_back(values[i * 2], 1 - values[i * 2 + 1]);
    } else {
        Pad(uv, first + count);
    }
    if (skinned) {
        const int jointsAt = Attribute(primitive, "JOINTS_0"), weightsAt = Attribute(primitive, "WEIGHTS_0");
        if (jointsAt < 0 || weightsAt < 0) throw Error("a skinned primitive has no joints or weights");
        const auto joints = ReadAccessor(model, jointsAt, 4), weights = ReadAccessor(model, weightsAt, 4);
        if (joints.size() != count * 4 || weights.size() != count * 4)
            throw Error("a primitive has joints or weights of another count");
        std::vector<BoneWeight> all = mesh.boneWeights();
        // Brings the weights up to the vertices that came before, so entry first + i belongs to
        // vertex first + i.
        all.resize(first);
        for (size_t i = 0; i < count; ++i) {
            BoneWeight weight;
            for (int k = 0; k < 4; ++k) {
                // A joint number here is a place in the skin's joint list, not a node number.
                // Build checks it against that list once the whole mesh is read.
                weight.boneIndex[k] = static_cast<int>(joints[i * 4 + k]);
                weight.weight[k] = weights[i * 4 + k];
            }
            all.push_back(weight);
        }
        mesh.SetBoneWeights(std::move(all));
    }

    std::vector<uint32_t> indices;
    if (primitive.indices >= 0) {
        indices = ReadIndices(model, primitive.indices);
    } else {
        // Without an index accessor the vertices are used in order, three to a triangle.
        for (size_t i = 0; i < count; ++i) indices.push_back(static_cast<uint32_t>(i));
    }
    if (indices.size() % 3 != 0) throw Error("a primitive's indices are not whole triangles");
    for (auto& index : indices) {
        // Checked before the shift, because afterwards a bad index could land on another
        // primitive's vertices. With first at 100, index 2 becomes 102.
        if (index >= count) throw Error("a primitive has an index past its vertices");
        index += static_cast<uint32_t>(first);
    }
    // Mirroring turns every triangle's winding around; swapping two corners, 0 1 2 to 0 2 1, keeps
    // the front face in front.
    for (size_t t = 0; t < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
    // The sub-mesh number is the primitive's place in its mesh, the same place its material takes
    // in Build's list.
    mesh.SetTriangles(std::move(indices), submesh);
    return normalsAt >= 0;
}

MaterialPtr MaterialOf(const tinygltf::Model& model, int index, std::vector<MaterialPtr>& made) {
    // One slot per material plus a last one for the default. With 3 materials, index 1 uses slot
    // 1, while -1 or 7 uses slot 3. The list is shared by all meshes of the model, so primitives
    // naming the same material get the same object.
    if (made.empty()) made.resize(model.materials.size() + 1);
    const size_t slot = index >= 0 && static_cast<size_t>(index) < model.materials.size()
                            ? static_cast<size_t>(index)
                            : model.materials.size();  // the last slot: a primitive without a material
    if (made[slot]) return made[slot];
    auto material = std::make_shared<Material>(Shader::Find(kModelShader),
                                               slot < model.materials.size() ? model.materials[slot].name : "default");
    if (slot < model.materials.size()) {
        // Only the base colour is carried over.
        const auto& factor = model.materials[slot].pbrMetallicRoughness.baseColorFactor;
        if (factor.size() == 4)
            material->SetColor({static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                                static_cast<float>(factor[2]), static_cast<float>(factor[3])});
    }
    return made[slot] = material;
}

std::shared_ptr<GltfModel> Build(const tinygltf::Model& model, std::string_view name) {
    // A mesh used by a skinned node is read with its weights and the skin's bind poses (the first such skin).
    std::vector<int> skinOfMesh(model.meshes.size(), -1);
    for (const auto& node : model.nodes)
        if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size() && node.skin >= 0 &&
            skinOfMesh[node.mesh] < 0)
            skinOfMesh[node.mesh] = node.skin;

    auto result = std::make_shared<GltfModel>();
    std::vector<MaterialPtr> made;
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const auto& source = model.meshes[m];
        // A mesh without a name gets the model's name and its number, such as tree.glb#0.
        auto mesh = std::make_shared<Mesh>(source.name.empty() ? fmt::format("{}#{}", name, m) : source.name);
        const int skin = skinOfMesh[m];
        std::vector<MaterialPtr> materials;
        bool normals = true;
        for (size_t p = 0; p < source.primitives.size(); ++p) {
            // AddPrimitive must stand before the &&: the other way round, the first primitive
            // without normals would stop all later ones from being added.
            normals = AddPrimitive(model, source.primitives[p], *mesh, skin >= 0, p) && normals;
            materials.push_back(MaterialOf(model, source.primitives[p].material, made));
        }
        if (skin >= 0) {
            if (static_cast<size_t>(skin) >= model.skins.size()) throw Error("skin {} is missing", skin);
            const auto& joints = model.skins[skin].joints;
            // Without inverse bind matrices each joint keeps the identity, as glTF lays down.
            std::vector<Matrix4> bindposes(joints.size(), Matrix4(1));
            if (const int at = model.skins[skin].inverseBindMatrices; at >= 0) {
                const auto values = ReadAccessor(model, at, 16);
                if (values.size() != joints.size() * 16) throw Error("skin {} has bind poses of another count", skin);
                for (size_t j = 0; j < joints.size(); ++j)
                    bindposes[j] = Mirrored(glm::make_mat4(values.data() + j * 16));
            }
            // Done before the mesh takes its bind poses, so each bone index has one. A negative
            // index becomes huge in the cast and fails as well, and joints with weight zero are
            // checked too.
            for (const auto& weight : mesh->boneWeights())
                for (int index : weight.boneIndex)
                    if (static_cast<size_t>(index) >= joints.size())
                        throw Error("a vertex names a joint past its skin");
            mesh->SetBindposes(std::move(bindposes));
        }
        // Problem gives an empty text for a usable mesh; bounds and normals are computed only
        // after that.
        if (auto problem = mesh->Problem(); !problem.empty()) throw Error("{}", problem);
        mesh->RecalculateBounds();
        if (!normals) mesh->RecalculateNormals();  // a primitive without its own: computed from the triangles
        result->meshes.push_back(std::move(mesh));
        result->materials.push_back(std::move(materials));
    }
    return result;
}

/// A node's placement, mirrored into the engine's space.
void ReadPlacement(const tinygltf::Node& node, GltfModel::Node& out) {
    // A full matrix takes precedence over separate translation, rotation and scale. It is mirrored
    // first and then split; skew and perspective are received only because decompose gives them,
    // and are not kept.
    if (node.matrix.size() == 16) {
        std::array<float, 16> values{};
        for (size_t i = 0; i < 16; ++i) values[i] = static_cast<float>(node.matrix[i]);
        Vector3 skew;
        Vector4 perspective;
        glm::decompose(Mirrored(glm::make_mat4(values.data())), out.scale, out.rotation, out.position, skew,
                       perspective);
    } else {
        if (node.translation.size() == 3)
            out.position = {-static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                            static_cast<float>(node.translation[2])};
        if (node.rotation.size() == 4)  // x, y, z, w
            out.rotation = Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      -static_cast<float>(node.rotation[1]), -static_cast<float>(node.rotation[2]));
        if (node.scale.size() == 3)
            out.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                         static_cast<float>(node.scale[2])};
    }
    if (!IsFinite(out.position) || !IsFinite(out.scale))
        throw Error("node '{}' has a placement that is not a number", node.name);
    out.rotation = glm::normalize(out.rotation);
}

/// The model's nodes, parents before children, with their meshes and skins checked.
void ReadNodes(const tinygltf::Model& model, GltfModel& result) {
    const size_t count = model.nodes.size();
    std::vector<int> parent(count, -1);
    // glTF lists children, while the engine's nodes name their parent. The first node to claim a
    // child keeps it, and child numbers out of range or naming the node itself are passed over.
    for (size_t i = 0; i < count; ++i)
        for (int child : model.nodes[i].children)
            if (child >= 0 && static_cast<size_t>(child) < count && parent[child] < 0 &&
                static_cast<size_t>(child) != i)
                parent[child] = static_cast<int>(i);
    // Each node goes after walking up to the first one already placed.
    std::vector<int> order(count, -1), chain;
    // order maps a node's number in the file to its place in the result, -1 until it is placed. If
    // 0 hangs under 2 and 2 under 1, starting at 0 collects 0, 2, 1 and places them backwards: 1
    // at 0, 2 at 1, 0 at 2.
    for (size_t i = 0; i < count; ++i) {
        chain.clear();
        for (int at = static_cast<int>(i); at >= 0 && order[at] < 0 && chain.size() <= count; at = parent[at])
            chain.push_back(at);
        // A path without a loop holds at most count nodes, so a longer one must have come back to
        // a node it had passed.
        if (chain.size() > count) throw Error("the nodes form a loop");
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto& source = model.nodes[*it];
            GltfModel::Node node;
            node.name = source.name.empty() ? "node" + std::to_string(*it) : source.name;
            // The parent is placed by now, either earlier in this chain or by a former one, so its
            // entry in order is valid.
            node.parent = parent[*it] >= 0 ? order[parent[*it]] : -1;
            ReadPlacement(source, node);
            if (source.mesh >= 0 && static_cast<size_t>(source.mesh) < result.meshes.size()) node.mesh = source.mesh;
            // Build gives a mesh bind poses only from a skin with joints; without them the skin is
            // not taken over and the node shows a plain mesh.
            if (node.mesh >= 0 && source.skin >= 0 && !result.meshes[node.mesh]->bindposes().empty()) {
                if (static_cast<size_t>(source.skin) >= model.skins.size())
                    throw Error("skin {} is missing", source.skin);
                node.skin = source.skin;
            }
            order[*it] = static_cast<int>(result.nodes.size());
            result.nodes.push_back(std::move(node));
        }
    }
    // A second pass, because a joint may be a node placed later than the one that uses it; only
    // now is order complete.
    for (size_t i = 0; i < count; ++i) {
        auto& node = result.nodes[order[i]];
        if (node.skin < 0) continue;
        const auto& skin = model.skins[node.skin];
        for (int joint : skin.joints) {
            if (joint < 0 || static_cast<size_t>(joint) >= count) throw Error("a joint is not a node");
            // The joints keep the skin's order, since the vertices' bone indices and the bind
            // poses count by it.
            node.joints.push_back(order[joint]);
        }
        if (skin.skeleton >= 0 && static_cast<size_t>(skin.skeleton) < count) node.skeleton = order[skin.skeleton];
    }
}

/// Parses and reads a model; null, with one log line naming it, when it is damaged.
std::shared_ptr<GltfModel> Read(std::string_view bytes, std::string_view name) {
    // The parsed file lives only as long as this call; what the engine needs is carried over into
    // GltfModel.
    tinygltf::Model model;
    std::string error;
    if (!Parse(bytes, model, error)) {
        log::Error("model {} is damaged: {}", name, error);
        return nullptr;
    }
    std::shared_ptr<GltfModel> result;
    try {
        result = Build(model, name);
    } catch (const std::exception& e) {
        log::Error("model {} has a damaged mesh: {}", name, e.what());
        return nullptr;
    }
    try {
        // Has to follow Build, because it looks at the finished meshes and their bind poses to
        // decide which nodes carry a mesh or a skin.
        ReadNodes(model, *result);
    } catch (const std::exception& e) {
        log::Error("model {} has a damaged node: {}", name, e.what());
        return nullptr;
    }
    return result;
}

}  // namespace

// Makes no scene objects, so a loaded model can be kept and placed under several holders.
std::shared_ptr<GltfModel> LoadGltfModel(std::string_view bytes, std::string_view name) { return Read(bytes, name); }

// Creates all objects in a first pass and adds the renderers in a second, because a skinned node
// may need the transforms of joints that come after it. objects runs parallel to model.nodes, so
// node numbers serve as indices into both.
void PlaceGltfModel(const GltfModel& model, SceneObject& holder) {
    std::vector<SceneObject*> objects;
    for (const auto& node : model.nodes) {
        // Relies on parents standing before children in the list: the parent's object is already
        // there. Nodes without a parent go under the holder.
        Transform* above = node.parent >= 0 ? &objects[node.parent]->transform() : &holder.transform();
        auto& object = SceneObject::Create(node.name, above);
        object.transform().SetLocalPosition(node.position);
        object.transform().SetLocalRotation(node.rotation);
        object.transform().SetLocalScale(node.scale);
        objects.push_back(&object);
    }
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const auto& node = model.nodes[i];
        if (node.mesh < 0) continue;
        const auto& mesh = model.meshes[node.mesh];
        if (node.skin >= 0) {
            auto& skinned = objects[i]->AddComponent<SkinnedMeshRenderer>();
            skinned.sharedMesh = mesh;
            // Added in joint order, so bone k pairs with bind pose k and with the vertices' bone
            // index k.
            for (int joint : node.joints) skinned.bones.emplace_back(objects[joint]->transform());
            if (node.skeleton >= 0) skinned.rootBone = objects[node.skeleton]->transform();
            skinned.SetSharedMaterials(model.materials[node.mesh]);
        } else {
            // An unskinned mesh takes two components, the filter holding the mesh and the renderer
            // its materials; the skinned renderer holds both itself.
            objects[i]->AddComponent<MeshFilter>().sharedMesh = mesh;
            objects[i]->AddComponent<MeshRenderer>().SetSharedMaterials(model.materials[node.mesh]);
        }
    }
}

SceneObject* InstantiateGltfModel(std::string_view bytes, std::string_view name) {
    // Read comes before anything is created, so a damaged file leaves the scene as it was and
    // gives null.
    auto model = Read(bytes, name);
    if (!model) return nullptr;
    std::string rootName(name);
    // Cuts the last extension: tree.v2.glb becomes tree.v2. A name whose only dot is its first
    // character, such as .glb, is kept whole, so the root's name does not end up empty.
    if (auto dot = rootName.rfind('.'); dot != std::string::npos && dot > 0) rootName.resize(dot);
    auto& root = SceneObject::Create(rootName);
    PlaceGltfModel(*model, root);
    return &root;
}

}  // namespace kv::engine
