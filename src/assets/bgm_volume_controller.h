#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kv {

class MusicManager;

/// Ducks the background music: moves the music manager's volume factor from one value to another, holds it for a
/// while and moves it back, on unscaled real time. Disabled while idle.
class BGMVolumeController final : public engine::Component {
public:
    enum State { kIdle = -1, kFading = 0, kHolding = 1, kFadingBack = 2 };

    /// Stores the manager and goes idle.
    void Init(MusicManager* mgr);
    /// Fades from `from` to `to` over duration, holds for waitTime, fades back over duration. During a fade down or
    /// a hold only the hold starts again, with the new waitTime; otherwise a new ducking starts from `from`.
    void BeginFade(float from, float to, float duration, float waitTime);
    void Stop();
    /// While paused the ducking does not advance.
    void setPause(bool pause) { _pause = pause; }
    void changeState(int state);
    void initFadeData(float from, float to);

    void OnUpdate() override;

    engine::Ref<MusicManager> musicMgr;
    float totalTime = 0;
    float curTime = 0;
    float fromValue = 0;
    float toValue = 0;
    float factor = 0;
    float amountDelta = 0;
    float fadeDuration = 0;
    int curState = kIdle;
    bool _pause = false;

private:
    void Fade(float dt);
    void SetVolumeMul(float value) const;
};

}  // namespace kv
