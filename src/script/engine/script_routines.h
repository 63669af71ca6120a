#pragma once

#include "engine/core/component.h"
#include "script/state.h"

namespace kv::script {

/// Script routines (`Engine.Routine.Start(func, ...)`) run as engine routines owned by this component, so they
/// wait on the engine's frames and clocks and end with it. Until a driver is set, starting one is a script error.
void SetRoutineDriver(State& state, engine::Component* driver);

}  // namespace kv::script
