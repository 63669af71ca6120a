/*
 * Reads glTF bytes into animation clips, one per animation, without touching any other file. The
 * model is parsed with file callbacks that refuse, node paths are worked out once, and each
 * channel then becomes three or four scalar curves on its node's path. Accessor data is checked as
 * it is read, and values are mirrored into the engine's handedness before the curves are built.
 * Problems in an animation are raised as errors and caught in LoadClipsFromGltf, which logs one
 * line and returns no clips at all.
 */
#include "engine/animation/clip_loader.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <string>

namespace kv::engine {

namespace {

// Only what is inside the file is read: external buffers and images are refused, images are not decoded.
bool NoFile(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
// Gives the refusal a reason in the parser's error text, which LoadClipsFromGltf later logs.
bool RefuseRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
    if (error) *error += "external file '" + path + "' is not read";
    return false;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Reports success so that a model with textures still loads, though no pixels are kept.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

/// The floats of an accessor, checked against its buffer view and buffer.
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int components) {
    // Indices in the model are plain numbers from the file, so each one is checked before it is
    // followed: accessor, then view, then buffer.
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) throw Error("accessor {} is missing", index);
    const auto& accessor = model.accessors[index];
    if (accessor.sparse.isSparse) throw Error("accessor {} is sparse", index);
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) throw Error("accessor {} is not float", index);
    if (tinygltf::GetNumComponentsInType(accessor.type) != components)
        throw Error("accessor {} has {} components, {} expected", index,
                    tinygltf::GetNumComponentsInType(accessor.type), components);
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= model.bufferViews.size())
        throw Error("accessor {} has no buffer view", index);
    const auto& view = model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
        throw Error("buffer view {} has no buffer", accessor.bufferView);
    const auto& data = model.buffers[view.buffer].data;
    const size_t element = sizeof(float) * components;
    // A stride of 0 means tightly packed elements, so the element size stands in for it.
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) throw Error("buffer view {} has a stride shorter than its elements", accessor.bufferView);
    const size_t count = accessor.count;
    const size_t start = view.byteOffset + accessor.byteOffset;
    // The last element counts only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 16 from start 0 end at 16 * 2 + 12 = 44. An empty accessor ends where it starts,
    // which avoids count - 1 wrapping round.
    const size_t end = count == 0 ? start : start + stride * (count - 1) + element;
    // The count is also compared on its own, since a huge one could wrap the product in `end`
    // round to a small number.
    if (end > view.byteOffset + view.byteLength || view.byteOffset + view.byteLength > data.size() ||
        count > data.size())
        throw Error("accessor {} reaches past its buffer", index);
    // Copied element by element to drop the stride; memcpy also works when the bytes are not
    // aligned for float.
    std::vector<float> values(count * components);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(values.data() + i * components, data.data() + start + i * stride, element);
    // A NaN or infinity is refused here, so the sampler checks and slopes in AddChannel start from
    // finite numbers.
    for (float v : values)
        if (!std::isfinite(v)) throw Error("accessor {} holds a value that is not a number", index);
    return values;
}

/// Node paths from the model's top nodes, names joined by '/'.
std::vector<std::string> NodePaths(const tinygltf::Model& model) {
    const size_t count = model.nodes.size();
    // The file lists children only, so the links are turned round. The first node that claims a
    // child keeps it; later claims, a node naming itself and indices out of range are ignored.
    std::vector<int> parent(count, -1);
    for (size_t i = 0; i < count; ++i)
        for (int child : model.nodes[i].children)
            if (child >= 0 && static_cast<size_t>(child) < count && parent[child] < 0 &&
                static_cast<size_t>(child) != i)
                parent[child] = static_cast<int>(i);
    std::vector<std::string> paths(count);
    for (size_t i = 0; i < count; ++i) {
        std::string path;
        int at = static_cast<int>(i);
        // The depth limit ends the climb when nodes name each other as children in a circle, which
        // would otherwise never reach a node without a parent.
        for (size_t depth = 0; at >= 0 && depth <= count; ++depth, at = parent[at]) {
            // A nameless node still needs a name in the path: node 3 becomes "node3".
            const std::string& own = model.nodes[at].name.empty() ? "node" + std::to_string(at) : model.nodes[at].name;
            path = path.empty() ? own : own + "/" + path;
        }
        paths[i] = path;
    }
    return paths;
}

