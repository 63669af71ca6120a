#pragma once

#include "assets/scene_mgr_renderers.h"

#include <memory>

namespace kv {

/// The scene manager's renderer side on the engine's own renderers: materials and shaders of a `Renderer`
/// component, and its lightmap settings. The engine batches no objects together, so an object's static flag does
/// not exist and clearing it changes nothing.
class EngineSceneRenderers final : public SceneMgrRenderers {
public:
    engine::Component* RendererOf(engine::SceneObject& object) override;
    Material CopySharedMaterial(engine::Component& renderer) override;
    void SetSharedMaterialCopyOf(engine::Component& renderer, const Material& material) override;
    std::string SharedShaderName(engine::Component& renderer) override;
    void SetSharedShader(engine::Component& renderer, std::string_view shaderName) override;
    void SetOwnShader(engine::Component& renderer, std::string_view shaderName) override;
    void SetLightmap(engine::Component& renderer, int32_t index, const engine::Vector4& scaleOffset) override;
    void ClearStatic(engine::SceneObject&) override {}
};

}  // namespace kv
