#include "engine/core/easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kv::engine {
namespace {

using std::numbers::pi_v;
constexpr float kPi = pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Each shape maps a progress x, 0 at the start and 1 at the end, to the share of the way covered.

template <int Power>
float PowerIn(float x) {
    float result = 1;
    for (int i = 0; i < Power; ++i) result *= x;
    return result;
}
template <float (*In)(float)>
float Out(float x) {
    return 1 - In(1 - x);
}
/// The in shape over the first half at double speed, the out shape over the second.
template <float (*In)(float)>
float InOut(float x) {
    return x < 0.5f ? In(2 * x) / 2 : 1 - In(2 - 2 * x) / 2;
}

float SineIn(float x) { return 1 - std::cos(x * kPi / 2); }
float ExpoIn(float x) { return x <= 0 ? 0 : std::exp2(10 * (x - 1)); }
/// A radicand below zero (a progress outside 0..1) would give no number; the curve stays at its edge instead.
float CircIn(float x) { return 1 - std::sqrt(std::max(0.0f, 1 - x * x)); }
float Linear(float x) { return x; }

float Spring(float x) {
    const float v = std::clamp(x, 0.0f, 1.0f);
    return (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1 - v, 2.2f) + v) * (1 + 1.2f * (1 - v));
}

float BounceOut(float x) {
    constexpr float k = 7.5625f, d = 2.75f;
    if (x < 1 / d) return k * x * x;
    if (x < 2 / d) return k * (x - 1.5f / d) * (x - 1.5f / d) + 0.75f;
    if (x < 2.5f / d) return k * (x - 2.25f / d) * (x - 2.25f / d) + 0.9375f;
    return k * (x - 2.625f / d) * (x - 2.625f / d) + 0.984375f;
}
float BounceIn(float x) { return 1 - BounceOut(1 - x); }

template <float Overshoot>
float BackIn(float x) {
    return x * x * ((Overshoot + 1) * x - Overshoot);
}

/// A swing that grows towards the end, one period every `Period` of progress; exactly 0 and 1 at the ends.
template <float Period>
float ElasticIn(float x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    constexpr float shift = Period / 4;  // starts the swing at a crest, so that it meets the end smoothly
    return -std::exp2(10 * (x - 1)) * std::sin((x - 1 - shift) * 2 * kPi / Period);
}
// The in-out curves stretch the period by half and raise the overshoot, so that each half swings and overshoots
// about as much as the plain in and out curves do.
constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

using Shape = float (*)(float);

template <Shape shape>
float Ease(float start, float end, float progress) {
    return start + (end - start) * shape(progress);
}

constexpr std::array<EasingFunction, 32> kCurves = {
    Ease<PowerIn<2>>,
    Ease<Out<PowerIn<2>>>,
    Ease<InOut<PowerIn<2>>>,
    Ease<PowerIn<3>>,
    Ease<Out<PowerIn<3>>>,
    Ease<InOut<PowerIn<3>>>,
    Ease<PowerIn<4>>,
    Ease<Out<PowerIn<4>>>,
    Ease<InOut<PowerIn<4>>>,
    Ease<PowerIn<5>>,
    Ease<Out<PowerIn<5>>>,
    Ease<InOut<PowerIn<5>>>,
    Ease<SineIn>,
    Ease<Out<SineIn>>,
    Ease<InOut<SineIn>>,
    Ease<ExpoIn>,
    Ease<Out<ExpoIn>>,
    Ease<InOut<ExpoIn>>,
    Ease<CircIn>,
    Ease<Out<CircIn>>,
    Ease<InOut<CircIn>>,
    Ease<Linear>,
    Ease<Spring>,
    Ease<BounceIn>,
    Ease<BounceOut>,
    Ease<InOut<BounceIn>>,
    Ease<BackIn<kBackOvershoot>>,
    Ease<Out<BackIn<kBackOvershoot>>>,
    Ease<InOut<BackIn<kBackInOutOvershoot>>>,
    Ease<ElasticIn<kElasticPeriod>>,
    Ease<Out<ElasticIn<kElasticPeriod>>>,
    Ease<InOut<ElasticIn<kElasticInOutPeriod>>>,
};

}  // namespace

EasingFunction EasingFor(int32_t easeType) {
    return easeType >= 0 && easeType < static_cast<int32_t>(kCurves.size()) ? kCurves[static_cast<size_t>(easeType)]
                                                                            : nullptr;
}

}  // namespace kv::engine
