#pragma once

namespace kv::script {
class State;
}
namespace kv::engine {
class ComponentTypes;
}

/// What the skill and camera layer adds to the client: its classes in the scripts.
namespace kv {

/// `SkillInfo` with its action records `SkillActionData` and `SubActionData`.
void BindSkillInfo(script::State& state);
/// `CameraShakeData`, the camera-shake presets.
void BindCameraShakeData(script::State& state);

/// The effect components that templates name: bullets, after-images, line and look-at helpers, particle end
/// watchers and the idle fades.
void RegisterCombatComponentTypes(engine::ComponentTypes& types);

/// Adds the bindings above to those of every new script state. Run once in a new client, before start-up.
void RegisterCombat();

}  // namespace kv
