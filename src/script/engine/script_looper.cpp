/*
 * Calls the update, late update and fixed update beats of a Lua state from the engine callbacks of
 * the same kind. Each callback passes through TakeBeats, which looks the tables up once and later
 * just confirms that the state is still there, and then Run makes the call. Until SetState has
 * been given a state, the callbacks do nothing.
 */
#include "script/engine/script_looper.h"

#include "base/error.h"
#include "engine/core/engine.h"
#include "script/state_core.h"

namespace kv::script {

void ScriptLooper::SetState(State* state) {
    m_core = state ? state->core().self : std::weak_ptr<StateCore>();
    m_taken = false;
    m_stopped = false;
}

bool ScriptLooper::TakeBeats() {
    if (m_stopped) return false;
    auto core = m_core.lock();
    // The table handles taken below share ownership of the core, so a successful lock does not
    // prove that the State exists; owner is tested as well.
    if (!core || !core->owner) return false;
    if (m_taken) return true;
    State& state = *core->owner;
    for (auto [beat, name] : {std::pair{&m_update, "UpdateBeat"}, std::pair{&m_lateUpdate, "LateUpdateBeat"},
                              std::pair{&m_fixedUpdate, "FixedUpdateBeat"}}) {
        beat->table = state.GetTable(name);
        Value call = beat->table ? state.Get(std::string(name) + ".Call") : Value();
        beat->call = call.Is<LuaFunction>() ? *call.Get<LuaFunction>() : LuaFunction();
        if (!beat->table || !beat->call) {
            // Set before the throw, so the error is raised once and later callbacks return early
            // until SetState clears the flag.
            m_stopped = true;
            throw Error("Lua table {} not exists", name);
        }
    }
    m_taken = true;
    return true;
}

void ScriptLooper::Run(Beat& beat, float delta, float unscaledDelta) {
    // The table goes first because it is the self argument of its Call function.
    const Value args[] = {Value(beat.table), Value(delta), Value(unscaledDelta)};
    beat.call.Call(args);
}

void ScriptLooper::OnUpdate() {
    if (!TakeBeats()) return;
    auto& time = engine::Engine::Current().time();
    Run(m_update, time.deltaTime(), time.unscaledDeltaTime());
}

void ScriptLooper::OnLateUpdate() {
    if (!TakeBeats()) return;
    auto& time = engine::Engine::Current().time();
    Run(m_lateUpdate, time.deltaTime(), time.unscaledDeltaTime());
}

void ScriptLooper::OnFixedUpdate() {
    if (!TakeBeats()) return;
    auto& time = engine::Engine::Current().time();
    // A fixed step passes the same length as both the scaled and the unscaled time.
    Run(m_fixedUpdate, time.fixedDeltaTime(), time.fixedDeltaTime());
}

}  // namespace kv::script
