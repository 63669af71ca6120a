#pragma once

#include <span>
#include <vector>

namespace kv::engine {

/// One key of a curve: a value at a time, with the slopes (value per second) arriving at and leaving the key. An
/// infinite slope holds the previous key's value up to the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A value over time through keyframes, cubic Hermite between neighbouring keys; before the first key it holds the
/// first value and after the last key the last value. Keys are kept in time order.
class Curve {
public:
    Curve() = default;
    /// Keys in any order; two keys at one time keep the later one.
    explicit Curve(std::vector<Keyframe> keys);
    /// Two keys, (0, 0) and (1, 1), with flat ends: rises over the first second and stays at 1.
    static Curve Default();
    /// A straight line between two keys, with matching tangents.
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// Adds a key in time order and returns its index; a key at the time of an existing one replaces it.
    size_t AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return m_keys; }
    size_t size() const { return m_keys.size(); }
    bool empty() const { return m_keys.empty(); }
    /// The time of the last key, 0 for an empty curve.
    float duration() const { return m_keys.empty() ? 0 : m_keys.back().time; }

    /// The value at a time; 0 for an empty curve.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> m_keys;
};

/// The Hermite form between two keys at s in [0, 1] of the way from a to b.
float Hermite(const Keyframe& a, const Keyframe& b, float s);

}  // namespace kv::engine
