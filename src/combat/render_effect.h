#pragma once

#include "entities/parts/render_effet.h"

namespace kv {

/// The hit flash: "_AddValue" rises to 0.85 and falls back over 0.35 s on character materials (AlphaTest only);
/// it is reset to 0 at the end whatever the shader.
class BeginHitEffect final : public RenderEffet {
public:
    void Init(const MaterialList* meshMats, const MaterialList* skinMats, ShaderType shaderType) override;
    void Start() override { _bRunning = true; }
    void OnUpdate() override;
    void End() override;
    eRenderEffectType Type() const override { return eRenderEffectType::BeginHit; }

    float mEffectCurTime = 0;
    float mEffectMaxTime = 0.35f;
    float mEffectMaxValue = 0.85f;
};

/// The fade in over 1 s on the transparent shader; it ends itself with the character shader back.
class FadeInEffect final : public RenderEffet {
public:
    void Init(const MaterialList* meshMats, const MaterialList* skinMats, ShaderType shaderType) override;
    void Start() override { _bRunning = true; }
    void OnUpdate() override;
    void End() override;
    eRenderEffectType Type() const override { return eRenderEffectType::FadeIn; }

    float _curTime = 0;
    float _endTime = 1;
};

/// The fade out over 2 s; it then reports Done and stays, the entity hidden, until the next effect ends it.
class FadeOutEffect final : public RenderEffet {
public:
    void Init(const MaterialList* meshMats, const MaterialList* skinMats, ShaderType shaderType) override;
    void Start() override { _bRunning = true; }
    void OnUpdate() override;
    void End() override;
    eRenderEffectStatus GetStatus() const override {
        return _bRunning ? eRenderEffectStatus::Running : eRenderEffectStatus::Done;
    }
    eRenderEffectType Type() const override { return eRenderEffectType::FadeOut; }

    float _curTime = 0;
    float _endTime = 1;
};

}  // namespace kv
