#pragma once

#include "engine/render/material.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kv::engine {
class SceneObject;
}

namespace kv {

/// The shader family that an entity's render part puts on its material copies.
enum class ShaderType : int32_t {
    Transparent = 1,
    AlphaTest = 2,
    DiffuseAlphaTest = 3,
    RimDiffuseAlphaTest = 4,
    MainPlayer = 5,
    SimpleRim = 7,
};

enum class eRenderEffectStatus : int32_t { Preparing = 0, Running = 1, Done = 2 };
enum class eRenderEffectType : int32_t { Normal = 0, BeginHit = 1, FadeIn = 2, FadeOut = 3 };

using MaterialList = std::vector<engine::MaterialPtr>;

/// A timed change of an entity's material copies (a hit flash, a fade), run one at a time by the render part.
/// The plain effect does nothing and never ends by itself; the render part installs it between two others.
class RenderEffet {
public:
    virtual ~RenderEffet() = default;

    /// Takes the render part's copies: those of the plain meshes and those of the skinned meshes (a slot may be
    /// empty).
    virtual void Init(const MaterialList& /*meshMats*/, const MaterialList& /*skinMats*/, ShaderType /*shaderType*/) {}
    virtual void Start() {}
    /// One tick, while the effect is current.
    virtual void OnUpdate() {}
    /// Stops the effect; the render part replaces an ended effect by a plain one.
    virtual void End() {
        _bRunning = false;
        _bEnd = true;
    }
    virtual eRenderEffectStatus GetStatus() const { return eRenderEffectStatus::Preparing; }
    virtual eRenderEffectType Type() const { return eRenderEffectType::Normal; }

    bool ended() const { return _bEnd; }

protected:
    bool _bRunning = false;
    bool _bEnd = false;
};

/// How the render part makes the effects that the skill and effect layer above defines. That layer fills it in;
/// without it every effect is a plain one.
struct RenderEffectMakers {
    static RenderEffectMakers& Instance();

    std::function<std::unique_ptr<RenderEffet>(eRenderEffectType type)> make;
    /// Whether an object carries a material animator, which is hidden with the entity's particle effects.
    std::function<bool(const engine::SceneObject& object)> isMaterialAnimation;
};

}  // namespace kv
