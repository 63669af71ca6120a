#pragma once

#include "script/state.h"

#include <string_view>

namespace kv::engine {
class Component;
class SceneObject;
}  // namespace kv::engine

namespace kv::script {

/// The first live component of the object whose type scripts know by this name: a registered component type, or a
/// class the scripts know (its subclasses too). Null when the object has none or no type has the name.
engine::Component* FindComponentByName(State& state, const engine::SceneObject& object, std::string_view typeName);

/// Registers what scripts see of the engine under the global table `Engine`: SceneObject, Component, Transform,
/// the value types Vector2, Vector3, Vector4, Color and Quaternion with their arithmetic, Time, Application, Routine
/// and IsNull, and the picture (render_bindings.h). The engine must be running whenever a script uses them.
void OpenEngine(State& state);

}  // namespace kv::script
