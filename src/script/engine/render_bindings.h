#pragma once

namespace kv::script {
class State;
}

namespace kv::engine {

/// Registers what scripts see of the picture under `Engine`: Camera, Renderer and its kinds (MeshRenderer,
/// SkinnedMeshRenderer, SpriteRenderer, LineRenderer, TrailRenderer, ParticleSystem, Terrain), Light, Bloom,
/// Material, Shader, Texture, Texture2D, RenderTexture, Ray, and the tables RenderSettings, QualitySettings and
/// Screen. Runs after the engine's Component class is registered, since cameras and renderers derive from it.
void BindRender(script::State& state);

}  // namespace kv::engine
