#include "assets/bgm_controller.h"

#include "assets/music_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace kv {
namespace {

/// 1 / seconds, or 0 for a time that is no fade at all, so that no volume becomes infinite or not a number.
float SpeedOf(float seconds) { return seconds > 0 ? 1 / seconds : 0; }

/// How far the summed play time may fall short of the clip's length and still count as its end: frame times
/// summed in single precision can stop a hair short of the length, which would leave the track waiting forever.
constexpr float kEndTolerance = 0.01f;

float UnscaledDelta() { return engine::Engine::Current().time().unscaledDeltaTime(); }

}  // namespace

void BGMController::Init(float fadeInTime, float fadeOutTime, float loopSpaceTime, MusicManager* mgr) {
    fadeIn = fadeInTime;
    fadeOut = fadeOutTime;
    loopSpace = loopSpaceTime;
    musicMgr = mgr;
}

float BGMController::VolumeMul() const {
    auto* manager = musicMgr.get();
    return manager ? manager->VolumeMul() : 1;
}

void BGMController::Play(engine::AudioClipPtr clip, engine::Vector3 position, float volume, bool loop) {
    auto& source = EnsureSource();
    source.SetClip(clip);
    fadeInSpeed = SpeedOf(fadeIn);
    fadeOutSpeed = SpeedOf(fadeOut);
    maxVoice = volume;
    isLoop = loop;
    isPause = false;
    playState = kPlaying;
    waitForPlayTimeCount = 0;
    if (clip) {
        totalLength = clip->length();
        startPlayTime = totalTime = static_cast<float>(engine::Engine::Current().time().realtimeSinceStartup());
        curPlayLength = 0;
        startFadeOutLength = totalLength - fadeOut;
        source.loop = false;
        // A track without a fade-in starts at its full volume.
        source.volume = fadeInSpeed > 0 ? 0 : maxVoice * VolumeMul();
        source.Play();
    }
    Place(position);
    isBgm = true;
}

float BGMController::PlayingVolume() const {
    const float full = maxVoice * VolumeMul();
    if (fadeInSpeed > 0 && curPlayLength >= 0 && curPlayLength <= fadeIn) return curPlayLength * fadeInSpeed * full;
    if (fadeOutSpeed > 0 && curPlayLength >= startFadeOutLength)
        return full * (1 - (curPlayLength - startFadeOutLength) * fadeOutSpeed);
    return full;
}

void BGMController::UpdatePlaying(engine::AudioSource& source, float dt) {
    if (source.isPlaying()) {
        totalTime += dt;
        curPlayLength = totalTime - startPlayTime;
        source.volume = PlayingVolume();
    }
    // totalTime is the clock reading at the start plus the play time, so once the application has run longer than
    // the clip, any stop of the source counts as the end of the track.
    if (!source.isPlaying() && totalLength <= totalTime + kEndTolerance) {
        playState = kWaiting;
        waitForPlayTimeCount = 0;
    }
}

void BGMController::UpdateWaiting(engine::AudioSource& source, float dt) {
    if (!isLoop) {
        Release();
        return;
    }
    waitForPlayTimeCount += dt;
    if (waitForPlayTimeCount < loopSpace) return;
    const std::string name = source.clip() ? source.clip()->name() : std::string();
    // The scripts may start the next track during this call; it takes another object, this one being active.
    // A failing script still frees the object, so that the call is not repeated every frame.
    try {
        if (onPlayOver) onPlayOver(name);
    } catch (...) {
        Release();
        throw;
    }
    Release();
}

void BGMController::UpdateStopping(engine::AudioSource& source, float dt) {
    if (!source.isPlaying()) {
        Release();
        return;
    }
    stopFadeOutTotalTime += dt;
    source.volume = stopVolume * (1 - stopFadeOutSpeed * stopFadeOutTotalTime) * VolumeMul();
    if (stopFadeOutTotalTime >= stopFadeOutSecond) Release();
}

void BGMController::OnUpdate() {
    auto* source = m_audioSource.get();
    if (!source || isPause) return;
    const float dt = UnscaledDelta();
    switch (playState) {
        case kPlaying: UpdatePlaying(*source, dt); break;
        case kWaiting: UpdateWaiting(*source, dt); break;
        case kStopping: UpdateStopping(*source, dt); break;
        default: break;
    }
}

void BGMController::Stop(float fadeOutSecond) {
    stopFadeOutSecond = fadeOutSecond;
    auto* source = m_audioSource.get();
    if (fadeOutSecond > 0 && source) {
        playState = kStopping;
        stopVolume = source->volume;
        stopFadeOutSpeed = 1 / fadeOutSecond;
        stopFadeOutTotalTime = 0;
        waitForPlayTimeCount = 0;
        return;
    }
    Release();
}

void BGMController::Pause() {
    auto* source = m_audioSource.get();
    if (!source) return;
    isPause = true;
    if (source->isPlaying()) source->Pause();
}

void BGMController::Resume() {
    if (auto* source = m_audioSource.get()) source->UnPause();
    isPause = false;
}

}  // namespace kv
