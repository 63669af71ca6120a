/*
 * Turns the text names of wrap modes and curve properties into enum values, folds a running time
 * into a clip's length, and keeps a clip's curves and events. The loaders fill a clip through
 * AddCurve and AddEvent; the player then samples the curves at WrapTime and walks the events.
 * Curves are only appended, so a curve's index stays valid for the bindings a player pairs with
 * it. Events are kept sorted on insertion, which the player's forward and backward passes rely on
 * for their firing order.
 */
#include "engine/animation/animation_clip.h"

#include "base/text.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

std::optional<WrapMode> ParseWrapMode(std::string_view text) {
    const std::string name = text::ToLowerAscii(text::Trim(text));
    if (name == "default") return WrapMode::Default;
    if (name == "once" || name == "clamp") return WrapMode::Once;
    if (name == "loop") return WrapMode::Loop;
    if (name == "pingpong") return WrapMode::PingPong;
    if (name == "clampforever") return WrapMode::ClampForever;
    // The numbers are the enum's own values, which skip 3: "4" gives PingPong, "3" falls through
    // to nullopt.
    if (auto number = text::ParseInt(name)) {
        switch (*number) {
            case 0: return WrapMode::Default;
            case 1: return WrapMode::Once;
            case 2: return WrapMode::Loop;
            case 4: return WrapMode::PingPong;
            case 8: return WrapMode::ClampForever;
            default: break;
        }
    }
    return std::nullopt;
}

float WrapTime(WrapMode mode, float time, float length) {
    // Written as a negation so that a NaN length also returns 0; a zero length would make fmod
    // give NaN.
    if (!(length > 0)) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            float local = std::fmod(time, length);
            // fmod keeps the sign of the time: -0.25 in a clip of length 1 gives -0.25, moved up
            // to 0.75.
            return local < 0 ? local + length : local;
        }
        case WrapMode::PingPong: {
            // One period is there and back: with length 2, time 3 stays 3 within the period of 4
            // and maps to 4 - 3 = 1.
            float local = std::fmod(time, 2 * length);
            if (local < 0) local += 2 * length;
            return local > length ? 2 * length - local : local;
        }
        default: return std::clamp(time, 0.0f, length);
    }
}

bool ClipEvent::SameAs(const ClipEvent& other) const {
    return time == other.time && functionName == other.functionName && stringParameter == other.stringParameter &&
           floatParameter == other.floatParameter && intParameter == other.intParameter;
}

namespace {
int PartIndex(std::string_view part) {
    static constexpr std::string_view kParts[] = {"x", "y", "z", "w"};
    static constexpr std::string_view kColour[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
        if (part == kParts[i] || part == kColour[i]) return i;
    return -1;
}
}  // namespace

bool ParseClipProperty(std::string_view name, ClipCurve& curve) {
    const auto parts = text::Split(name, '.');
    if (parts.size() == 2 && (parts[0] == "localPosition" || parts[0] == "localScale" || parts[0] == "localRotation")) {
        const int index = PartIndex(parts[1]);
        if (index < 0 || (index == 3 && parts[0] != "localRotation")) return false;
        const auto first = parts[0] == "localPosition"   ? ClipProperty::PositionX
                           : parts[0] == "localRotation" ? ClipProperty::RotationX
                                                         : ClipProperty::ScaleX;
        // Needs the parts of each property to be consecutive enumerators: "localRotation.z" is
        // RotationX + 2.
        curve.property = static_cast<ClipProperty>(static_cast<int>(first) + index);
        return true;
    }
    if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty()) return false;
    curve.property = ClipProperty::Field;
    curve.componentType = parts[0];
    curve.field = parts[1];
    curve.fieldPart = parts.size() == 3 ? PartIndex(parts[2]) : -1;
    // An unknown part such as "TypeName.field.q" fails only after `curve` has been written to, so
    // a caller must drop the curve on false.
    return parts.size() == 2 || curve.fieldPart >= 0;
}

void AnimationClip::AddCurve(ClipCurve curve) {
    m_length = std::max(m_length, curve.curve.duration());
    m_curves.push_back(std::move(curve));
    ++m_curvesVersion;
}

void AnimationClip::AddEvent(ClipEvent event) {
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](float time, const auto& existing) { return time < existing->time; });
    // Each event is a shared constant object, so a player can hold one while this vector grows and
    // moves.
    m_events.insert(at, std::make_shared<const ClipEvent>(std::move(event)));
}

bool AnimationClip::HasEvent(const ClipEvent& event) const {
    return std::any_of(m_events.begin(), m_events.end(), [&](const auto& existing) { return existing->SameAs(event); });
}

std::vector<ClipEvent> AnimationClip::Events() const {
    std::vector<ClipEvent> copies;
    copies.reserve(m_events.size());
    for (const auto& event : m_events) copies.push_back(*event);
    return copies;
}

}  // namespace kv::engine
