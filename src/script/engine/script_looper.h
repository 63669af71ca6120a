#pragma once

#include "engine/core/component.h"
#include "script/lua_handles.h"
#include "script/state.h"

#include <memory>

namespace kv::script {

/// The per-frame driver of the scripts: a component that calls the beats of the start script, UpdateBeat every
/// frame, LateUpdateBeat after every frame's updates and FixedUpdateBeat every fixed step, each with the frame's
/// (deltaTime, unscaledDeltaTime). It takes the three tables on its first frame; when one is missing it raises
/// "Lua table {0} not exists" and stops. An error inside a beat is raised in that frame. It does nothing once its
/// state is gone.
class ScriptLooper final : public engine::Component {
public:
    void SetState(State* state);

    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;

private:
    struct Beat {
        LuaTable table;
        LuaFunction call;
    };
    bool TakeBeats();
    void Run(Beat& beat, float delta, float unscaledDelta);

    std::weak_ptr<StateCore> m_core;
    bool m_taken = false;
    bool m_stopped = false;
    Beat m_update, m_lateUpdate, m_fixedUpdate;
};

}  // namespace kv::script
