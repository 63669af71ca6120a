/*
 * Translates floating-text animation definitions between JSON and HUDTextAnimationDefine, and
 * makes the HUDRoot that holds them reachable. One field list, EachField, serves both directions:
 * Reader checks and assigns, Writer stores, so the two use the same key names. OnCreate records
 * the component in a slot kept as an engine service, where Instance finds it. A definition's place
 * in the list is its kind, so reordering the list changes what each kind number means.
 */
#include "ui/hud_root.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <nlohmann/json.hpp>

namespace kv {

namespace {

using Json = nlohmann::json;

/// The last root made, per running client.
struct HudRootSlot {
    engine::Ref<HUDRoot> root;
};

// Accepts integers as well as fractions, so 1 reads as 1.0; the text "1" and the value true are
// refused.
float Number(const Json& value) {
    if (!value.is_number()) throw Error("a definition holds '{}' where a number belongs", value.dump());
    return value.get<float>();
}

// The length must match exactly: [1, 2] read as Numbers<3> throws instead of leaving the third
// number at 0.
template <int N>
std::array<float, N> Numbers(const Json& value) {
    if (!value.is_array() || value.size() != N) throw Error("'{}' is not an array of {} numbers", value.dump(), N);
    std::array<float, N> numbers{};
    for (int i = 0; i < N; ++i) numbers[static_cast<size_t>(i)] = Number(value[static_cast<size_t>(i)]);
    return numbers;
}

engine::Curve ReadCurve(const Json& value) {
    if (!value.is_array() || value.empty()) throw Error("a curve needs a non-empty array of keys");
    engine::Curve curve;
    for (const auto& key : value) {
        // A key is time, value, in-tangent and out-tangent, the order WriteCurve stores: [0.5, 1,
        // 0, 0] puts the value 1 at time 0.5 with flat tangents.
        const auto k = Numbers<4>(key);
        curve.AddKey({k[0], k[1], k[2], k[3]});
    }
    return curve;
}

Json WriteCurve(const engine::Curve& curve) {
    Json keys = Json::array();
    for (auto& key : curve.keys()) keys.push_back({key.time, key.value, key.inTangent, key.outTangent});
    return keys;
}

/// Visits every field of a definition with its stored name, reading or writing it.
template <class Visit>
void EachField(HUDTextAnimationDefine& d, Visit&& visit) {
    // These names are the stored keys. Changing one makes Reader pass over older data without an
    // error, and a member not visited here is neither read nor written.
    visit("description", d.description);
    visit("startScale", d.startScale);
    visit("scale", d.scale);
    visit("scaleCurve", d.scaleCurve);
    visit("startOffset", d.startOffset);
    visit("followTarget", d.followTarget);
    visit("offset", d.offset);
    visit("offsetX", d.offsetX);
    visit("offsetY", d.offsetY);
    visit("startAngle", d.startAngle);
    visit("rotate", d.rotate);
    visit("rotateX", d.rotateX);
    visit("rotateY", d.rotateY);
    visit("rotateZ", d.rotateZ);
    visit("startColor", d.startColor);
    visit("changeColor", d.changeColor);
    visit("colorCurves", d.colorCurves);
    visit("endColor", d.endColor);
    visit("useVelocityType", d.useVelocityType);
    visit("gravity", d.gravity);
    visit("startVelocity", d.startVelocity);
    visit("useRandomStartVelocity", d.useRandomStartVelocity);
    visit("minVelocity", d.minVelocity);
    visit("maxVelocity", d.maxVelocity);
    visit("lifeTime", d.lifeTime);
}

struct Reader {
    const Json& object;
    template <class T>
    void operator()(const char* name, T& field) const {
        auto it = object.find(name);
        // An absent key keeps the member's default, so a definition may be partial; a key that
        // holds null is not absent and fails the type check.
        if (it == object.end()) return;
        const Json& v = *it;
        if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) throw Error("'{}' is not text", name);
            field = v.get<std::string>();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) throw Error("'{}' is not true or false", name);
            field = v.get<bool>();
        } else if constexpr (std::is_same_v<T, float>) {
            field = Number(v);
        } else if constexpr (std::is_same_v<T, engine::Vector2>) {
            auto n = Numbers<2>(v);
            field = {n[0], n[1]};
        } else if constexpr (std::is_same_v<T, engine::Vector3>) {
            auto n = Numbers<3>(v);
            field = {n[0], n[1], n[2]};
        } else if constexpr (std::is_same_v<T, engine::Color>) {
            auto n = Numbers<4>(v);
            field = {n[0], n[1], n[2], n[3]};
        } else {
            // Whatever no branch above matches is read as a curve, so a field of a new type needs
            // its own branch before this one.
            field = ReadCurve(v);
        }
    }
};

struct Writer {
    Json& object;
    template <class T>
    void operator()(const char* name, T& field) const {
        if constexpr (std::is_same_v<T, engine::Vector2>)
            object[name] = {field.x, field.y};
        else if constexpr (std::is_same_v<T, engine::Vector3>)
            object[name] = {field.x, field.y, field.z};
        else if constexpr (std::is_same_v<T, engine::Color>)
            object[name] = {field.r, field.g, field.b, field.a};
        else if constexpr (std::is_same_v<T, engine::Curve>)
            object[name] = WriteCurve(field);
        else
            object[name] = field;
    }
};

}  // namespace

HUDTextAnimationDefines ParseAnimationDefines(std::string_view json) {
    // Comes before parsing, because the error messages above dump the offending value, and dump
    // recurses once per level.
    if (text::JsonNestsTooDeep(json))
        throw Error("the floating-text definitions are nested more than {} deep", text::kJsonDepthLimit);
    Json root;
    try {
        root = Json::parse(json);
    } catch (const std::exception& e) {
        throw Error("the floating-text definitions are not JSON: {}", e.what());
    }
    if (!root.is_array()) throw Error("the floating-text definitions are not an array");
    HUDTextAnimationDefines defines;
    for (const auto& entry : root) {
        // One bad entry fails the whole call, so the caller never receives a partly filled list.
        if (!entry.is_object()) throw Error("a floating-text definition is not an object");
        EachField(defines.emplace_back(), Reader{entry});
    }
    return defines;
}

std::string AnimationDefinesJson(const HUDTextAnimationDefines& defines) {
    Json root = Json::array();
    // A copy, because EachField takes a definition it may write to.
    for (auto define : defines) {
        Json object = Json::object();
        EachField(define, Writer{object});
        root.push_back(std::move(object));
    }
    return root.dump();
}

void HUDRoot::Describe(engine::ComponentTypeBuilder<HUDRoot>& type) {
    type.Field("animationDefineList", &HUDRoot::animationDefineList);
}

// Null when no engine runs, when no root has been recorded in it, or when the recorded root is
// gone.
HUDRoot* HUDRoot::Instance() {
    auto* slot = engine::Engine::Running() ? engine::Engine::Current().FindService<HudRootSlot>() : nullptr;
    return slot ? slot->root.get() : nullptr;
}

void HUDRoot::OnCreate() { engine::Engine::Current().Service<HudRootSlot>().root = this; }

// The kind is the index: a list of five accepts 0 to 4. The reference points into the list, so it
// must not be kept across a change to it.
const HUDTextAnimationDefine& HUDRoot::Define(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(animationDefineList.size()))
        throw Error("there is no floating-text kind {}; the list holds {}", kind, animationDefineList.size());
    return animationDefineList[static_cast<size_t>(kind)];
}

void HUDRoot::ClearHudText() {
    for (auto& text : m_listHudText)
        if (text) text->Destroy();
    m_listHudText.clear();
}

}  // namespace kv