// glTF is right-handed with +z ahead; the engine is left-handed with +z ahead: mirroring x maps one on the other.
// A position mirrors its x; a rotation keeps x and w and negates y and z.
constexpr float kPositionMirror[] = {-1, 1, 1};
constexpr float kRotationMirror[] = {1, -1, -1, 1};

// Splits one channel into scalar curves: it picks the first property and the component count from
// the target path, reads times and values, corrects them for handedness and rotation sign, and
// adds one curve per component.
void AddChannel(AnimationClip& clip, const tinygltf::Model& model, const tinygltf::AnimationChannel& channel,
                const tinygltf::Animation& animation, const std::vector<std::string>& paths) {
    ClipProperty first;
    int components;
    const float* mirror = nullptr;
    if (channel.target_path == "translation") {
        first = ClipProperty::PositionX, components = 3, mirror = kPositionMirror;
    } else if (channel.target_path == "rotation") {
        first = ClipProperty::RotationX, components = 4, mirror = kRotationMirror;
    } else if (channel.target_path == "scale") {
        first = ClipProperty::ScaleX, components = 3;
    } else {
        return;  // morph weights are not node placement
    }
    if (channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= paths.size())
        throw Error("a channel targets node {}, which does not exist", channel.target_node);
    if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= animation.samplers.size())
        throw Error("a channel uses sampler {}, which does not exist", channel.sampler);
    const auto& sampler = animation.samplers[channel.sampler];
    const auto times = ReadFloats(model, sampler.input, 1);
    auto values = ReadFloats(model, sampler.output, components);
    const bool cubic = sampler.interpolation == "CUBICSPLINE";
    const bool step = sampler.interpolation == "STEP";
    // A cubic sampler stores in-tangent, value and out-tangent for each key; the other kinds store
    // the value alone.
    const size_t perKey = cubic ? 3 : 1;
    // A cubic rotation with 2 keys, for example, must have 2 * 4 * 3 = 24 floats. The indexing
    // below depends on this exact size.
    if (times.empty() || values.size() != times.size() * components * perKey)
        throw Error("a sampler has {} times and {} values", times.size(), values.size() / components);
    // Strictly rising times keep the linear slope below from dividing by zero; the negated test
    // refuses equal times too.
    for (size_t i = 1; i < times.size(); ++i)
        if (!(times[i] > times[i - 1])) throw Error("a sampler's times do not rise");
    if (times.front() < 0) throw Error("a sampler starts before time 0");
    // Tangents are mirrored along with the values. Taking the index modulo the component count
    // works for both, as each occupies one whole element.
    if (mirror)
        for (size_t i = 0; i < values.size(); ++i) values[i] *= mirror[i % components];
    // For a cubic rotation, key 1, component 2, value: (1 * 3 + 1) * 4 + 2 = 18. Without tangents
    // in the data `which` is ignored.
    auto value = [&](size_t key, int c, int which) {  // which: 0 in-tangent, 1 value, 2 out-tangent
        return values[(key * perKey + (cubic ? which : 0)) * components + c];
    };
    // A rotation interpolated part by part must stay on one side of the sphere from key to key.
    if (components == 4 && !cubic)
        for (size_t key = 1; key < times.size(); ++key) {
            float dot = 0;
            for (int c = 0; c < 4; ++c) dot += value(key - 1, c, 1) * value(key, c, 1);
            // A quaternion and its negation are the same rotation, so the sign may be flipped
            // freely. The previous key has already been corrected, so the choice carries along the
            // whole track. Indexing by key * 4 holds only for one value per key, which the
            // non-cubic test above ensures.
            if (dot < 0)
                for (int c = 0; c < 4; ++c) values[key * 4 + c] = -values[key * 4 + c];
        }
    for (int c = 0; c < components; ++c) {
        ClipCurve curve;
        curve.path = paths[channel.target_node];
        curve.property = static_cast<ClipProperty>(static_cast<int>(first) + c);
        std::vector<Keyframe> keys(times.size());
        for (size_t key = 0; key < times.size(); ++key) {
            keys[key].time = times[key];
            keys[key].value = value(key, c, 1);
            if (cubic) {
                keys[key].inTangent = value(key, c, 0);
                keys[key].outTangent = value(key, c, 2);
            } else if (step) {
                keys[key].inTangent = keys[key].outTangent = INFINITY;
            }
        }
        if (!cubic && !step)
            for (size_t key = 0; key + 1 < keys.size(); ++key) {
                // A straight line between keys leaves one and enters the next with the same slope:
                // from 1 at time 0 to 3 at time 0.5 it is 4.
                const float slope = (keys[key + 1].value - keys[key].value) / (keys[key + 1].time - keys[key].time);
                keys[key].outTangent = keys[key + 1].inTangent = slope;
            }
        curve.curve = Curve(std::move(keys));
        clip.AddCurve(std::move(curve));
    }
}

