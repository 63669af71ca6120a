#pragma once

#include "engine/animation/curve.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// How one kind of floating text moves: its start, scale, colour, drift, turn and fall over its age, and how long
/// it lives. Curves run over real seconds since the text started.
struct HUDTextAnimationDefine {
    std::string description = "飄字运动曲线定义";
    engine::Vector3 startScale{1, 1, 1};
    bool scale = false;
    engine::Curve scaleCurve = engine::Curve::Default();
    engine::Vector3 startOffset{0, 0, 0};
    bool followTarget = false;
    bool offset = false;
    engine::Curve offsetX = engine::Curve::Default();
    engine::Curve offsetY = engine::Curve::Default();
    engine::Vector3 startAngle{0, 0, 0};
    bool rotate = false;
    engine::Curve rotateX = engine::Curve::Default();
    engine::Curve rotateY = engine::Curve::Default();
    engine::Curve rotateZ = engine::Curve::Default();
    engine::Color startColor{1, 1, 1, 1};
    bool changeColor = false;
    engine::Curve colorCurves = engine::Curve::Default();
    engine::Color endColor{1, 1, 1, 1};
    bool useVelocityType = false;
    float gravity = -10;
    engine::Vector2 startVelocity{0, 0};
    bool useRandomStartVelocity = false;
    engine::Vector2 minVelocity{0, 0};
    engine::Vector2 maxVelocity{0, 0};
    float lifeTime = 0;  // seconds; 0 or less: the text never ends by itself
};

using HUDTextAnimationDefines = std::vector<HUDTextAnimationDefine>;

/// Reads the definitions from their stored form, a JSON array of objects named like the fields (vectors and
/// colours as arrays, curves as arrays of [time, value, in, out] keys); raises kv::Error for a damaged one.
HUDTextAnimationDefines ParseAnimationDefines(std::string_view json);
std::string AnimationDefinesJson(const HUDTextAnimationDefines& defines);

/// The scene's list of floating-text motions, indexed by kind. The last one made is the one in use.
class HUDRoot final : public engine::Component {
public:
    static constexpr std::string_view kName = "HUDRoot";
    static void Describe(engine::ComponentTypeBuilder<HUDRoot>& type);

    /// The last root made in the running client, or null.
    static HUDRoot* Instance();

    void OnCreate() override;

    /// The definition of a kind; raises kv::Error for a kind outside the list.
    const HUDTextAnimationDefine& Define(int kind) const;
    void ClearHudText();

    HUDTextAnimationDefines animationDefineList;
    std::vector<engine::Ref<engine::SceneObject>> m_listHudText;
};

}  // namespace kv

namespace kv::engine {
/// The definitions are stored as their JSON text.
template <>
struct FieldCodec<kv::HUDTextAnimationDefines> {
    static FieldValue Encode(const kv::HUDTextAnimationDefines& value) { return kv::AnimationDefinesJson(value); }
    static kv::HUDTextAnimationDefines Decode(const FieldValue& value, std::string_view field) {
        if (std::holds_alternative<std::monostate>(value)) return {};
        auto* text = std::get_if<std::string>(&value);
        if (!text) ThrowFieldKind(field, "the JSON text of the definitions");
        return kv::ParseAnimationDefines(*text);
    }
};
}  // namespace kv::engine
