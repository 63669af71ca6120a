/*
 * Holds the timing shared by the camera shakes and the factory that turns a kind and its texts
 * into a shake object. A shake calls Begin with its leg time and then Advance once per frame,
 * which yields the eased position along the leg.
 */
#include "combat/shake_base_data.h"

#include "combat/camera_value_shakes.h"
#include "combat/float_text.h"
#include "combat/positional_shakes.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

namespace kv {

void ShakeProgress::Begin(float legSeconds) {
    // The factor's growth per second: a leg of 0.5 s gives 2. The fixed 1000 avoids a division by
    // zero.
    m_fAmountDelta = legSeconds > 0 ? std::fabs(1 / legSeconds) : 1000;
    m_fFactor = 0;
}

float ShakeProgress::Advance(engine::EasingFunction easing) {
    m_fFactor += m_fAmountDelta * ShakeBaseData::FrameTime();
    // Only the copy is clamped; m_fFactor keeps growing past 1, which is how the shakes detect the
    // end of a leg. With no easing function the motion is linear.
    const float t = std::clamp(m_fFactor, 0.0f, 1.0f);
    return easing ? easing(0, 1, t) : t;
}

ShakeBaseData::ShakeBaseData(float magnitude, float duration, ShakeType type, int32_t easeType)
    : type(type), easingMethod(engine::EasingFor(easeType)), m_fDuration(duration), m_fMagnitude(magnitude) {}

std::unique_ptr<ShakeBaseData> ShakeBaseData::createShakeData(std::string_view magnitude, float duration,
                                                              ShakeType type, int32_t easeType, int32_t param) {
    // The two kinds with several values read their own text; every other kind needs one number.
    if (type == ShakeType::ChangeValue) return ChangeValueOffsetShake::Make(magnitude, duration, easeType);
    if (type == ShakeType::ValueTo) return ChangeValueToShake::Make(magnitude, duration, easeType, param);
    // This applies to TurnBack as well: it does not use the number, yet a text that is no number
    // gives null for it too.
    auto number = FloatOf(magnitude);
    if (!number) return nullptr;
    const float m = *number;
    switch (type) {
        case ShakeType::Random: return std::make_unique<RandomShake>(m, duration, easeType);
        case ShakeType::ZoomInOut:
        case ShakeType::Forward:
        case ShakeType::ZoomOutIn: return std::make_unique<BackAndForthShake>(m, duration, type, easeType);
        case ShakeType::Horizontal:
        case ShakeType::Vertical: return std::make_unique<LeftAndRightShake>(m, duration, type, easeType);
        case ShakeType::TurnBack: return std::make_unique<TurnBackData>(duration, easeType);
        case ShakeType::ZoomIn:
        case ShakeType::ZoomOut:
        case ShakeType::HorizontalAngle:
        case ShakeType::VerticalAngle: return std::make_unique<ConfigDataShake>(m, duration, type, easeType);
        default: return nullptr;
    }
}

void ShakeBaseData::initWithOtherData(ICameraConfig&) {}

float ShakeBaseData::FrameTime() { return engine::Engine::Current().time().deltaTime(); }

}  // namespace kv
