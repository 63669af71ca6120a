#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

/// What the scene manager and the scene components need of the renderer: the terrain's material and shader, the
/// lightmap settings of mesh renderers and the static flag of their objects. SceneMgr starts with the engine's
/// renderers (EngineSceneRenderers); SceneMgr::SetRenderers hands it another. Shaders are named as the shader
/// registry knows them; the renderer looks them up.
class SceneMgrRenderers {
public:
    /// A material of the renderer's own kind, held here only to be copied back later.
    using Material = std::shared_ptr<void>;

    virtual ~SceneMgrRenderers() = default;

    /// The renderer of an object, or null when it has none.
    virtual engine::Component* RendererOf(engine::SceneObject& object) = 0;
    /// A new material copied from the renderer's shared material; null when it has none.
    virtual Material CopySharedMaterial(engine::Component& renderer) = 0;
    /// Gives the renderer, as its shared material, a new material copied from this one.
    virtual void SetSharedMaterialCopyOf(engine::Component& renderer, const Material& material) = 0;
    /// The name of the shader of the renderer's shared material; empty when it has none.
    virtual std::string SharedShaderName(engine::Component& renderer) = 0;
    /// Puts the shader on the shared material itself, so every renderer sharing it changes.
    virtual void SetSharedShader(engine::Component& renderer, std::string_view shaderName) = 0;
    /// Puts the shader on the renderer's own material instance, made as needed.
    virtual void SetOwnShader(engine::Component& renderer, std::string_view shaderName) = 0;
    virtual void SetLightmap(engine::Component& renderer, int32_t index, const engine::Vector4& scaleOffset) = 0;
    /// Clears the static flag of the object, so that it is lit and batched on its own.
    virtual void ClearStatic(engine::SceneObject& object) = 0;
};

}  // namespace kv
