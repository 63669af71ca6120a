#pragma once

namespace kv::engine {

class ComponentTypes;

/// Registers the render components by name, with their declared fields, so that templates can make them:
/// Camera, Light, Bloom, MeshFilter, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer, LineRenderer,
/// TrailRenderer, ParticleSystem and Terrain. Registering twice changes nothing.
void RegisterRenderTypes(ComponentTypes& types);

}  // namespace kv::engine
