/*
 * Keeps a curve's keys sorted by time and interpolates between the two around the asked time.
 * Construction goes through AddKey, whose ordering Evaluate's binary search relies on.
 */
#include "engine/animation/curve.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

Curve::Curve(std::vector<Keyframe> keys) {
    for (const auto& key : keys) AddKey(key);
}

Curve Curve::Default() { return Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // With equal times the slope is 0 instead of a division by zero, and the second key replaces
    // the first, leaving a constant valueEnd.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
    return Curve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

size_t Curve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    // Replacing on an equal time keeps two keys from sharing one, which would make Evaluate divide
    // by zero.
    if (at != m_keys.end() && at->time == key.time) {
        *at = key;
    } else {
        at = m_keys.insert(at, key);
    }
    return static_cast<size_t>(at - m_keys.begin());
}

float Hermite(const Keyframe& a, const Keyframe& b, float s) {
    // Returns early because an infinite tangent in the sum below would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float span = b.time - a.time;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per second, so span scales them to s. Default() at 0.25 gives h01 = 0.15625.
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

float Curve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    if (!(time > m_keys.front().time)) return m_keys.front().value;  // NaN also lands here
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The returns above leave time strictly between first and last key, so next and its
    // predecessor both exist.
    auto next =
        std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    return Hermite(a, b, (time - a.time) / (b.time - a.time));
}

}  // namespace kv::engine
