#pragma once

#include <chrono>
#include <cstdint>

namespace kv::engine {

/// The engine's clocks. Everything in the game reads time from here, never from the system, so that with the fixed
/// step a run repeats exactly: every clock then advances 1/30 s a frame and nothing waits.
class Time {
public:
    static constexpr float kFixedStep = 1.0f / 30.0f;
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    explicit Time(bool fixedStep = false);

    /// Starts a frame: advances every clock by the time since the previous frame (or by the fixed step).
    void BeginFrame();

    float deltaTime() const { return m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Scaled seconds since start.
    double time() const { return m_time; }
    double unscaledTime() const { return m_unscaledTime; }
    /// Seconds since start on the real clock (the fixed step's clock when it is on).
    double realtimeSinceStartup() const;
    int64_t frameCount() const { return m_frameCount; }

    float timeScale() const { return m_timeScale; }
    /// Negative and non-finite scales count as 0.
    void SetTimeScale(float scale);

    /// Seconds of scaled time between two fixed-update passes.
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    /// How many fixed-update passes this frame owes; each call takes one.
    bool TakeFixedStep();

    bool fixedStep() const { return m_fixedStep; }
    /// A high-resolution reading in ticks of 100 nanoseconds, for time slices; the real clock even with the fixed
    /// step, since it only bounds work within one frame.
    static int64_t Ticks();

private:
    bool m_fixedStep;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastFrame;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    double m_time = 0;
    double m_unscaledTime = 0;
    double m_fixedRealtime = 0;
    int64_t m_frameCount = 0;
    float m_timeScale = 1;
    float m_fixedDeltaTime = 0.02f;
    double m_fixedAccumulator = 0;
};

}  // namespace kv::engine
