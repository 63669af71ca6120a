/*
 * Shakes that ease a camera's orbit values through ICameraConfig and then have it re-place itself,
 * leaving the transforms they are given alone. onInit starts the progress, and initWithOtherData
 * takes the start and end values and sets m_bStart, without which onUpdate does nothing. The step
 * that passes the end writes the exact end values and sets m_bDone; the next onUpdate returns
 * true, on which the shaker calls resetPosition.
 */
#include "combat/camera_value_shakes.h"

#include "base/log.h"
#include "base/text.h"
#include "combat/float_text.h"

#include <optional>
#include <vector>

namespace kv {
namespace {

using engine::Vector3;

// t is not clamped: a value outside 0 to 1 carries the result past its ends. At 1 the result is
// the end value.
float Lerp(float from, float to, float t) { return (1 - t) * from + t * to; }

/// The numbers of '|'-separated fields [first, first + count), or nothing when one is no number.
std::optional<std::vector<float>> Numbers(const std::vector<std::string>& fields, size_t first, size_t count) {
    // The range must lie within the fields; callers check the size beforehand.
    std::vector<float> numbers;
    for (size_t i = first; i < first + count; ++i) {
        auto number = FloatOf(fields[i]);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

/// The horizontal start angle adjusted against the end so that the turn runs the way the wrap method picks:
/// 0 the shorter way, 1 towards larger angles, 2 towards smaller ones.
float WrapStartAngle(float start, float end, int32_t method) {
    // Only the start moves, so the turn finishes on the angle that was asked for. From 350 to 10,
    // methods 0 and 1 start at -10 and turn up by 20, while method 2 keeps 350 and turns down by
    // 340. In method 0 an exact half turn goes towards larger angles both ways: 200 to 20 starts
    // at -160, and 20 to 200 stays as it is. One shift of 360 is enough only for angles less than
    // a full turn apart.
    switch (method) {
        case 0:
            if (start > end && start - end >= 180) return start - 360;
            if (start < end && end - start > 180) return start + 360;
            return start;
        case 1: return start > end ? start - 360 : start;
        case 2: return start < end ? start + 360 : start;
        default: return start;
    }
}

}  // namespace

ConfigDataShake::ConfigDataShake(float magnitude, float duration, ShakeType type, int32_t easeType)
    : ShakeBaseData(magnitude, duration, type, easeType) {}

void ConfigDataShake::initWithOtherData(ICameraConfig& camera) {
    _cameraConfig = &camera;
    // For zooms the magnitude is a change, for angles the end itself. At distance 10 a magnitude
    // of 3 ends at 7 or 13, while a horizontal magnitude of 90 ends at 90 from wherever it began.
    // Types not named here drive the vertical angle, and Write has to divide them the same way.
    switch (type) {
        case ShakeType::ZoomIn:
            m_fFromValue = camera.CurrentCameraDistance();
            m_fToValue = m_fFromValue - m_fMagnitude;
            break;
        case ShakeType::ZoomOut:
            m_fFromValue = camera.CurrentCameraDistance();
            m_fToValue = m_fFromValue + m_fMagnitude;
            break;
        case ShakeType::HorizontalAngle:
            m_fFromValue = camera.CurrentHorizontalAngle();
            m_fToValue = m_fMagnitude;
            break;
        default:
            m_fFromValue = camera.CurrentVerticalAngle();
            m_fToValue = m_fMagnitude;
            break;
    }
    m_bDone = false;
    m_bStart = true;
}

// A shake stopped early leaves the camera's value where it had got to, unlike the orbit shakes
// below, which jump to their end.
void ConfigDataShake::resetPosition(engine::Transform&) { m_bDone = true; }

void ConfigDataShake::onInit(engine::Transform*, engine::Transform&) { m_progress.Begin(m_fDuration); }

bool ConfigDataShake::onUpdate(engine::Transform&) {
    if (!m_bStart) return false;
    if (m_bDone) return true;
    _updateValue();
    _cameraConfig->Calculate();
    return false;  // the camera learns of the end on its next update
}

void ConfigDataShake::_updateValue() {
    const float t = m_progress.Advance(easingMethod);
    Write(Lerp(m_fFromValue, m_fToValue, t));
    // The factor passes 1 on the last step. The exact end replaces the eased value before
    // Calculate runs, so the camera is not placed from an overshoot.
    if (m_progress.m_fFactor > 1) {
        Write(m_fToValue);
        m_bDone = true;
    }
}

void ConfigDataShake::Write(float value) {
    if (type == ShakeType::ZoomIn || type == ShakeType::ZoomOut)
        _cameraConfig->SetCurrentCameraDistance(value);
    else if (type == ShakeType::HorizontalAngle)
        _cameraConfig->SetCurrentHorizontalAngle(value);
    else
        _cameraConfig->SetCurrentVerticalAngle(value);
}

OrbitValuesShake::OrbitValuesShake(float duration, ShakeType type, int32_t easeType)
    : ShakeBaseData(0, duration, type, easeType) {}

void OrbitValuesShake::onInit(engine::Transform*, engine::Transform&) { m_progress.Begin(m_fDuration); }

void OrbitValuesShake::TakeStart(ICameraConfig& camera) {
    _cameraConfig = &camera;
    // The order distance, horizontal angle, vertical angle holds for both arrays; WriteAt and the
    // value texts depend on it.
    m_arrayFromValue = {camera.CurrentCameraDistance(), camera.CurrentHorizontalAngle(), camera.CurrentVerticalAngle()};
}

// Virtual, so a subclass can move more values at the same t, both on each step and in Finish.
void OrbitValuesShake::WriteAt(float t) {
    _cameraConfig->SetCurrentCameraDistance(Lerp(m_arrayFromValue[0], m_arrayToValue[0], t));
    _cameraConfig->SetCurrentHorizontalAngle(Lerp(m_arrayFromValue[1], m_arrayToValue[1], t));
    _cameraConfig->SetCurrentVerticalAngle(Lerp(m_arrayFromValue[2], m_arrayToValue[2], t));
}

bool OrbitValuesShake::onUpdate(engine::Transform&) {
    if (!m_bStart) return false;
    if (m_bDone) return true;
    // Advance must come before the test, as it moves m_fFactor on.
    const float t = m_progress.Advance(easingMethod);
    if (m_progress.m_fFactor > 1) {
        WriteAt(1);
        m_bDone = true;
    } else {
        WriteAt(t);
    }
    _cameraConfig->Calculate();
    return false;  // the camera learns of the end on its next update
}

void OrbitValuesShake::Finish() {
    // Writes the end values whether or not the shake got there: one going from distance 10 to 14
    // and stopped at 12 puts the camera at 14. After a full run this repeats the values already
    // written.
    WriteAt(1);
    _cameraConfig->Calculate();
    // The saved view is released here, so the camera can save a new one for a later shake.
    if (auto* saved = _cameraConfig->savedView()) saved->resetBackupCameraConfig();
}

void OrbitValuesShake::resetPosition(engine::Transform&) {
    // A shake that never started has no end values worth writing: the camera keeps its view.
    if (m_bStart) Finish();
    m_bDone = true;
}

TurnBackData::TurnBackData(float duration, int32_t easeType)
    : OrbitValuesShake(duration, ShakeType::TurnBack, easeType) {}

void TurnBackData::initWithOtherData(ICameraConfig& camera) {
    TakeStart(camera);
    auto* saved = camera.savedView();
    // With no saved view there is nothing to return to. m_bStart is not set, and resetPosition
    // then leaves the orbit as it is.
    if (!saved) {
        log::Error("error~~~");
        return;
    }
    m_arrayToValue = {saved->backupDistance(), saved->backupHorizontalAngle(), saved->backupVerticalAngle()};
    m_bDone = false;
    m_bStart = true;
}

std::unique_ptr<ChangeValueOffsetShake> ChangeValueOffsetShake::Make(std::string_view changes, float duration,
                                                                     int32_t easeType) {
    const auto fields = text::Split(changes);
    // Fewer than three fields or a field that is no number gives null instead of a shake; fields
    // after the third are ignored.
    auto numbers = fields.size() >= 3 ? Numbers(fields, 0, 3) : std::nullopt;
    if (!numbers) return nullptr;
    return std::unique_ptr<ChangeValueOffsetShake>(
        new ChangeValueOffsetShake({(*numbers)[0], (*numbers)[1], (*numbers)[2]}, duration, easeType));
}

ChangeValueOffsetShake::ChangeValueOffsetShake(const Values& changes, float duration, int32_t easeType)
    : OrbitValuesShake(duration, ShakeType::ChangeValue, easeType) {
    // Holds the changes until initWithOtherData turns them into end values.
    m_arrayToValue = changes;
}

void ChangeValueOffsetShake::initWithOtherData(ICameraConfig& camera) {
    TakeStart(camera);
    // Adds in place, so it must run only once for each shake. Changes of 2, 0 and -10 on an orbit
    // of 10, 145 and 30 give the ends 12, 145 and 20.
    for (size_t i = 0; i < m_arrayToValue.size(); ++i) m_arrayToValue[i] += m_arrayFromValue[i];
    m_bDone = false;
    m_bStart = true;
}

std::unique_ptr<ChangeValueToShake> ChangeValueToShake::Make(std::string_view values, float duration, int32_t easeType,
                                                             int32_t wrapMethod) {
    const auto fields = text::Split(values);
    auto ends = fields.size() >= 3 ? Numbers(fields, 0, 3) : std::nullopt;
    if (!ends) return nullptr;
    // Exactly six fields bring their own offset; with three or any other larger count this default
    // stays.
    Vector3 offset(0, 0.8f, 0);
    if (fields.size() == 6) {
        auto xyz = Numbers(fields, 3, 3);
        if (!xyz) return nullptr;
        offset = Vector3((*xyz)[0], (*xyz)[1], (*xyz)[2]);
    }
    return std::unique_ptr<ChangeValueToShake>(
        new ChangeValueToShake({(*ends)[0], (*ends)[1], (*ends)[2]}, offset, duration, easeType, wrapMethod));
}

ChangeValueToShake::ChangeValueToShake(const Values& ends, const Vector3& offset, float duration, int32_t easeType,
                                       int32_t wrapMethod)
    : OrbitValuesShake(duration, ShakeType::ValueTo, easeType), toOffset(offset), horizontal_method(wrapMethod) {
    m_arrayToValue = ends;
}

void ChangeValueToShake::initWithOtherData(ICameraConfig& camera) {
    TakeStart(camera);
    // A shift by 360 does not make the camera jump at the start, since sine and cosine repeat
    // after a full turn.
    m_arrayFromValue[1] = WrapStartAngle(m_arrayFromValue[1], m_arrayToValue[1], horizontal_method);
    fromOffset = camera.CenterOffset();
    m_bDone = false;
    m_bStart = true;
}

void ChangeValueToShake::WriteAt(float t) {
    OrbitValuesShake::WriteAt(t);
    // The offset uses the same t as the orbit, so the point looked at arrives together with the
    // camera.
    _cameraConfig->SetCenterOffset(fromOffset * (1 - t) + toOffset * t);
}

}  // namespace kv
