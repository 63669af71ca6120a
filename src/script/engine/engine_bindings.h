#pragma once

#include "script/state.h"

namespace kv::script {

/// Registers what scripts see of the engine under the global table `Engine`: SceneObject, Component, Transform,
/// the value types Vector2, Vector3, Vector4, Color and Quaternion with their arithmetic, Time, Application, Routine
/// and IsNull, and the picture (render_bindings.h). The engine must be running whenever a script uses them.
void OpenEngine(State& state);

}  // namespace kv::script
