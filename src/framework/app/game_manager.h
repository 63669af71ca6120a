#pragma once

#include "engine/core/ref.h"
#include "framework/core/lua_behaviour.h"
#include "framework/core/manager_name.h"
#include "framework/core/message.h"
#include "update/update_host.h"

#include <memory>
#include <string>

namespace kv::engine {
class SceneObject;
}

namespace kv {

class DelayCallFuncMgr;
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

    // Services to the scripts and the other layers.
    float GetTimeScale() const;
    void SetTimeScale(float value, float duration);
    void SetUITouch(bool canTouch);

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
    static bool LuaInitOver;

private:
    void StartScripts();
    /// Steps whose owners join later: each is the one place their call goes.
    void UpdateFrameAnimations() {}
    void RequestPlatformExit() {}
    void SampleFrameRate(int /*frame*/, float /*deltaTime*/) {}

    DelayCallFuncMgr* m_delayCallFunc = nullptr;
    TimeScaleMgr* m_timeScale = nullptr;
    std::unique_ptr<UpdatePanels> m_panels;
    std::unique_ptr<UpdateOperation> m_updateOperation;
    std::unique_ptr<ResUpdate> resUpdate;
    engine::Ref<engine::SceneObject> goLastPointerDrag;
    engine::Ref<engine::SceneObject> goEventSystem;
    Message messageCloseAllTips;
    bool m_secondTickScheduled = false;
};

/// How the client ends: 0 unless start-up could not go on (1).
struct ClientExitStatus {
    int code = 0;
    std::string why;
};

/// Joins the game manager to start-up and its script bindings.
void RegisterGameManager();

}  // namespace kv
