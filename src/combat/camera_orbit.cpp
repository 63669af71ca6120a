/*
 * Keeps a camera's orbit around its target as a distance, two angles and an offset, and turns them
 * into a relative position and a facing. The values change through direct calls, the text of bind
 * and value messages, or a shake. Value messages are read here only for their duration and turn
 * method; the rest goes on as the magnitude text of a new shake. Shakes run through m_shaker and
 * need the camera's own transform, so without one none starts.
 */
#include "combat/camera_orbit.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "combat/float_text.h"
#include "engine/core/scene_object.h"
#include "framework/core/util_script.h"

#include <cmath>
#include <vector>

namespace kv {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

/// The fields of a text body split at '|', or nothing when the body is no text.
std::optional<std::vector<std::string>> BodyFields(const Message& message) {
    // A body of another type gives nothing, which the caller treats as a message without effect.
    const auto* body = message.Body().Get<std::string>();
    if (!body) return std::nullopt;
    return text::Split(*body);
}

// Puts the leading fields back into one '|'-separated text for a shake to parse again. The count
// must not exceed the number of fields, so callers check the size first.
std::string JoinFirst(const std::vector<std::string>& fields, size_t count) {
    std::string joined;
    for (size_t i = 0; i < count; ++i) {
        if (i) joined += '|';
        joined += fields[i];
    }
    return joined;
}

}  // namespace

OrbitCameraEntity::OrbitCameraEntity(float verticalAngle, const engine::Vector3& offset)
    : m_fCurrentVerticalAngle(verticalAngle), m_vecOffset(offset) {
    // The call is virtual and made when a shake starts, so it reaches the derived camera's
    // override. The lambda holds this, and the camera must therefore stay at one address.
    m_shaker.beforeInit = [this](ShakeType made) { BeforeShakeInit(made); };
}

void OrbitCameraEntity::CallScript(std::string_view function, std::span<const script::Value> args) {
    try {
        Util::CallMethodV2(function, args);
    } catch (const Error& error) {
        log::Error("{}: {}", function, error.what());
    }
}

engine::SceneObject* OrbitCameraEntity::BodyObject(const Message& message) {
    const auto* ref = message.Body().Get<script::ObjectRef>();
    auto* object = ref ? ref->get() : nullptr;
    return dynamic_cast<engine::SceneObject*>(object);  // a component is not a scene object: it unbinds
}

engine::Vector3 OrbitCameraEntity::UpdateRelativePosition() {
    const float vertical = m_fCurrentVerticalAngle * kDegreesToRadians;
    const float horizontal = m_fCurrentHorizontalAngle * kDegreesToRadians;
    // Distance 10 at vertical angle 30 gives about 8.66 along the ground and 5 up. With horizontal
    // angle 0 the place is (8.66, 5, 0); with 90 the 8.66 lies along z instead.
    _distcHorizontal = m_fCurrentCameraDistance * std::cos(vertical);
    _distcVertical = m_fCurrentCameraDistance * std::sin(vertical);
    curRelativePos = {_distcHorizontal * std::cos(horizontal), _distcVertical, _distcHorizontal * std::sin(horizontal)};
    return curRelativePos;
}

void OrbitCameraEntity::LookAtTarget() {
    auto* target = _trFollowTarget.get();
    auto* own = _mTrans.get();
    if (target && own) own->LookAt(target->position() + m_vecOffset);
}

void OrbitCameraEntity::StartShake(std::string_view magnitude, float duration, ShakeType type, int32_t method,
                                   int32_t param) {
    auto* own = _mTrans.get();
    if (!own) return;
    // The follow target may be null here; only the camera's own transform is required.
    m_shaker.StartShake(*own, _trFollowTarget.get(), magnitude, duration, type, method, param);
}

void OrbitCameraEntity::ShakeByPreset(int32_t dataIndex, bool logOutOfRange) {
    auto* own = _mTrans.get();
    if (!own) return;
    m_shaker.Shake(*own, _trFollowTarget.get(), dataIndex, logOutOfRange);
}

