#pragma once

#include "assets/sound_controller.h"
#include "engine/core/ref.h"

#include <functional>
#include <string>

namespace kv {

class MusicManager;

/// Plays one background track on a sound object: fades it in from silence and out before the clip's end, notices
/// the end, waits the gap of a looping track and then hands its name to the play-over action, or fades out on a
/// requested stop. The track's volume follows the music manager's factor. Every clock here is unscaled real time,
/// so slow motion does not change music timing. Pause is tracked here, since a paused source does not play.
class BGMController final : public SoundController {
public:
    enum State { kNone = -1, kPlaying = 0, kWaiting = 1, kStopping = 2 };

    void Init(float fadeIn, float fadeOut, float loopSpace, MusicManager* mgr);

    void Play(engine::AudioClipPtr clip, engine::Vector3 position, float volume, bool loop) override;
    void Pause() override;
    void Resume() override;
    /// Above 0, fades the current volume to silence over that time and then stops; otherwise stops at once.
    void Stop(float fadeOutSecond) override;

    void OnUpdate() override;

    bool isLoop = false;
    float fadeIn = 3;
    float fadeOut = 3;
    float loopSpace = 3;
    float maxVoice = 1;
    float startPlayTime = 0;
    float startFadeOutLength = 0;
    float curPlayLength = 0;
    float totalLength = 0;
    float totalTime = 0;
    float fadeInSpeed = 0;
    float fadeOutSpeed = 0;
    float waitForPlayTimeCount = 0;
    float stopFadeOutSecond = 0;
    float stopFadeOutSpeed = 0;
    float stopFadeOutTotalTime = 0;
    float stopVolume = 0;
    bool isPause = false;
    int playState = kNone;
    std::function<void(const std::string&)> onPlayOver;
    engine::Ref<MusicManager> musicMgr;

private:
    void UpdatePlaying(engine::AudioSource& source, float dt);
    void UpdateWaiting(engine::AudioSource& source, float dt);
    void UpdateStopping(engine::AudioSource& source, float dt);
    /// The volume at the current play time: the fade-in, the fade-out before the end, or the full volume.
    float PlayingVolume() const;
    float VolumeMul() const;
};

}  // namespace kv
