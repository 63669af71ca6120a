/*
 * Measures the frame rate in two-second windows and lets the recent rates switch costly rendering
 * features off and on. OnUpdate closes a window and passes its rate to AddHistory, which keeps the
 * rates newest first and calls Decide once more than ten are held. Decide acts through
 * QualityManager and asks for a lower level through InterfaceManager's commands. The user's switch
 * and the full-screen pause share one flag, with a second flag that remembers whether to resume.
 */
#include "framework/app/frame_manager.h"

#include "engine/core/engine.h"
#include "framework/app/interface_manager.h"
#include "framework/app/quality_manager.h"
#include "framework/core/app_const.h"
#include "framework/core/facade.h"
#include "framework/core/message.h"
#include "framework/core/util_settings.h"

#include <numeric>

namespace kv {
namespace {

float MeanOf(std::deque<float>::const_iterator begin, std::deque<float>::const_iterator end) {
    const auto count = std::distance(begin, end);
    return count == 0 ? 0.0f : std::accumulate(begin, end, 0.0f) / static_cast<float>(count);
}

}  // namespace

std::string_view QualityLevelName(eQualityLevel level) {
    switch (level) {
        case eQualityLevel::low: return "low";
        case eQualityLevel::normal: return "normal";
        case eQualityLevel::high: return "high";
    }
    return "normal";
}

FrameManager& FrameManager::Instance() { return engine::Engine::Current().Service<FrameManager>(); }

// The kept mean changes in Decide alone, so this answers 30 until the eleventh window closes,
// about 22 seconds in.
float FrameManager::CurFPS() {
    auto* frames = engine::Engine::Current().FindService<FrameManager>();
    return frames ? frames->m_curFPS : 30.0f;
}

void FrameManager::SetAutoRender(bool value) {
    _isAutoRender = value;
    _isAutoRenderPreStatus = value;
    Util::SetInt("SETTING_AUTO_RENDER", value ? 1 : 0);
}

void FrameManager::OnUpdate(int, float deltaTime) {
    if (!_isRunning) return;
    _deltaTime += deltaTime;
    ++_curFrameCount;
    if (_deltaTime <= TIME_INTERVAL) return;
    // The frames counted, the one that closes the window included, over the nominal window; the excess time
    // carries into the next window.
    const float rate = static_cast<float>(_curFrameCount) * 0.5f;
    _curFrameCount = 0;
    _deltaTime -= TIME_INTERVAL;
    AddHistory(rate);
    // Looks at this one window, not at the history: 20 frames counted give exactly 10, which is
    // refused, and 21 give 10.5, which passes.
    AppConst::Instance().CanAddPlayer = rate > 10;
}

void FrameManager::AddHistory(float rate) {
    if (_listHistoryFPS.size() >= MAX_HISTORY_NUM) _listHistoryFPS.pop_back();
    _listHistoryFPS.push_front(rate);
    if (_listHistoryFPS.size() > 10) Decide();
}

void FrameManager::Decide() {
    m_curFPS = MeanOf(_listHistoryFPS.begin(), _listHistoryFPS.end());
    // AddHistory calls this with at least eleven rates, so ten can be taken from the front without
    // passing the end.
    const float recent = MeanOf(_listHistoryFPS.begin(), _listHistoryFPS.begin() + 10);
    if (!_isAutoRender) return;
    _curLevel = _GetCurQualityLevel();
    // The command sets RenderQuality to normal, so the next decision no longer finds high and does
    // not send it again.
    if (recent < 20 && _curLevel == eQualityLevel::high) {
        if (auto* router = AppFacade::Instance().GetManager<InterfaceManager>(ManagerName::Interface))
            router->OnMessage(Message("SET_QUALITY_LEVEL", std::string("normal")));
    }
    auto& quality = QualityManager::Instance();
    if (recent < 23) {
        quality.SetVisibleOthersEffect(false);
        quality.SetVisibleWeather(false);
        quality.SetSceneEffectVisible(false);
        quality.SetSceneSoundVisible(false);
        quality.SetAniamteBlendWeight(2);
        quality.SetDelayLoadFrameCount(3);
        quality.SetVisibleFog(false);
    } else {
        quality.SetSceneEffectVisible(true);
        quality.SetSceneSoundVisible(true);
        quality.SetDelayLoadFrameCount(1);
    }
    // Takes 30 kept windows, about a minute, and then also brings back what the branch above
    // leaves off, such as weather and fog.
    if (_listHistoryFPS.size() >= MAX_HISTORY_NUM && m_curFPS > 23) ResetRender();
}

void FrameManager::OpenFullUIProcess(bool open) {
    if (open) {
        // A second open while paused leaves both flags alone, so one close is enough to resume.
        if (_isAutoRender) {
            _isAutoRenderPreStatus = true;
            _isAutoRender = false;
        }
        QualityManager::Instance().SetVisibleFog(false);
    } else if (_isAutoRenderPreStatus) {
        _isAutoRender = true;
        _isAutoRenderPreStatus = false;
    }
}

void FrameManager::ResetRender() {
    auto& quality = QualityManager::Instance();
    quality.SetSceneEffectVisible(true);
    quality.SetSceneSoundVisible(true);
    quality.SetVisibleOthersEffect(true);
    quality.SetVisibleWeather(true);
    quality.SetAniamteBlendWeight(4);
    quality.SetVisibleFog(true);
}

eQualityLevel FrameManager::_GetCurQualityLevel() const {
    switch (AppConst::Instance().RenderQuality) {
        case LOW: return eQualityLevel::low;
        case MID: return eQualityLevel::normal;
        default: return eQualityLevel::high;
    }
}

eQualityLevel FrameManager::_GetQualityLevel(float fps) {
    if (fps <= 40) return eQualityLevel::low;
    if (fps <= 60) return eQualityLevel::normal;
    return eQualityLevel::high;
}

}  // namespace kv
