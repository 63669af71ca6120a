#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

namespace kv {

/// The quality levels of automatic quality, as frame rates; their names are the words of "SET_QUALITY_LEVEL".
enum class eQualityLevel { low = 30, normal = 40, high = 60 };
std::string_view QualityLevelName(eQualityLevel level);

/// Samples the frame rate in windows of 2 seconds and, while automatic rendering is on, switches costly effects
/// off when the rate drops and on again when it recovers (through QualityManager). One per running client, main
/// thread only.
class FrameManager {
public:
    static constexpr float TIME_INTERVAL = 2.0f;
    static constexpr size_t MAX_HISTORY_NUM = 30;
    static constexpr int LOW = 0, MID = 1, HIG = 2;

    static FrameManager& Instance();

    /// The mean rate of the kept history.
    static float CurFPS();

    bool AutoRender() const { return _isAutoRender; }
    /// Also stores the choice under "SETTING_AUTO_RENDER".
    void SetAutoRender(bool value);

    /// One frame of sampling; the frame count is not used.
    void OnUpdate(int frameCount, float deltaTime);
    /// A full-screen interface opens (true) or closes (false): automatic quality pauses while it covers the scene.
    void OpenFullUIProcess(bool open);
    /// Everything back on.
    void ResetRender();
    void Stop() { _isRunning = false; }
    void Restart() { _isRunning = true; }

    eQualityLevel _GetCurQualityLevel() const;
    static eQualityLevel _GetQualityLevel(float fps);

    const std::deque<float>& history() const { return _listHistoryFPS; }

private:
    void AddHistory(float rate);
    void Decide();

    float m_curFPS = 30;
    std::deque<float> _listHistoryFPS;  // newest first
    int32_t _curFrameCount = 0;
    float _deltaTime = 0;
    bool _isAutoRender = true;
    bool _isRunning = true;
    bool _isAutoRenderPreStatus = false;
    eQualityLevel _curLevel = eQualityLevel::normal;
};

}  // namespace kv
