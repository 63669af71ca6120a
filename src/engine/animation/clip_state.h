#pragma once

#include "engine/animation/animation_clip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv::engine {

/// How one clip plays on one clip player: its playing time, speed, weight and layer. The player owns its states and
/// hands them out as shared records, so a state held elsewhere stays readable after its clip is removed.
class ClipState {
public:
    ClipState(std::string name, ClipPtr clip) : m_name(std::move(name)), m_clip(std::move(clip)) {}

    const std::string& name() const { return m_name; }
    const ClipPtr& clip() const { return m_clip; }
    float length() const { return m_clip->length(); }

    /// Playing, or fading out.
    bool enabled() const { return m_enabled; }
    /// Seconds played since the start, growing past the length while the clip loops.
    float time() const { return m_time; }
    /// Jumps to a time; events between the old and the new time do not fire.
    void SetTime(float seconds) { m_time = m_eventTime = seconds; }
    float normalizedTime() const { return length() > 0 ? m_time / length() : 0; }
    void SetNormalizedTime(float fraction) { SetTime(fraction * length()); }
    float weight() const { return m_weight; }
    void SetWeight(float weight) {
        m_weight = weight;
        m_fadeRate = 0;
    }

    /// Playing speed; 1 is as keyed.
    float speed = 1;
    /// Higher layers take their weight first; lower layers share what is left.
    int layer = 0;
    /// Default takes the player's mode, and failing that the clip's.
    WrapMode wrapMode = WrapMode::Default;

private:
    friend class ClipPlayer;
    struct Binding {
        int target = -1;  // transform or field target of the player; -1 when the path names nothing
        uint8_t property = 0;
    };

    std::string m_name;
    ClipPtr m_clip;
    bool m_enabled = false;
    bool m_finishing = false;  // reached its end (or faded out) in this step; sampled once more, then stopped
    float m_time = 0;
    float m_eventTime = 0;  // the time up to which events have fired
    float m_weight = 1;
    float m_fadeTarget = 1;
    float m_fadeRate = 0;  // weight per second; 0 while no fade runs
    bool m_stopWhenFaded = false;
    std::vector<Binding> m_bindings;     // one per curve of the clip
    std::vector<int> m_rotationTargets;  // transform targets whose rotation this clip drives
};

}  // namespace kv::engine
