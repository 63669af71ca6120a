#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/geometry.h"
#include "framework/core/delay_call_func_mgr.h"
#include "framework/core/lua_behaviour.h"
#include "framework/core/manager_name.h"
#include "framework/core/message.h"
#include "update/update_host.h"

#include <memory>
#include <string>
#include <vector>

namespace kv::engine {
class Camera;
class SceneObject;
}  // namespace kv::engine

namespace kv {

class TimeScaleMgr;
class UpdateOperation;
class ResUpdate;

/// The last manager of start-up and the driver of every frame. When it is made it builds the interface root and
/// starts the hot update; once the resources are current it loads the code and starts the scripts ("Logic/Network",
/// "Logic/GameManager", then GameManager.OnInitOK). Each frame it runs, in order, the delayed calls, the time-scale
/// restore, the frame animations, the socket events, the exit key, the frame-rate sampling and the pools; an error
/// in one step ends that frame's step. Main thread only.
class GameManager final : public LuaBehaviour, public UpdateGameManager {
public:
    static constexpr std::string_view kManagerName = ManagerName::Game;

    GameManager();
    ~GameManager() override;

    // The hot update's calls.
    void StartRun() override;
    void ReloadURL() override;
    void OnResourceInited() override;
    void Quit() override;
    void BootFailed(const std::string& why) override;
    void CheckCDN(const std::function<void()>& callback) {
        if (callback) callback();
    }
    /// Kept for the hot update's older road; there is nothing to do.
    void UpdateDownLoad() {}

    // Services to the scripts and the other layers.
    void AddCallFunc(DelayInfo info);
    float GetTimeScale() const;
    void SetTimeScale(float value, float duration);
    void SetUITouch(bool canTouch);
    /// Requests of the frame-animation player that the game manager steps; the toolkit reaches the same player.
    void FramesAction(const script::LuaTable& args);
    void FramesActionByData(engine::SceneObject* imageObj, const std::string& abname,
                            const std::vector<std::string>& sprites);
    void RemoveFrameAction(engine::SceneObject* imageObj);
    /// At the end of the frame, reads the screen between two world corners (through the interface camera) into a
    /// new texture, makes it the main texture of the first renderer's material on or below renderObj, and calls
    /// back.
    void CaptureByRect(engine::Vector3 bottom_left, engine::Vector3 top_right, engine::SceneObject* renderObj,
                       script::LuaFunction callback);
    /// The routine that renders a camera into a pixel rectangle of a new texture at the end of the frame; returned,
    /// not started.
    engine::Routine CaptureByCamera(engine::Ref<engine::Camera> camera, engine::ScreenRect rect);

    // Application events, forwarded to the scripts once they run.
    void OnApplicationFocus(bool focusStatus);
    void OnApplicationQuit();

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    /// The drag rule, run after every frame's updates: a drag that reaches a new object outside any tips panel
    /// sends "CLOSE_ALL_TIPS" to the command router.
    void CheckPointerDrag();
    /// The once-a-second pass that starts when the resources are ready: scene-object culling.
    void TimeSecondUpdate();

    UpdateOperation& updateOperation() { return *m_updateOperation; }
    UpdatePanels& panels() { return *m_panels; }

    /// Set by the interface toolkit when the scripts close the update panel.
    static bool LuaInitOver();
    static void SetLuaInitOver(bool over);

private:
    engine::Routine CaptureRect(engine::Vector3 bottomLeft, engine::Vector3 topRight,
                                engine::Ref<engine::SceneObject> renderObj, script::LuaFunction callback);
    void StartScripts();

    DelayCallFuncMgr* m_delayCallFunc = nullptr;
    TimeScaleMgr* m_timeScale = nullptr;
    std::unique_ptr<UpdatePanels> m_panels;
    std::unique_ptr<UpdateOperation> m_updateOperation;
    std::unique_ptr<ResUpdate> resUpdate;
    engine::Ref<engine::SceneObject> goLastPointerDrag;
    engine::Ref<engine::SceneObject> goEventSystem;
    Message messageCloseAllTips;
    bool m_secondTickScheduled = false;
    bool m_focused = true;  // as the engine's input last reported it
};

/// How the client ends: 0 unless start-up could not go on (1).
struct ClientExitStatus {
    int code = 0;
    std::string why;
};

/// Joins the game manager to start-up and its script bindings.
void RegisterGameManager();

}  // namespace kv