/// glTF has no wrap mode of its own: an animation may name one in its extras (`"extras": {"wrapMode": "loop"}`),
/// in the words of the clip's JSON form, so that a file's idle and run clips loop while its one-off clips do not.
WrapMode ExtrasWrapMode(const tinygltf::Animation& animation) {
    // A missing entry gives Once, but an unreadable one raises. Only text is taken here: "loop"
    // and "2" both work, while the bare number 2 is refused.
    if (!animation.extras.IsObject() || !animation.extras.Has("wrapMode")) return WrapMode::Once;
    const auto& value = animation.extras.Get("wrapMode");
    const auto mode = value.IsString() ? ParseWrapMode(value.Get<std::string>()) : std::nullopt;
    if (!mode) throw Error("animation '{}' has an unknown wrap mode", animation.name);
    return *mode;
}

}  // namespace

std::vector<ClipPtr> LoadClipsFromGltf(std::string_view bytes, std::string_view name) {
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&NoFile, &SamePath, &RefuseRead, &RefuseWrite, nullptr});
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    // The binary form begins with these four characters; anything else, including input shorter
    // than that, is parsed as text.
    const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
    bool loaded = false;
    try {
        loaded = binary ? loader.LoadBinaryFromMemory(&model, &error, &warning,
                                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                                      static_cast<unsigned int>(bytes.size()), "")
                        : loader.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                                     static_cast<unsigned int>(bytes.size()), "");
    } catch (const std::exception& e) {
        // An exception leaves `loaded` false, so it is reported in the same way as a failure the
        // parser returns.
        error = e.what();
    }
    if (!loaded) {
        const auto reason = text::Trim(error);
        log::Error("model {} is damaged: {}", name, reason.empty() ? "it cannot be read" : reason);
        return {};
    }
    std::vector<ClipPtr> clips;
    try {
        const auto paths = NodePaths(model);
        for (size_t i = 0; i < model.animations.size(); ++i) {
            const auto& animation = model.animations[i];
            // A nameless animation is told apart by its index: the second one of model "hero" is
            // called "hero#1".
            auto clip = std::make_shared<AnimationClip>(
                animation.name.empty() ? std::string(name) + "#" + std::to_string(i) : animation.name);
            clip->SetWrapMode(ExtrasWrapMode(animation));
            for (const auto& channel : animation.channels) AddChannel(*clip, model, channel, animation, paths);
            clips.push_back(std::move(clip));
        }
    } catch (const std::exception& e) {
        log::Error("model {} has a damaged animation: {}", name, e.what());
        // One damaged animation also drops the clips already built from this model, so a caller
        // gets either all of them or none.
        return {};
    }
    return clips;
}

}  // namespace kv::engine
