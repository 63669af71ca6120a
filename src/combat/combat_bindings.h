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

/// The components of this layer by the names that templates and scripts use: bullets, after-images, line and look-at
/// helpers, particle end watchers, the idle fades, the two cameras with the cut-scene helpers, and the effect
/// animators.
void RegisterCombatComponentTypes(engine::ComponentTypes& types);

/// `ZuravodadO.CameraController`, the follow camera.
void BindFollowCamera(script::State& state);

/// The cameras' share of RegisterCombat: the registry's camera makers and the follow camera's binding.
void RegisterCameras();

/// Adds the bindings above to those of every new script state, registers the component types of the effects, the
/// cameras and the effect animators, and hands the entity registry its camera makers. Run once in a new client,
/// before start-up.
void RegisterCombat();

}  // namespace kv
