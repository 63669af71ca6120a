#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kv {

namespace engine {
class AudioSource;
}

/// Plays one plain sound on a sound object of the music manager, and frees the object (deactivates it) in the frame
/// after the sound has ended, so that the next sound of its kind can reuse it. A paused sound keeps its object
/// until it is resumed or stopped. The base of the background-music controller.
class SoundController : public engine::Component {
public:
    virtual void Play(engine::AudioClipPtr clip, engine::Vector3 position, float volume, bool loop);
    virtual void Pause();
    virtual void Resume();
    /// Stops at once; the plain sound does not fade, so the time is not used here.
    virtual void Stop(float fadeOutSecond);

    /// Whether the source has a clip and plays; a paused sound does not play.
    bool isPlaying() const;

    void OnUpdate() override;

    engine::AudioSource* audioSource() const;
    bool isBgm = false;

protected:
    /// The source of this object, added with play-on-creation off when there is none.
    engine::AudioSource& EnsureSource();
    /// Stops the source, clears its clip, deactivates the object and disables this component.
    void Release();
    /// Moves the object, then enables this component.
    void Place(engine::Vector3 position);

    engine::Ref<engine::AudioSource> m_audioSource;

private:
    bool m_paused = false;
};

}  // namespace kv
