#pragma once

#include "engine/render/material.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

/// The shader family on an entity's material copies, as its render part chose it.
enum class ShaderType : int32_t {
    Transparent = 1,
    AlphaTest = 2,
    DiffuseAlphaTest = 3,
    RimDiffuseAlphaTest = 4,
    MainPlayer = 5,
    SimpleRim = 7,
};

enum class eRenderEffectType : int32_t { Normal = 0, BeginHit = 1, FadeIn = 2, FadeOut = 3 };
enum class eRenderEffectStatus : int32_t { Preparing = 0, Running = 1, Done = 2 };

using MaterialList = std::vector<engine::MaterialPtr>;

/// A short timed change of an entity's materials, run by its render part one at a time: Init with the part's
/// material copies (changed in place), Start, OnUpdate once a frame until IsDone, End when replaced. The plain
/// effect does nothing and never ends by itself. Times are scaled game time, so a time freeze slows them.
class RenderEffet {
public:
    virtual ~RenderEffet() = default;

    /// Either list may be missing (null).
    virtual void Init(const MaterialList* meshMats, const MaterialList* skinMats, ShaderType shaderType);
    virtual void Start() {}
    virtual void OnUpdate() {}
    virtual void End();
    virtual eRenderEffectStatus GetStatus() const { return eRenderEffectStatus::Preparing; }
    virtual eRenderEffectType Type() const { return eRenderEffectType::Normal; }

    bool IsDone() const { return _bEnd; }

    MaterialList _meshMats;
    MaterialList _skinMats;
    ShaderType _shaderType = ShaderType::AlphaTest;
    int32_t _iMeshMatCount = 0;
    int32_t _iSkinMatCount = 0;
    bool _bRunning = false;
    bool _bInit = false;
    bool _bEnd = false;

protected:
    /// Keeps the lists and their lengths.
    void Keep(const MaterialList* meshMats, const MaterialList* skinMats);
    /// Calls visit on every material present in both lists.
    template <class Visit>
    void ForEachMaterial(const Visit& visit) const {
        for (int32_t i = 0; i < _iMeshMatCount && i < static_cast<int32_t>(_meshMats.size()); ++i)
            if (_meshMats[static_cast<size_t>(i)]) visit(*_meshMats[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < _iSkinMatCount && i < static_cast<int32_t>(_skinMats.size()); ++i)
            if (_skinMats[static_cast<size_t>(i)]) visit(*_skinMats[static_cast<size_t>(i)]);
    }
    void SetShaderOnAll(const engine::ShaderPtr& shader);
    void SetFloatOnAll(const char* property, float value);
    static float FrameTime();
};

/// How the render part makes the hit flash and the fades, which the skill and effect layer above defines. That
/// layer fills it in when it registers; without it every effect is a plain one.
struct RenderEffectMakers {
    static RenderEffectMakers& Instance();

    std::function<std::unique_ptr<RenderEffet>(eRenderEffectType type)> make;
};

}  // namespace kv
