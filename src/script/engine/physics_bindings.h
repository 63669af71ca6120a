#pragma once

namespace kv::script {
class State;
}

namespace kv::engine {

/// Registers `Engine.Physics` for scripts: Raycast(origin, direction [, maxDistance [, layerMask]]) giving a
/// `RaycastHit` (point, normal, distance, object) or nil, and RaycastAll giving the hits nearest first. Runs after
/// the engine's SceneObject class is registered, since a hit hands out its object.
void BindPhysics(script::State& state);

}  // namespace kv::engine
