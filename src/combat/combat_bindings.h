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

/// `ZuravodadO.CameraController`, the follow camera.
void BindFollowCamera(script::State& state);

/// The cameras' and the effect animators' share of RegisterCombat.
void RegisterCameras();

/// Adds the bindings above to those of every new script state, registers the component types of the effects, the
/// cameras and the effect animators, and hands the entity registry its camera makers. Run once in a new client,
/// before start-up.
void RegisterCombat();

}  // namespace kv
