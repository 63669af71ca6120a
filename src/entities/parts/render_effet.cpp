/*
 * Supplies the base effect's empty start, its ending, and the helpers that act on all kept
 * materials. Keep stores handles to the render part's own copies, so a shader or float set through
 * them shows on the entity at once.
 */
#include "entities/parts/render_effet.h"

#include "engine/core/engine.h"

namespace kv {

RenderEffectMakers& RenderEffectMakers::Instance() { return engine::Engine::Current().Service<RenderEffectMakers>(); }

void RenderEffet::Init(const MaterialList*, const MaterialList*, ShaderType) {}

void RenderEffet::End() {
    _bRunning = false;
    _bEnd = true;
    // The two counts keep their values; ForEachMaterial also checks the list sizes, so it visits
    // nothing after this.
    _meshMats.clear();
    _skinMats.clear();
}

void RenderEffet::Keep(const MaterialList* meshMats, const MaterialList* skinMats) {
    _meshMats = meshMats ? *meshMats : MaterialList();
    _skinMats = skinMats ? *skinMats : MaterialList();
    _iMeshMatCount = meshMats ? static_cast<int32_t>(meshMats->size()) : 0;
    _iSkinMatCount = skinMats ? static_cast<int32_t>(skinMats->size()) : 0;
}

void RenderEffet::SetShaderOnAll(const engine::ShaderPtr& shader) {
    ForEachMaterial([&shader](engine::Material& material) { material.SetShader(shader); });
}

void RenderEffet::SetFloatOnAll(const char* property, float value) {
    ForEachMaterial([property, value](engine::Material& material) { material.SetFloat(property, value); });
}

float RenderEffet::FrameTime() { return engine::Engine::Current().time().deltaTime(); }

}  // namespace kv
