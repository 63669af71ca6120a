/*
 * Turns a figure's mesh, bones and clips into the text of a glTF file. The figure's space and
 * glTF's differ in handedness, so positions, normals, rotations and bone offsets are mirrored in x
 * on the way out, and the triangles are turned to match. The numeric data goes through one
 * BufferBuilder into a single buffer, and the rest of the model refers to it by accessor index.
 * Node 0 is the mesh and the bones follow from node 1 in their own order; skin, vertex joints and
 * clips all rely on that numbering.
 */
#include "figure.h"

#include <tiny_gltf.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

namespace kv::sample {

namespace {

glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring in x keeps a turn about x and reverses turns about y and z: 90 degrees about y becomes
// -90 about y, while 90 about x stays. The constructor takes w first.
glm::quat Mirror(glm::quat q) { return {q.w, q.x, -q.y, -q.z}; }

/// Appends the bytes of one attribute to the single buffer and describes them with a view and an accessor.
class BufferBuilder {
public:
    // Adds the buffer that the views name as buffer 0, so the model must have none before. The
    // model is held by reference and must outlive the builder.
    explicit BufferBuilder(tinygltf::Model& model) : m_model(model) { m_model.buffers.emplace_back(); }

    // Returns the index of the new accessor. componentType and type must describe what the values
    // hold, since the bytes are copied as they are. A target of 0 suits data that is neither
    // vertices nor indices, such as key times and bind matrices.
    template <class T>
    int Add(const std::vector<T>& values, int componentType, int type, int target = 0) {
        // glTF wants data aligned to its component size, and 4 covers the floats, 32-bit and
        // 16-bit integers used here. A buffer of 6 bytes is padded to 8 before the next view
        // starts.
        auto& data = m_model.buffers[0].data;
        while (data.size() % 4 != 0) data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = values.size() * sizeof(T);
        view.target = target;
        // The offset was taken before this growth, and the data pointer is fetched after it,
        // because resizing may move the bytes.
        data.resize(data.size() + view.byteLength);
        std::memcpy(data.data() + view.byteOffset, values.data(), view.byteLength);
        m_model.bufferViews.push_back(view);

        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(m_model.bufferViews.size()) - 1;
        accessor.componentType = componentType;
        accessor.type = type;
        // Counts whole elements, not values: 6 floats read as VEC3 are 24 bytes over 4 * 3, so 2.
        accessor.count = values.size() * sizeof(T) /
                         (tinygltf::GetComponentSizeInBytes(componentType) * tinygltf::GetNumComponentsInType(type));
        m_model.accessors.push_back(accessor);
        return static_cast<int>(m_model.accessors.size()) - 1;
    }

    /// Positions must state their bounds in glTF.
    void SetBounds(int accessor, const std::vector<float>& xyz) {
        std::vector<double> low(3, 1e30), high(3, -1e30);
        // The list runs x, y, z, x and so on, so i % 3 picks the axis.
        for (size_t i = 0; i < xyz.size(); ++i) {
            low[i % 3] = std::min(low[i % 3], double{xyz[i]});
            high[i % 3] = std::max(high[i % 3], double{xyz[i]});
        }
        m_model.accessors[accessor].minValues = low;
        m_model.accessors[accessor].maxValues = high;
    }

private:
    tinygltf::Model& m_model;
};

std::vector<float> Flat(const std::vector<glm::vec3>& vectors, bool mirror) {
    std::vector<float> flat;
    for (glm::vec3 v : vectors) {
        const glm::vec3 m = mirror ? Mirror(v) : v;
        flat.insert(flat.end(), {m.x, m.y, m.z});
    }
    return flat;
}

// Sums offsets up the chain until a negative parent. Plain addition is enough because the bones
// rest unrotated: offsets of (0, 1, 0) and (0, 0.5, 0) put the child at height 1.5. The parents
// must not form a loop.
glm::vec3 RestWorldPosition(const std::vector<Bone>& bones, int index) {
    glm::vec3 position{0};
    for (int at = index; at >= 0; at = bones[at].parent) position += bones[at].position;
    return position;
}

// Lists the joints in bone order, so a vertex's joint number is directly the bone's index.
void AddSkin(tinygltf::Model& model, BufferBuilder& buffers, const Figure& figure, int firstBoneNode) {
    tinygltf::Skin skin;
    std::vector<float> inverseBinds;
    for (size_t i = 0; i < figure.bones.size(); ++i) {
        skin.joints.push_back(firstBoneNode + static_cast<int>(i));
        const glm::vec3 rest = Mirror(RestWorldPosition(figure.bones, static_cast<int>(i)));
        glm::mat4 inverse(1);
        // With no rotation at rest, the inverse of the bind matrix is just a move by the negated
        // position. glm's fourth column holds it, and both glm and glTF store matrices by column.
        inverse[3] = glm::vec4(-rest, 1);
        inverseBinds.insert(inverseBinds.end(), glm::value_ptr(inverse), glm::value_ptr(inverse) + 16);
    }
    skin.skeleton = firstBoneNode;
    skin.inverseBindMatrices = buffers.Add(inverseBinds, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4);
    model.skins.push_back(skin);
}

// Each track becomes a rotation channel and, if it has positions, a translation channel, both
// reading one accessor of key times. A track needs at least one time, and as many rotations as
// times.
void AddClip(tinygltf::Model& model, BufferBuilder& buffers, const Clip& clip, int firstBoneNode,
             const std::vector<Bone>& bones) {
    tinygltf::Animation animation;
    animation.name = clip.name;
    if (clip.loops)
        animation.extras = tinygltf::Value(tinygltf::Value::Object{{"wrapMode", tinygltf::Value(std::string("loop"))}});
    for (const BoneTrack& track : clip.tracks) {
        const int input = buffers.Add(track.times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR);
        // glTF requires bounds on key times. Taking the first and last as the least and greatest
        // relies on the times being in ascending order.
        model.accessors[input].minValues = {track.times.front()};
        model.accessors[input].maxValues = {track.times.back()};
        auto addChannel = [&](const std::vector<float>& output, int type, const char* path) {
            tinygltf::AnimationSampler sampler;
            sampler.input = input;
            sampler.output = buffers.Add(output, TINYGLTF_COMPONENT_TYPE_FLOAT, type);
            sampler.interpolation = "LINEAR";
            animation.samplers.push_back(sampler);
            tinygltf::AnimationChannel channel;
            channel.sampler = static_cast<int>(animation.samplers.size()) - 1;
            channel.target_node = firstBoneNode + track.bone;
            channel.target_path = path;
            animation.channels.push_back(channel);
        };
        std::vector<float> rotations;
        for (glm::quat q : track.rotations) {
            // Normalised because glTF expects unit quaternions, and written with w last, unlike
            // glm's constructor.
            const glm::quat m = Mirror(glm::normalize(q));
            rotations.insert(rotations.end(), {m.x, m.y, m.z, m.w});
        }
        addChannel(rotations, TINYGLTF_TYPE_VEC4, "rotation");
        if (!track.positions.empty()) {
            std::vector<glm::vec3> offsets;
            // An animated translation replaces the node's own instead of adding to it, so the
            // bone's rest offset is added in: rest (0, 1, 0) with key (0, 0.1, 0) gives (0, 1.1,
            // 0).
            for (glm::vec3 p : track.positions) offsets.push_back(bones[track.bone].position + p);
            addChannel(Flat(offsets, true), TINYGLTF_TYPE_VEC3, "translation");
        }
    }
    model.animations.push_back(animation);
}

}  // namespace

// Without bones the result is a plain mesh: no joints, weights or skin are written, and the clips
// are left out.
std::string GltfFile(const Figure& figure, const std::string& meshName, const std::string& materialName) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "korvalesta sample generator";
    BufferBuilder buffers(model);
    tinygltf::Material material;
    material.name = materialName;
    model.materials.push_back(material);

