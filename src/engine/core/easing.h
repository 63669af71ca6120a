#pragma once

#include <cstdint>

namespace kv::engine {

/// The easing curves of the camera shakes and of the interface tweens, numbered alike for both. Each curve maps a
/// progress of 0..1 between a start and an end value; linear and spring stand among the standard in, out and
/// in-out curves, and punch names no curve.
enum class EaseType : int32_t {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};

/// f(start, end, progress): start at progress 0 and end at progress 1.
using EasingFunction = float (*)(float start, float end, float progress);

/// The curve of an ease-type number; null for punch and for every number outside 0..31.
EasingFunction EasingFor(int32_t easeType);
inline EasingFunction EasingFor(EaseType easeType) { return EasingFor(static_cast<int32_t>(easeType)); }

}  // namespace kv::engine
