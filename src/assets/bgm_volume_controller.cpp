/*
 * Runs a small state machine that drives the music manager's volume factor: fade, hold, fade back,
 * idle. BeginFade enables the component, OnUpdate advances the current state, and reaching idle
 * disables it again.
 */
#include "assets/bgm_volume_controller.h"

#include "assets/music_manager.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <limits>

namespace kv {

void BGMVolumeController::Init(MusicManager* mgr) {
    musicMgr = mgr;
    Stop();
}

void BGMVolumeController::Stop() {
    curState = kIdle;
    SetEnabled(false);
}

void BGMVolumeController::initFadeData(float from, float to) {
    fromValue = from;
    toValue = to;
    // factor is the progress from 0 to 1. A 0.5 second fade has a step of 2 per second, so 0.1
    // seconds gives 0.2, and a fade from 1 to 0.4 then stands at 0.88.
    factor = 0;
    // A fade of no length reaches its target in the first frame rather than giving an infinite step.
    amountDelta = fadeDuration > 0 ? 1 / fadeDuration : std::numeric_limits<float>::infinity();
}

void BGMVolumeController::changeState(int state) {
    curState = state;
    if (state == kHolding) curTime = 0;
    if (state == kIdle) SetEnabled(false);
}

void BGMVolumeController::BeginFade(float from, float to, float duration, float waitTime) {
    totalTime = waitTime;
    // The running fade keeps its values and duration. A hold 1.5 seconds into its 2, called with
    // waitTime 3, lasts 3 more seconds.
    if (curState == kFading || curState == kHolding) {
        curTime = 0;
        return;
    }
    fadeDuration = duration;
    initFadeData(from, to);
    changeState(kFading);
    SetEnabled(true);
}

void BGMVolumeController::SetVolumeMul(float value) const {
    if (auto* manager = musicMgr.get()) manager->SetVolumeMul(value);
}

void BGMVolumeController::Fade(float dt) {
    // An infinite step times a frame of no time would be no number; such a fade is simply done.
    factor = amountDelta == std::numeric_limits<float>::infinity() ? amountDelta : factor + amountDelta * dt;
    // Only the copy is clamped, so the volume cannot overshoot while factor itself can pass 1 and
    // end the fade.
    const float f = std::clamp(factor, 0.0f, 1.0f);
    SetVolumeMul(fromValue * (1 - f) + f * toValue);
    if (factor <= 1) return;
    SetVolumeMul(toValue);
    changeState(curState == kFading ? kHolding : kIdle);
}

void BGMVolumeController::OnUpdate() {
    if (_pause) return;
    const float dt = engine::Engine::Current().time().unscaledDeltaTime();
    switch (curState) {
        case kFading:
        case kFadingBack: Fade(dt); break;
        case kHolding:
            curTime += dt;
            if (curTime >= totalTime) {
                // The ends are swapped, so 1 to 0.4 returns as 0.4 to 1, over the same
                // fadeDuration.
                initFadeData(toValue, fromValue);
                changeState(kFadingBack);
            }
            break;
        default: break;
    }
}

}  // namespace kv
