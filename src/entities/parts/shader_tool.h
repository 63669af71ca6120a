#pragma once

#include "engine/render/shader.h"

#include <memory>
#include <string_view>

namespace kv::engine {
class PhysicMaterial;
class SceneObject;
}  // namespace kv::engine

namespace kv {

/// The shaders that native code switches materials to, each found by its fixed name the first time it is asked
/// for and kept for the rest of the process. A shader not (yet) loaded gives none and an error line on every
/// request, until it is found.
class ShaderTool {
public:
    static engine::ShaderPtr UIGreyShader();
    static engine::ShaderPtr UIGreyDefaultShader();
    static engine::ShaderPtr SimpleRimAlphaTest();
    static engine::ShaderPtr Alpha();
    static engine::ShaderPtr TransparenEx();
    static engine::ShaderPtr AlphaTest();
    static engine::ShaderPtr DiffuseAlphaCut();
    static engine::ShaderPtr MainPlayerShader();
    static engine::ShaderPtr UIModelShader();
    static engine::ShaderPtr MainPlayerEffectMount();
    static engine::ShaderPtr MobileDiffuseColor();
    static engine::ShaderPtr TerrainSixSplatEx();
    static engine::ShaderPtr TerrainFourSplatEx();

    /// False for the particle and mount effect shaders, whose materials are left alone when a model's shaders
    /// are switched.
    static bool IsNotParticleShader(const engine::Shader& shader);
    static bool IsMountEffectShader(const engine::Shader& shader);

    /// The physics material that native code may give a collider, kept like the shaders once found.
    class PhyMatTool {
    public:
        /// "MaxPhysicMat" of the built-in bundle "builtin/physics"; none, with an error line, while it cannot be
        /// had.
        static std::shared_ptr<engine::PhysicMaterial> MaxPhysicMat();
    };
};

/// Switches the particle systems and material animations under an object (itself included) on or off.
class ParticleTool {
public:
    /// Activates every particle system's object, inactive ones included, then the material animations found
    /// among the active objects.
    static void ShowAllPartices(engine::SceneObject& go);
    /// Deactivates the objects of the particle systems and material animations among the active objects.
    static void HideAllPartices(engine::SceneObject& go);
};

}  // namespace kv
