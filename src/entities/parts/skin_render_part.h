#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "entities/part.h"
#include "entities/parts/render_effet.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kv {

/// Owns how an entity's model is drawn. When made it gives every renderer of the model a private copy of its
/// material with the shader that the entity's shader type calls for, and afterwards changes only its copies, so
/// that a hit flash or a fade on one monster never touches another of the same template. On top of the copies it
/// runs the material effects one at a time, the visibility rules, the fake or real shadow of the render quality
/// and the mount's effect shader. Removed, it gives every renderer its material back.
class SkinRenderPart final : public Part {
public:
    static constexpr std::string_view m_strAlphaCutShaderName = "Unlit/Transparent Cutout";
    static constexpr std::string_view m_strDiffuseAlphaCutShaderName = "ShaderLevel/SL_Charactor/SL_8_DiffuseAlphaTest";
    static constexpr std::string_view kFakeShadowBundle = "model/others/fake_shadow.ab";
    static constexpr std::string_view kFakeShadowName = "fake_shadow";

    SkinRenderPart(MonoEntity& entity, ShaderType shaderType);
    ~SkinRenderPart() override;

    void OnUpdate() override;
    /// Both scans again.
    void ResetPart() override;
    void OnMessage(const Message& message) override;
    void OnRemove() override;

    const RenderEffet& currentEffect() const { return *curRenderEffect; }
    bool renderable() const { return bIsRendererable; }
    engine::SceneObject* fakeShadow() const { return _goFakeShadow.get(); }
    const MaterialList& skinMaterials() const { return m_lstSkinMats; }
    const MaterialList& meshMaterials() const { return m_lstMeshMats; }

private:
    void UpdateRendererPart();
    void UpdateWeaponRendererPart();
    static bool shouldChangeShader(const engine::Renderer& renderer);
    void checkRenderersVisible();
    void RepairSkinList();
    void SetRenderersEnabled(bool enabled);
    void ResetRenderersVisible();
    void StartEffect(eRenderEffectType type);
    void EndEffect();
    void FakeShadowMode();
    void RealShadowMode();
    void SetSkinShadows(bool on);
    void LoadFakeShadow();
    void DestroyFakeShadow();
    void SetMountEffectShader(const Message& message);
    void ShowParticles(bool show);
    void SendAnimationStatus(bool enabled);
    bool FirstSkinAlive() const;
    bool NeitherList() const { return m_lstSkinMesh.empty() && m_lstMesh.empty(); }

    std::unique_ptr<RenderEffet> curRenderEffect;
    int32_t m_iSkinMeshCount = 0;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> m_lstSkinMesh;
    MaterialList m_lstSkinMats;
    MaterialList m_lstSkinOriginMats;
    std::vector<engine::Ref<engine::MeshRenderer>> m_lstMesh;
    MaterialList m_lstMeshMats;
    MaterialList m_lstMeshOriginMats;
    bool bIsLastFrameRenderable = false;
    bool bIsRendererable = true;
    engine::Ref<engine::SceneObject> _goFakeShadow;
    bool m_bFakeShadowLoading = false;
    float _fFakeShadowSize = 1;
    ShaderType _enumShaderType;
    Message m_animationStatus{std::string("ANIMATION_ENABLE_STATUS"), true};
    // Lets a fake shadow that arrives after the part is gone know it.
    std::shared_ptr<SkinRenderPart*> m_self;
};

}  // namespace kv
