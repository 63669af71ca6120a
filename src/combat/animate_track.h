#pragma once

#include "engine/core/component_type.h"
#include "engine/core/math.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <vector>

namespace kv {

/// A key record of the effect animators: a time in seconds from the start of its track and a value. Templates
/// store a key list as one flat list of numbers, the numbers of each key after one another (time first).
template <class Key>
concept AnimateKey = requires(const Key& key, const double* numbers) {
    { Key::kNumbers } -> std::convertible_to<size_t>;
    { key.time } -> std::convertible_to<float>;
    key.Numbers();
    { Key::FromNumbers(numbers) } -> std::same_as<Key>;
};

/// Where a track stands: the key it heads for, its elapsed time and whether it runs.
struct AnimateTrack {
    size_t index = 0;
    float time = 0;
    bool running = false;

    /// Back to the start; it runs only with keys.
    void Restart(bool hasKeys) {
        index = 0;
        time = 0;
        running = hasKeys;
    }
};

/// What a track's step means for the rest of its animator's frame.
enum class TrackStep {
    Continue,  // go on with the next track
    EndFrame,  // the track ended or wrapped: the animator's other tracks wait for the next frame
};

/// The fraction of the way from key a to key b at a time; two keys at the same time give b.
inline float KeyFraction(float time, float ta, float tb) { return tb > ta ? (time - ta) / (tb - ta) : 1.0f; }

/// One frame of a track over its keys. Before the first key's time nothing is written; from then on write(a, b, f)
/// gets the two keys around the track's time and the fraction between them. The index advances by at most one key a
/// frame. Past the last key a looping track starts over; another stops and calls finish(last key).
template <AnimateKey Key, class Write, class Finish>
TrackStep StepTrack(AnimateTrack& track, const std::vector<Key>& keys, bool loop, float frameTime, Write write,
                    Finish finish) {
    if (!track.running) return TrackStep::Continue;
    if (keys.empty()) {
        track.running = false;
        return TrackStep::Continue;
    }
    track.time += frameTime;
    if (track.time > keys[track.index].time) {
        ++track.index;
        if (track.index >= keys.size()) {
            if (loop) {
                track.index = 0;
                track.time = 0;
            } else {
                track.running = false;
                finish(keys.back());
            }
            return TrackStep::EndFrame;
        }
    }
    if (track.index > 0) {
        const Key& a = keys[track.index - 1];
        const Key& b = keys[track.index];
        write(a, b, KeyFraction(track.time, a.time, b.time));
    }
    return TrackStep::Continue;
}

/// Component-wise a + (b − a) × f.
inline float Mix(float a, float b, float f) { return a + (b - a) * f; }
inline engine::Vector2 Mix(const engine::Vector2& a, const engine::Vector2& b, float f) { return a + (b - a) * f; }
inline engine::Vector3 Mix(const engine::Vector3& a, const engine::Vector3& b, float f) { return a + (b - a) * f; }
inline engine::Color Mix(const engine::Color& a, const engine::Color& b, float f) {
    return {Mix(a.r, b.r, f), Mix(a.g, b.g, f), Mix(a.b, b.b, f), Mix(a.a, b.a, f)};
}

/// A key of a 3-vector: a scale, Euler angles or a position.
struct AnimateVectorKey {
    static constexpr size_t kNumbers = 4;
    float time = 0;
    engine::Vector3 vec{0, 0, 0};

    std::array<double, kNumbers> Numbers() const { return {time, vec.x, vec.y, vec.z}; }
    static AnimateVectorKey FromNumbers(const double* n) {
        return {static_cast<float>(n[0]),
                {static_cast<float>(n[1]), static_cast<float>(n[2]), static_cast<float>(n[3])}};
    }
};

}  // namespace kv

namespace kv::engine {

/// A key list travels through templates as a flat list of numbers; a list whose length is no whole number of keys
/// is refused.
template <kv::AnimateKey Key>
struct FieldCodec<std::vector<Key>> {
    static FieldValue Encode(const std::vector<Key>& keys) {
        std::vector<double> numbers;
        numbers.reserve(keys.size() * Key::kNumbers);
        for (const Key& key : keys)
            for (double number : key.Numbers()) numbers.push_back(number);
        return numbers;
    }
    static std::vector<Key> Decode(const FieldValue& value, std::string_view field) {
        const auto* numbers = std::get_if<std::vector<double>>(&value);
        if (!numbers || numbers->size() % Key::kNumbers != 0) ThrowFieldKind(field, "a list of key numbers");
        std::vector<Key> keys;
        for (size_t i = 0; i < numbers->size(); i += Key::kNumbers)
            keys.push_back(Key::FromNumbers(numbers->data() + i));
        return keys;
    }
};

}  // namespace kv::engine
