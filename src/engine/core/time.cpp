/*
 * Advances the game's clocks once a frame, from the steady clock or by a fixed step. BeginFrame
 * also adds the scaled time to an accumulator, which TakeFixedStep then drains one pass at a time.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

Time::Time(bool fixedStep) : m_fixedStep(fixedStep), m_start(std::chrono::steady_clock::now()), m_lastFrame(m_start) {}

void Time::BeginFrame() {
    float elapsed = kFixedStep;
    if (!m_fixedStep) {
        auto now = std::chrono::steady_clock::now();
        elapsed = std::chrono::duration<float>(now - m_lastFrame).count();
        m_lastFrame = now;
        // The first measured frame counts as zero, so time spent between construction and the
        // first frame does not enter the game clocks.
        if (m_frameCount == 0) elapsed = 0;
    } else {
        m_fixedRealtime += kFixedStep;
    }
    // A two-second stall counts as 1/3 s, which limits how many fixed passes it can cause.
    m_unscaledDeltaTime = std::min(elapsed, kMaximumDelta);
    m_deltaTime = m_unscaledDeltaTime * m_timeScale;
    m_time += m_deltaTime;
    m_unscaledTime += m_unscaledDeltaTime;
    m_fixedAccumulator += m_deltaTime;
    ++m_frameCount;
}

double Time::realtimeSinceStartup() const {
    if (m_fixedStep) return m_fixedRealtime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void Time::SetTimeScale(float scale) { m_timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0f; }

void Time::SetFixedDeltaTime(float seconds) {
    // Other values leave the old step in place; with a step of 0 TakeFixedStep would never return
    // false.
    if (std::isfinite(seconds) && seconds >= 0.0001f) m_fixedDeltaTime = seconds;
}

// At 1/30 s a frame and a 0.02 s step, the first frame owes one pass and carries about 0.0133 s
// over; the second then owes two.
bool Time::TakeFixedStep() {
    if (m_fixedAccumulator < m_fixedDeltaTime) return false;
    m_fixedAccumulator -= m_fixedDeltaTime;
    return true;
}

int64_t Time::Ticks() {
    using Ticks100ns = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<Ticks100ns>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace kv::engine
