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

/// What the two fades share: the transparent shader from Init on, an elapsed time against a length (1 s when made,
/// the fade's own after Init), and the character shader back at the end, whatever the entity had before.
class FadeEffect : public RenderEffet {
public:
    void Init(const MaterialList* meshMats, const MaterialList* skinMats, ShaderType shaderType) override;
    void Start() override { _bRunning = true; }
    void End() override;

    float _curTime = 0;
    float _endTime = 1;

protected:
    explicit FadeEffect(float length) : m_length(length) {}

private:
    float m_length;
};

/// The fade in over 1 s; it ends itself.
class FadeInEffect final : public FadeEffect {
public:
    FadeInEffect() : FadeEffect(1) {}
    void OnUpdate() override;
    eRenderEffectType Type() const override { return eRenderEffectType::FadeIn; }
};

/// The fade out over 2 s; it then reports Done and stays, the entity hidden, until the next effect ends it.
class FadeOutEffect final : public FadeEffect {
public:
    FadeOutEffect() : FadeEffect(2) {}
    void OnUpdate() override;
    eRenderEffectStatus GetStatus() const override {
        return _bRunning ? eRenderEffectStatus::Running : eRenderEffectStatus::Done;
    }
    eRenderEffectType Type() const override { return eRenderEffectType::FadeOut; }
};

}  // namespace kv
