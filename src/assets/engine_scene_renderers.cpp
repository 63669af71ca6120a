/*
 * Carries out the scene manager's material, shader and lightmap requests on engine renderers.
 * Callers pass plain components, which each method narrows to a renderer first; a component of
 * another kind, or a renderer without the needed material, makes the call do nothing or return an
 * empty result. Shaders are looked up by name before a material is touched, so an unknown name
 * changes nothing.
 */
#include "assets/engine_scene_renderers.h"

#include "base/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace kv {
namespace {

// Gives null for a component that is not a renderer, which the callers test before use.
engine::Renderer* AsRenderer(engine::Component& component) { return dynamic_cast<engine::Renderer*>(&component); }

// The shader of that name, or null with one line naming it: the material then keeps the shader it has.
engine::ShaderPtr FindShader(std::string_view name) {
    auto shader = engine::Shader::Find(name);
    if (!shader) log::Error("the shader '{}' is not loaded; the material keeps its own", name);
    return shader;
}

}  // namespace

engine::Component* EngineSceneRenderers::RendererOf(engine::SceneObject& object) {
    return object.GetComponent<engine::Renderer>();
}

SceneMgrRenderers::Material EngineSceneRenderers::CopySharedMaterial(engine::Component& renderer) {
    auto* drawn = AsRenderer(renderer);
    auto shared = drawn ? drawn->sharedMaterial() : nullptr;
    if (!shared) return nullptr;
    // The copy keeps the original's name, and a later shader change on the shared material does
    // not reach it.
    return std::make_shared<engine::Material>(*shared, shared->name());
}

void EngineSceneRenderers::SetSharedMaterialCopyOf(engine::Component& renderer, const Material& material) {
    auto* drawn = AsRenderer(renderer);
    if (!drawn || !material) return;
    // Only this class makes these materials, so the held pointer is always an engine material.
    const auto& original = *std::static_pointer_cast<engine::Material>(material);
    // Copies once more, so the renderer never holds the caller's material itself and one saved
    // material can serve several renderers.
    drawn->SetSharedMaterial(std::make_shared<engine::Material>(original, original.name()));
}

std::string EngineSceneRenderers::SharedShaderName(engine::Component& renderer) {
    auto* drawn = AsRenderer(renderer);
    auto shared = drawn ? drawn->sharedMaterial() : nullptr;
    return shared && shared->shader() ? shared->shader()->name() : std::string();
}

void EngineSceneRenderers::SetSharedShader(engine::Component& renderer, std::string_view shaderName) {
    auto* drawn = AsRenderer(renderer);
    auto shared = drawn ? drawn->sharedMaterial() : nullptr;
    if (!shared) return;
    // This changes the shared material in place, so every renderer that uses the same material
    // shows the new shader.
    if (auto shader = FindShader(shaderName)) shared->SetShader(std::move(shader));
}

void EngineSceneRenderers::SetOwnShader(engine::Component& renderer, std::string_view shaderName) {
    auto* drawn = AsRenderer(renderer);
    if (!drawn || !drawn->sharedMaterial()) return;
    // Goes through material() instead of sharedMaterial(), and only once the shader is found, so a
    // failed lookup never asks the renderer for a material of its own.
    if (auto shader = FindShader(shaderName)) drawn->material()->SetShader(std::move(shader));
}

void EngineSceneRenderers::SetLightmap(engine::Component& renderer, int32_t index, const engine::Vector4& scaleOffset) {
    auto* drawn = AsRenderer(renderer);
    if (!drawn) return;
    drawn->lightmapIndex = index;
    drawn->lightmapScaleOffset = scaleOffset;
}

}  // namespace kv
