#pragma once

#include "engine/core/routine.h"
#include "script/state.h"

#include <memory>

struct lua_State;

namespace kv::script {

/// One script routine as scripts hold it (`Engine.Routine.Start(func, ...)` returns it): a Lua thread that an engine
/// routine on the driver component resumes. `Engine.Routine.NextFrame()`, `EndOfFrame()`, `Seconds(s)` (scaled
/// time), `RealSeconds(s)` and `Until(func)` wait inside it.
class ScriptRoutine {
public:
    ScriptRoutine() = default;
    ScriptRoutine(const ScriptRoutine&) = delete;
    ~ScriptRoutine();

    bool running() const;
    void Stop();
    /// Lets the Lua thread go; the routine is over.
    void Finish();

    std::weak_ptr<StateCore> core;
    lua_State* thread = nullptr;
    int threadRef = -2;
    engine::RoutineHandle handle;
    bool resuming = false;  // the Lua thread runs now: it must stay anchored until it yields
    bool stopped = false;
};

std::shared_ptr<ScriptRoutine> StartScriptRoutine(StateCore& core, const LuaFunction& function, const VarArgs& args);
/// Registers Engine.Routine.
void BindRoutines(State& state);

}  // namespace kv::script
