/*
 * Animates one shader value over time on the materials given to Init: a flash through "_AddValue",
 * or a fade through "_AlphaValue". Init resets the clock, OnUpdate advances it only while
 * _bRunning is set, and End puts the value or shader back before the base class finishes.
 */
#include "combat/render_effect.h"

#include "engine/core/engine.h"
#include "entities/parts/shader_tool.h"
#include "framework/core/tool_math.h"

namespace kv {

void BeginHitEffect::Init(const MaterialList* meshMats, const MaterialList* skinMats, ShaderType shaderType) {
    Keep(meshMats, skinMats);
    _shaderType = shaderType;
    mEffectCurTime = 0;
    mEffectMaxTime = 0.35f;
    mEffectMaxValue = 0.85f;
    _bInit = true;
}

void BeginHitEffect::OnUpdate() {
    if (!_bRunning) return;
    mEffectCurTime += FrameTime();
    if (mEffectCurTime > mEffectMaxTime) {
        End();
        return;
    }
    // The clock above runs for every shader type, so the effect also ends on time where no value
    // is written.
    if (_shaderType == ShaderType::AlphaTest)
        SetFloatOnAll("_AddValue", Math::GetPingPoingValue(mEffectMaxValue, mEffectCurTime, mEffectMaxTime));
}

void BeginHitEffect::End() {
    SetFloatOnAll("_AddValue", 0);
    RenderEffet::End();
}

void FadeEffect::Init(const MaterialList* meshMats, const MaterialList* skinMats, ShaderType shaderType) {
    Keep(meshMats, skinMats);
    _shaderType = shaderType;
    SetShaderOnAll(ShaderTool::TransparenEx());
    _curTime = 0;
    _endTime = m_length;
    _bInit = true;
}

void FadeEffect::End() {
    SetShaderOnAll(ShaderTool::AlphaTest());
    RenderEffet::End();
}

void FadeInEffect::OnUpdate() {
    if (!_bRunning) return;
    _curTime += FrameTime();
    if (_curTime > _endTime) {
        End();
        return;
    }
    SetFloatOnAll("_AlphaValue", _curTime / _endTime);
}

void FadeOutEffect::OnUpdate() {
    if (!_bRunning) return;
    _curTime += FrameTime();
    if (_curTime > _endTime) {
        _bRunning = false;  // Done: the last opacity stays until the next effect ends this one
        return;
    }
    // Falls from 1 towards 0: 0.5 s into a 2 s fade the value is 0.75.
    SetFloatOnAll("_AlphaValue", (_endTime - _curTime) / _endTime);
}

}  // namespace kv