bool OrbitCameraEntity::StepShake() {
    if (!m_shaker.current()) return false;
    m_shaker.Update(_mTrans.get());
    // Read again, because Update drops a shake that has finished.
    return m_shaker.current() != nullptr;
}

void OrbitCameraEntity::CleanShake() {
    if (auto* own = _mTrans.get()) m_shaker.Clean(*own);
}

void OrbitCameraEntity::SetCameraConfig(float distance, float vertical, float horizontal,
                                        const engine::Vector3& offset) {
    m_fCurrentCameraDistance = distance;
    m_fCurrentVerticalAngle = vertical;
    m_fCurrentHorizontalAngle = horizontal;
    m_vecOffset = offset;
    // The lines above only store, so the camera moves once, with all the new values in place.
    Calculate();
}

bool OrbitCameraEntity::HandleValueMessage(const Message& message) {
    const std::string_view name = message.NameText();
    const bool offset = name == "CG_CAMERA_VALUE_OFFSET";
    if (!offset && name != "CG_CAMERA_VALUE_TO") return false;
    if (auto fields = BodyFields(message)) {
        if (offset)
            StartValueOffset(*fields);
        else
            StartValueTo(*fields);
    }
    // The name alone decides the result: a message with a bad body starts nothing but still counts
    // as handled.
    return true;
}

void OrbitCameraEntity::StartValueOffset(const std::vector<std::string>& fields) {
    // Three changes (distance, horizontal angle, vertical angle) and then the seconds:
    // "2|0|10|0.5" becomes the magnitude "2|0|10" over 0.5 seconds.
    if (fields.size() < 4) return;
    auto duration = FloatOf(fields[3]);
    if (!duration) return;  // the running shake goes on
    StartShake(JoinFirst(fields, 3), *duration, ShakeType::ChangeValue, static_cast<int32_t>(engine::EaseType::linear),
               0);
}

void OrbitCameraEntity::StartValueTo(const std::vector<std::string>& fields) {
    // Distance, horizontal angle, vertical angle and offset x, y and z come first, then the
    // seconds and, if given, the way to turn. The two angles stand the other way round than in a
    // bind orbit.
    if (fields.size() < 7) return;
    auto duration = FloatOf(fields[6]);
    if (!duration) return;
    int32_t wrapMethod = 0;
    if (fields.size() > 7) {
        auto method = text::ParseNumber(fields[7]);
        if (!method) return;
        // Only 0, 1 and 2 mean a way to turn; any other number, however large, leaves the start angle alone.
        wrapMethod = std::fabs(*method) < 3 ? static_cast<int32_t>(*method) : -1;
    }
    StartShake(JoinFirst(fields, 6), *duration, ShakeType::ValueTo, static_cast<int32_t>(engine::EaseType::linear),
               wrapMethod);
}

bool OrbitCameraEntity::ApplyBindOrbit(const std::optional<std::string>& orbit) {
    if (!orbit || orbit->empty()) return false;
    const auto fields = text::Split(*orbit);
    // Five fields are refused because they fit neither form: four carry an offset y alone, six a
    // whole offset. Fields after the sixth are ignored.
    if (fields.size() < 4 || fields.size() == 5) return false;
    // All numbers are parsed before one is stored, so a bad field leaves the old orbit whole.
    std::vector<float> numbers;
    for (size_t i = 0; i < std::min<size_t>(fields.size(), 6); ++i) {
        auto number = FloatOf(fields[i]);
        if (!number) return false;
        numbers.push_back(*number);
    }
    m_fCurrentCameraDistance = numbers[0];
    m_fCurrentVerticalAngle = numbers[1];
    m_fCurrentHorizontalAngle = numbers[2];
    // "10|30|145|0.8" gives distance 10, vertical 30, horizontal 145 and offset (0, 0.8, 0).
    // Nothing is placed here: the new orbit shows only after a Calculate.
    m_vecOffset =
        numbers.size() == 4 ? engine::Vector3(0, numbers[3], 0) : engine::Vector3(numbers[3], numbers[4], numbers[5]);
    return true;
}

}  // namespace kv
