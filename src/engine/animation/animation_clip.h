#pragma once

#include "engine/animation/curve.h"
#include "engine/core/asset.h"
#include "engine/core/enum_names.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// What a clip does past its end. Default takes the clip's own mode (on a clip: Once).
enum class WrapMode : uint8_t { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

/// Reads "once", "loop", "pingpong", "clampforever" or "default" (any case), or the mode's number.
std::optional<WrapMode> ParseWrapMode(std::string_view text);
/// The time inside [0, length] that a playing time maps to.
float WrapTime(WrapMode mode, float time, float length);

/// A call placed on a clip: when the clip plays past `time`, the named handler of every component on the animated
/// object is called with the text parameter.
struct ClipEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    /// When set, an event that reaches no handler writes a warning.
    bool requireReceiver = true;

    /// The same call at the same time; whether a receiver is required does not count.
    bool SameAs(const ClipEvent& other) const;
};

/// What a clip curve drives: a part of the local placement of a transform, or a declared number field of a
/// component ("TypeName.field", or one part of a vector or colour field: "TypeName.field.x").
enum class ClipProperty : uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    RotationW,
    ScaleX,
    ScaleY,
    ScaleZ,
    Field,
};

/// One animated value: the object it applies to, by its path of names below the clip player's object ("" is that
/// object), the property and its curve.
struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::PositionX;
    std::string componentType;  // Field only
    std::string field;          // Field only
    int fieldPart = -1;         // Field only: -1 for a plain number, else x, y, z, w (r, g, b, a) as 0 to 3
    Curve curve;
};

/// Parses a property name: "localPosition.x", "localRotation.w", "localScale.z" or "TypeName.field[.part]". Fills
/// the property fields of `curve`; false for a name it cannot read.
bool ParseClipProperty(std::string_view name, ClipCurve& curve);

/// A keyframed animation of an object and its descendants, with the calls placed on it. Clips are shared assets:
/// events added at run time reach every player of the clip for as long as the clip lives.
class AnimationClip : public Asset {
public:
    explicit AnimationClip(std::string name) : Asset(std::move(name)) {}

    /// Seconds; the last key of any curve unless set.
    float length() const { return m_length; }
    void SetLength(float seconds) { m_length = seconds; }
    float frameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    WrapMode wrapMode() const { return m_wrapMode; }
    void SetWrapMode(WrapMode mode) { m_wrapMode = mode; }

    /// Adds a curve; the length grows to its last key.
    void AddCurve(ClipCurve curve);
    const std::vector<ClipCurve>& curves() const { return m_curves; }
    /// Changes each time a curve is added, so that players bind again.
    uint32_t curvesVersion() const { return m_curvesVersion; }

    /// Adds an event after those already at its time.
    void AddEvent(ClipEvent event);
    /// Whether an event with the same call and time is on the clip.
    bool HasEvent(const ClipEvent& event) const;
    /// A copy of the events, in time order.
    std::vector<ClipEvent> Events() const;
    /// The shared events themselves, in time order; players hold them while they fire.
    const std::vector<std::shared_ptr<const ClipEvent>>& events() const { return m_events; }

private:
    float m_length = 0;
    float m_frameRate = 30;
    WrapMode m_wrapMode = WrapMode::Once;
    std::vector<ClipCurve> m_curves;
    uint32_t m_curvesVersion = 0;
    std::vector<std::shared_ptr<const ClipEvent>> m_events;
};

using ClipPtr = std::shared_ptr<AnimationClip>;

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kWrapModeNames[] = {
    {0, "Default"}, {1, "Once"}, {2, "Loop"}, {4, "PingPong"}, {8, "ClampForever"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<WrapMode> = kWrapModeNames;

}  // namespace kv::engine
