#pragma once

namespace kv {

/// Slows or speeds the engine's time for a while (frame freezes of the skill actions) and restores it; the
/// temporary scale is measured in real time, so a scale near zero still ends on time. Main thread only.
class TimeScaleMgr {
public:
    /// The running application's time scale control.
    static TimeScaleMgr& Instance();

    /// The base scale, 1 unless set.
    float TimeScale() const { return _timeScale; }
    /// Sets the base scale and the engine's scale at once, without touching a running temporary scale.
    void SetTimeScale(float value);
    /// For duration real seconds the engine runs at base × value; a duration of 0 or less changes nothing. A second
    /// call replaces the factor and restarts the duration.
    void SetTimeScale(float value, float duration);
    /// Counts the temporary scale down by the frame's unscaled time, and restores the base scale at the first step
    /// that finds it spent.
    void onUpdate(float unscaledDeltaTime);
    void onUpdate();

    bool running() const { return m_bStart; }

private:
    bool m_bStart = false;
    float m_fDuration = 0;
    float _timeScale = 1;
};

}  // namespace kv
