#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"

#include <memory>
#include <vector>

namespace kv::engine {

class AudioDevice;

/// Plays a clip from its scene object. Flat (spatial blend 0) it is heard alike on both sides; spatial (blend 1)
/// it is panned from where it stands to the listener and falls off with distance: full volume within minDistance,
/// then minDistance / distance out to maxDistance, and no quieter beyond. A blend between mixes the two volumes.
/// A flat stereo clip keeps its left and right.
/// Settings take effect at the end of the frame; a change of volume glides over the next frame's samples, so
/// that it does not click. A paused source does not count as playing. Disabling the
/// component or its object stops it; enabling it plays the clip again when playOnAwake is set.
class AudioSource final : public Component {
public:
    static void Describe(ComponentTypeBuilder<AudioSource>& type);

    float volume = 1;  // 0 to 1
    float pitch = 1;   // playback speed, above 0 up to 3
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0;  // 0 flat, 1 fully placed in space
    float minDistance = 1;
    float maxDistance = 500;

    const AudioClipPtr& clip() const { return m_clip; }
    /// A new clip stops what plays.
    void SetClip(AudioClipPtr clip);

    /// Plays the clip from the start (or from the time set while stopped); nothing without a clip or while the
    /// source is disabled.
    void Play();
    void Pause();
    void UnPause();
    /// Stops the clip and every one-shot; the next Play starts from the beginning.
    void Stop();
    /// Plays a clip over whatever this source plays, at its volume times volumeScale, without interrupting it.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const;
    /// The play position in seconds; set while stopped, it is where the next Play starts.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Brings the voices in line with the settings; false once nothing plays or waits paused.
    bool Refresh();

private:
    struct OneShot {
        unsigned voice;
        AudioClipPtr clip;
        float volumeScale;
    };
    /// This source's voice on the running device, taken on first need; 0 when there is none.
    unsigned Voice(bool take);
    int State() const;
    void Apply(unsigned voice, float volumeScale) const;
    void ReleaseVoices();

    AudioClipPtr m_clip;
    AudioClipPtr m_attached;  // the clip whose buffer the voice holds
    float m_startTime = 0;
    unsigned m_voice = 0;
    std::weak_ptr<AudioDevice> m_voiceDevice;
    std::vector<OneShot> m_oneShots;
};

}  // namespace kv::engine
