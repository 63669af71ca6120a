/*
 * Keeps a base scale and drives the engine's time scale from it. The two-argument setter puts a
 * scaled value on the engine and starts a countdown, which onUpdate must be called to run down
 * before the base goes back on.
 */
#include "framework/core/time_scale_mgr.h"

#include "engine/core/engine.h"

namespace kv {
namespace {
engine::Time& EngineTime() { return engine::Engine::Current().time(); }
}  // namespace

TimeScaleMgr& TimeScaleMgr::Instance() { return engine::Engine::Current().Service<TimeScaleMgr>(); }

void TimeScaleMgr::SetTimeScale(float value) {
    _timeScale = value;
    EngineTime().SetTimeScale(value);
}

void TimeScaleMgr::SetTimeScale(float value, float duration) {
    // Written as a negation so that a duration that is not a number is turned away too.
    if (!(duration > 0)) return;
    // The factor applies to the base, not to the engine's current scale, so calls do not compound:
    // with base 1, a factor of 0.5 and then 0.2 gives 0.2, not 0.1.
    EngineTime().SetTimeScale(_timeScale * value);
    m_fDuration = duration;
    m_bStart = true;
}

void TimeScaleMgr::onUpdate(float unscaledDeltaTime) {
    if (!m_bStart) return;
    if (!(m_fDuration > 0)) {  // also ends a duration that is not a number
        EngineTime().SetTimeScale(_timeScale);
        m_bStart = false;
        return;
    }
    // The spent duration is noticed on the following step: 0.5 s with steps of 0.25 s reaches 0 on
    // the second call, and the third restores the base.
    m_fDuration -= unscaledDeltaTime;
}

void TimeScaleMgr::onUpdate() { onUpdate(EngineTime().unscaledDeltaTime()); }

}  // namespace kv