    const LowPolyMesh& mesh = figure.mesh;
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = 0;
    const auto positions = Flat(mesh.positions, true);
    primitive.attributes["POSITION"] =
        buffers.Add(positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    // The bounds come from the mirrored list, as stored: x from 1 to 3 in the figure is -3 to -1
    // here.
    buffers.SetBounds(primitive.attributes["POSITION"], positions);
    primitive.attributes["NORMAL"] = buffers.Add(Flat(mesh.normals, true), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                 TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    std::vector<float> uvs;
    for (glm::vec2 uv : mesh.uvs) uvs.insert(uvs.end(), {uv.x, 1 - uv.y});  // glTF's texture rows run downwards
    primitive.attributes["TEXCOORD_0"] =
        buffers.Add(uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (!figure.bones.empty()) {
        std::vector<uint16_t> joints;
        std::vector<float> weights;
        // Each vertex follows one bone with full weight; glTF's sets of four are filled up with
        // zeros. The mesh needs one joint per vertex.
        for (uint16_t joint : mesh.joints) {
            joints.insert(joints.end(), {joint, 0, 0, 0});
            weights.insert(weights.end(), {1, 0, 0, 0});
        }
        primitive.attributes["JOINTS_0"] = buffers.Add(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                                       TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["WEIGHTS_0"] =
            buffers.Add(weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    std::vector<uint32_t> turned = mesh.indices;
    // Mirroring reverses the winding, which would turn the faces inside out, so the second and
    // third corners change places: 0, 1, 2 becomes 0, 2, 1.
    for (size_t t = 0; t + 2 < turned.size(); t += 3) std::swap(turned[t + 1], turned[t + 2]);
    primitive.indices = buffers.Add(turned, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                    TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    tinygltf::Mesh gltfMesh;
    gltfMesh.name = meshName;
    gltfMesh.primitives.push_back(primitive);
    model.meshes.push_back(gltfMesh);

    // The mesh's node and the skeleton's root stand side by side at the top, so clip paths start at the root bone.
    tinygltf::Node meshNode;
    meshNode.name = meshName;
    meshNode.mesh = 0;
    model.nodes.push_back(meshNode);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    if (!figure.bones.empty()) {
        const int firstBoneNode = 1;
        model.nodes[0].skin = 0;
        for (size_t i = 0; i < figure.bones.size(); ++i) {
            tinygltf::Node node;
            node.name = figure.bones[i].name;
            const glm::vec3 position = Mirror(figure.bones[i].position);
            node.translation = {position.x, position.y, position.z};
            model.nodes.push_back(node);
            // A parent must come before its children in the list, because its node has to exist
            // already: bone 2 with parent 0 makes node 3 a child of node 1. A bone with a negative
            // parent goes to the top of the scene.
            if (figure.bones[i].parent >= 0)
                model.nodes[firstBoneNode + figure.bones[i].parent].children.push_back(firstBoneNode +
                                                                                       static_cast<int>(i));
            else
                scene.nodes.push_back(firstBoneNode + static_cast<int>(i));
        }
        AddSkin(model, buffers, figure, firstBoneNode);
        for (const Clip& clip : figure.clips) AddClip(model, buffers, clip, firstBoneNode, figure.bones);
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The two flags turn off indentation and the binary form, so the result is JSON with the
    // buffer embedded in it as base64.
    writer.WriteGltfSceneToStream(&model, out, false, false);
    return out.str();
}

// The axis may have any length but zero, which cannot be normalised.
glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

}  // namespace kv::sample
