/*
 * Measures the frame rate and draws it in a label beside two counters read from the script host.
 * OnStart opens the first window and schedules updateCount; OnUpdate then feeds CountFrame, and
 * OnGUI draws what FpsText builds. The counters and the effect switch sit in one engine service
 * that overlays share, while the rate and the load count belong to each overlay. The test panel
 * reaches the scripts by calling their functions by name.
 */
#include "ui/show_fps.h"

#include "base/text.h"
#include "engine/core/engine.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"
#include "framework/core/util_script.h"

#include <fmt/format.h>

namespace kv {

namespace {

constexpr float kPanelWidth = 300;

LuaManager* ScriptHost() { return AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua); }

/// Lays out the test panel's controls from the top, one row each.
class PanelRows {
public:
    explicit PanelRows(float rowHeight) : m_rowHeight(rowHeight) {}
    // Each call uses up a row, so it must be made once per control: with a height of 100 the rows
    // start at y 0, 100, 200 and so on.
    engine::Rect Next() {
        engine::Rect row{0, m_top, kPanelWidth, m_rowHeight};
        m_top += m_rowHeight;
        return row;
    }

private:
    float m_rowHeight;
    float m_top = 0;
};

}  // namespace

void ShowFPS::Describe(engine::ComponentTypeBuilder<ShowFPS>& type) {
    type.Field("f_UpdateInterval", &ShowFPS::f_UpdateInterval).Field("guiButtonHeight", &ShowFPS::guiButtonHeight);
}

ShowFpsShared& ShowFPS::Shared() { return engine::Engine::Current().Service<ShowFpsShared>(); }

void ShowFPS::OnStart() {
    m_fontStyle = engine::GuiStyle{};
    m_fontStyle.fontSize = 25;
    m_fontStyle.textColor = {1, 0, 0, 1};
    m_fLastInterval = engine::Engine::Current().time().realtimeSinceStartup();
    m_iFrames = 0;
    // The counters are refreshed by this timer and not per frame, so the label can show slightly
    // old values.
    InvokeRepeating(1, 1, [this] { updateCount(); });
}

void ShowFPS::OnUpdate() { CountFrame(engine::Engine::Current().time().realtimeSinceStartup()); }

void ShowFPS::CountFrame(double now) {
    ++m_iFrames;
    // The window must have lasted strictly longer than the interval, which keeps the divisor below
    // above zero for any interval of zero or more. With 0.5, 30 frames over 0.51 s give 30 / 0.51
    // = 58.82.
    if (now <= m_fLastInterval + f_UpdateInterval) return;
    m_fFps = static_cast<float>(m_iFrames / (now - m_fLastInterval));
    m_iFrames = 0;
    m_fLastInterval = now;
}

void ShowFPS::updateCount() {
    auto* host = ScriptHost();
    // Without a host the shared counters keep their last values.
    if (!host) return;
    auto& shared = Shared();
    shared.iEmptyCount = static_cast<int>(host->NullObjectCount());
    shared.iCurIndex = static_cast<int>(host->ObjectSlotCount());
}

std::string ShowFPS::FpsText() const {
    const auto& shared = Shared();
    return fmt::format("FPS:{}  empty:{}  index:{}", text::FixedText(m_fFps, 2), shared.iEmptyCount, shared.iCurIndex);
}

void ShowFPS::OnGUI() { engine::ImmediateGui::Current().Label({0, 100, 200, 200}, FpsText(), &m_fontStyle); }

void ShowFPS::onGUITestAsyncLoadUI() {
    auto& gui = engine::ImmediateGui::Current();
    PanelRows rows(static_cast<float>(guiButtonHeight));
    if (gui.Button(rows.Next(), "打印对象数据")) updateCount();
    // The position in this array is the mode number sent to the script, so the order matters.
    const char* modes[] = {"加载ui方式", "加载ui方式-异步", "加载ui方式-异步先隐藏"};
    for (int mode = 0; mode < 3; ++mode)
        if (gui.Button(rows.Next(), modes[mode])) Util::CallMethodV2With("Helper.SetLoadUIMode", mode);
    gui.Label(rows.Next(), text::NumberText(m_perFrameLoadCount));
    if (gui.Button(rows.Next(), "-")) SetPerFrameLoadCount(m_perFrameLoadCount - 1);
    if (gui.Button(rows.Next(), "+")) SetPerFrameLoadCount(m_perFrameLoadCount + 1);
    for (int count : {1, 10, 20, 30})
        if (gui.Button(rows.Next(), fmt::format("每帧{}个", count))) SetPerFrameLoadCount(count);
    auto& shared = Shared();
    // The caption names what a click will do, not the present state.
    if (gui.Button(rows.Next(), shared.useFightEffect ? "不显示战斗特效" : "显示战斗特效"))
        shared.useFightEffect = !shared.useFightEffect;
}

void ShowFPS::SetPerFrameLoadCount(double count) {
    // The count is stored, sent and then read back, so the script has the last word: if it answers
    // 30 after being sent 31, the panel shows 30.
    m_perFrameLoadCount = static_cast<float>(count);
    Util::CallMethodV2With("Helper.SetPerFrameLoadCount", m_perFrameLoadCount);
    ReadBackPerFrameLoadCount();
}

void ShowFPS::ReadBackPerFrameLoadCount() {
    auto results = Util::CallMethodV2("Helper.GetPerFrameLoadCount");
    // With no answer the value just sent stays.
    if (!results || results->empty()) return;
    // A result that does not read as a number leaves the count as it was.
    if (auto parsed = text::ParseNumber(results->front().ToString())) m_perFrameLoadCount = static_cast<float>(*parsed);
}

void ShowFPS::LuaGCCollet() {
    if (auto* host = ScriptHost()) host->LuaGC();
}

}  // namespace kv
