/*
 * Gives an entity's renderers their own material copies and runs shader choice, visibility, timed
 * effects and shadows on them. The constructor scans the renderers; OnUpdate scans again when they
 * are gone, refreshes visibility and then steps the current effect, while messages start effects
 * and switch the shadow mode. Renderer, copy and origin lists run parallel by index, with null
 * where a renderer has no material. OnRemove uses the origins to give the renderers their earlier
 * materials back. A fake shadow loads through a callback that reaches the part only through
 * m_self.
 */
#include "entities/parts/skin_render_part.h"

#include "assets/asset_manager.h"
#include "assets/render_layers.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader.h"
#include "entities/entity_message_name.h"
#include "entities/message_body.h"
#include "entities/mono_entity.h"
#include "entities/parts/shader_tool.h"
#include "framework/core/app_const.h"
#include "framework/core/util_log.h"

#include <vector>

namespace kv {
namespace {

using engine::MaterialPtr;

/// One of the shader registry's lookups; a missing shader is logged there and given as none.
using ShaderLookup = engine::ShaderPtr (*)();

bool ShaderNamed(const MaterialPtr& material, std::string_view name) {
    return material && material->shader() && material->shader()->name() == name;
}

// Compares names, not handles. A shader that cannot be found counts as not set.
bool HasShader(const MaterialPtr& material, ShaderLookup lookup) {
    const engine::ShaderPtr shader = lookup();
    return shader && ShaderNamed(material, shader->name());
}

void SetShader(const MaterialPtr& material, ShaderLookup lookup) {
    if (material) material->SetShader(lookup());
}

/// The shader a skinned renderer's copy gets for the entity's shader type, or none to keep its own.
ShaderLookup SkinShaderFor(ShaderType type) {
    switch (type) {
        case ShaderType::AlphaTest: return &ShaderTool::AlphaTest;
        case ShaderType::DiffuseAlphaTest: return &ShaderTool::DiffuseAlphaCut;
        case ShaderType::MainPlayer: return &ShaderTool::MainPlayerShader;
        case ShaderType::SimpleRim: return &ShaderTool::SimpleRimAlphaTest;
        default: return nullptr;
    }
}

/// Gives the renderer a copy of its material and returns the copy and the origin.
std::pair<MaterialPtr, MaterialPtr> CopyMaterial(engine::Renderer& renderer) {
    // A renderer without a material gives two nulls, which the scans store or leave in place so
    // that the indexes still match.
    MaterialPtr origin = renderer.sharedMaterial();
    if (!origin) return {};
    // The copy keeps the origin's name, so tests on a material's name give the same answer for
    // both.
    auto copy = std::make_shared<engine::Material>(*origin, origin->name());
    renderer.SetSharedMaterial(copy);
    return {copy, origin};
}

// A renderer counts as gone when its reference is empty and also when its destruction has begun.
template <class R>
R* Alive(const engine::Ref<R>& renderer) {
    R* held = renderer.get();
    return held && !held->IsDestroying() ? held : nullptr;
}

}  // namespace

SkinRenderPart::SkinRenderPart(MonoEntity& entity, ShaderType shaderType)
    : curRenderEffect(std::make_unique<RenderEffet>()),
      _enumShaderType(shaderType),
      m_self(std::make_shared<SkinRenderPart*>(this)) {
    // Must come first, since both scans reach the renderers through m_MyEntity.
    SetEntity(entity);
    UpdateRendererPart();
    UpdateWeaponRendererPart();
    if (!m_lstSkinMesh.empty()) {
        checkRenderersVisible();
        // checkRenderersVisible touches the particles only when the visibility changes, so the
        // first state is applied here explicitly.
        ShowParticles(bIsRendererable);
    }
}

// Load callbacks reach the part through this cell. Emptying it makes even a holder of the shared
// pointer read null once the part is gone.
SkinRenderPart::~SkinRenderPart() { *m_self = nullptr; }

// ---- scans ----

void SkinRenderPart::UpdateRendererPart() {
    auto found = m_MyEntity->sceneObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    // A scan that finds nothing keeps the former lists.
    if (found.empty()) return;
    m_lstSkinMesh.assign(found.begin(), found.end());
    m_iSkinMeshCount = static_cast<int32_t>(found.size());
    // Filled with nulls first, so a renderer skipped below still has its slot and later indexes do
    // not shift.
    m_lstSkinMats.assign(found.size(), nullptr);
    m_lstSkinOriginMats.assign(found.size(), nullptr);
    const ShaderLookup wanted = SkinShaderFor(_enumShaderType);
    for (size_t i = 0; i < found.size(); ++i) {
        auto [copy, origin] = CopyMaterial(*found[i]);
        if (!copy) continue;
        m_lstSkinMats[i] = copy;
        m_lstSkinOriginMats[i] = origin;
        // The main player's shader is set without a check; other types are switched only if the
        // name differs. An AlphaTest entity whose copy already uses that shader is left alone, and
        // types for which SkinShaderFor gives null, such as Transparent, keep the shader they came
        // with.
        if (wanted && (_enumShaderType == ShaderType::MainPlayer || !HasShader(copy, wanted))) SetShader(copy, wanted);
    }
}

// Decides which plain mesh renderers the part takes over. One that is refused gets no copy and is
// not in m_lstMesh, so effects and SetRenderersEnabled do not reach it either. An object named
// "ignore_glow" is refused by its name, a "Particles/Additive" material by its shader.
bool SkinRenderPart::shouldChangeShader(const engine::Renderer& renderer) {
    const std::string& name = renderer.sceneObject().name();
    if (name == "fakeShadow" || name.find("ignore") != std::string::npos) return false;
    const MaterialPtr material = renderer.sharedMaterial();
    if (!material || !material->shader()) return false;
    const std::string& shader = material->shader()->name();
    return shader.find("Particle") == std::string::npos && !ShaderTool::IsMountEffectShader(*material->shader());
}

void SkinRenderPart::UpdateWeaponRendererPart() {
    std::vector<engine::MeshRenderer*> chosen;
    for (auto* renderer : m_MyEntity->sceneObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (shouldChangeShader(*renderer)) chosen.push_back(renderer);
    if (chosen.empty()) return;
    m_lstMesh.assign(chosen.begin(), chosen.end());
    m_lstMeshMats.assign(chosen.size(), nullptr);
    m_lstMeshOriginMats.assign(chosen.size(), nullptr);
    // Plain meshes know just two shaders. On an AlphaTest entity the skinned renderers get the
    // AlphaTest shader, but its plain meshes get SimpleRim.
    const ShaderLookup shader =
        _enumShaderType == ShaderType::MainPlayer ? &ShaderTool::MainPlayerShader : &ShaderTool::SimpleRimAlphaTest;
    for (size_t i = 0; i < chosen.size(); ++i) {
        auto [copy, origin] = CopyMaterial(*chosen[i]);
        m_lstMeshMats[i] = copy;
        m_lstMeshOriginMats[i] = origin;
        SetShader(copy, shader);
    }
}

void SkinRenderPart::ResetPart() {
    UpdateRendererPart();
    UpdateWeaponRendererPart();
}

// ---- the tick and visibility ----

void SkinRenderPart::OnUpdate() {
    if (m_MyEntity->IsUIModel()) return;
    if (NeitherList()) {
        UpdateRendererPart();
        return;
    }
    // The first mesh stands for the list. If it is gone, this tick only rescans; visibility and
    // the effect go on with the next tick.
    if (!m_lstMesh.empty() && !Alive(m_lstMesh.front())) {
        UpdateWeaponRendererPart();
        return;
    }
    if (!m_lstSkinMesh.empty()) checkRenderersVisible();
    // The check above can send a message to the Animate part. If this part was removed meanwhile,
    // its effect is not stepped any more.
    if (removed) return;
    curRenderEffect->OnUpdate();
    // The plain effect that takes over reports Normal and Preparing. A fade-out that is to keep
    // the entity hidden must therefore report Done through GetStatus while IsDone stays false, or
    // checkRenderersVisible no longer sees it.
    if (curRenderEffect->IsDone()) curRenderEffect = std::make_unique<RenderEffet>();
}

bool SkinRenderPart::FirstSkinAlive() const { return !m_lstSkinMesh.empty() && Alive(m_lstSkinMesh.front()); }

// An empty list counts as gone too. Only the first renderer is tested here, so loops over the list
// check each renderer again with Alive.
void SkinRenderPart::RepairSkinList() {
    if (!FirstSkinAlive()) ResetPart();
}

void SkinRenderPart::SendAnimationStatus(bool enabled) {
    m_animationStatus.SetBody(enabled);
    m_MyEntity->SendMessageToPart(PartName::Animate, m_animationStatus);
}

// Compares with the first renderer only and does nothing when that one already has the wanted
// state, so calling it every tick sends the animation message just on a change. Renderers that
// differ from the first are brought into line by ResetRenderersVisible instead.
void SkinRenderPart::SetRenderersEnabled(bool enabled) {
    if (FirstSkinAlive() && m_lstSkinMesh.front()->enabled() != enabled) {
        for (int32_t i = 0; i < m_iSkinMeshCount && i < static_cast<int32_t>(m_lstSkinMesh.size()); ++i)
            if (auto* renderer = Alive(m_lstSkinMesh[i])) renderer->SetEnabled(enabled);
        SendAnimationStatus(enabled);
    }
    // Plain meshes are judged by their own first entry, since they may be in another state than
    // the skinned ones.
    if (!m_lstMesh.empty() && Alive(m_lstMesh.front()) && m_lstMesh.front()->enabled() != enabled)
        for (auto& mesh : m_lstMesh)
            if (auto* renderer = Alive(mesh)) renderer->SetEnabled(enabled);
}

// Later rules override earlier ones. With HideOtherPlayer set, another player starts from
// _bVisible and becomes hidden; if that player is in the team, the team rule shows them again; a
// finished fade-out then hides them after all. The main player ignores _bVisible, but not the
// fade-out rule.
void SkinRenderPart::checkRenderersVisible() {
    MonoEntity& entity = *m_MyEntity;
    const AppConst& config = AppConst::Instance();
    bool visible = entity._bVisible;
    if (entity.IsOtherPlayer() || entity.IsPet()) {
        if (config.HideOtherPlayer && !entity.isGuildWarMaster()) visible = false;
    } else if (entity.IsMainPlayer()) {
        visible = true;
    }
    if (entity.IsTeamPlayer()) visible = true;
    if (curRenderEffect->Type() == eRenderEffectType::FadeOut &&
        curRenderEffect->GetStatus() == eRenderEffectStatus::Done)
        visible = false;
    // An entity that is to be hidden has its renderers disabled only if OptimizationStatus is set.
    // Otherwise they stay as they are, and just the particles below follow the new state.
    if (visible || config.OptimizationStatus) {
        RepairSkinList();
        SetRenderersEnabled(visible);
    }
    bIsRendererable = visible;
    // Switching particles walks the whole object tree, so it is done on a change and not every
    // tick.
    if (bIsRendererable != bIsLastFrameRenderable) {
        bIsLastFrameRenderable = bIsRendererable;
        ShowParticles(bIsRendererable);
    }
}

// Spreads the first renderer's state over its list, and does so even when that state has not
// changed. This is what a fresh scan needs, as new renderers may differ from each other and the
// Animate part has to be told again.
void SkinRenderPart::ResetRenderersVisible() {
    if (FirstSkinAlive()) {
        const bool enabled = m_lstSkinMesh.front()->enabled();
        for (int32_t i = 0; i < m_iSkinMeshCount && i < static_cast<int32_t>(m_lstSkinMesh.size()); ++i)
            if (auto* renderer = Alive(m_lstSkinMesh[i])) renderer->SetEnabled(enabled);
        SendAnimationStatus(enabled);
    }
    if (!m_lstMesh.empty() && Alive(m_lstMesh.front())) {
        const bool enabled = m_lstMesh.front()->enabled();
        for (auto& mesh : m_lstMesh)
            if (auto* renderer = Alive(mesh)) renderer->SetEnabled(enabled);
    }
}

void SkinRenderPart::ShowParticles(bool show) {
    // Hiding touches only what shows now; showing brings back every particle system, hidden ones included.
    if (show)
        ParticleTool::ShowAllPartices(m_MyEntity->sceneObject());
    else
        ParticleTool::HideAllPartices(m_MyEntity->sceneObject());
}

// ---- effects ----

void SkinRenderPart::EndEffect() { curRenderEffect->End(); }

void SkinRenderPart::StartEffect(eRenderEffectType type) {
    // The old effect ends before the new one gets Init, because both work on the same material
    // copies.
    EndEffect();
    auto& make = RenderEffectMakers::Instance().make;
    // Both an unset maker and one that returns null lead to the plain effect, so curRenderEffect
    // is never null for its callers.
    auto effect = make ? make(type) : nullptr;
    curRenderEffect = effect ? std::move(effect) : std::make_unique<RenderEffet>();
    curRenderEffect->Init(&m_lstMeshMats, &m_lstSkinMats, _enumShaderType);
    curRenderEffect->Start();
}

// ---- shadows ----

void SkinRenderPart::SetSkinShadows(bool on) {
    // OnRemove clears the list but not the count, so the loop checks both limits.
    for (int32_t i = 0; i < m_iSkinMeshCount && i < static_cast<int32_t>(m_lstSkinMesh.size()); ++i)
        if (auto* renderer = Alive(m_lstSkinMesh[i])) {
            renderer->shadowCastingMode = on ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;
            renderer->receiveShadows = on;
        }
}

void SkinRenderPart::FakeShadowMode() {
    MonoEntity& entity = *m_MyEntity;
    if (entity.IsMonster() || entity.IsNPC() || entity.isGuildWarMaster() || entity.IsOtherPlayer()) {
        // For these kinds of entity, having no skinned copies ends the switch here: no shadow
        // setting changes and no fake shadow is loaded.
        if (m_lstSkinMats.empty()) return;
        for (auto& copy : m_lstSkinMats)
            if (copy && !ShaderNamed(copy, m_strAlphaCutShaderName)) SetShader(copy, &ShaderTool::AlphaTest);
    }
    SetSkinShadows(false);
    LoadFakeShadow();
}

void SkinRenderPart::RealShadowMode() {
    if (NeitherList()) {
        // The part asks for its own removal, so it returns at once and touches no member
        // afterwards.
        m_MyEntity->RemovePart(PartName::SkinRender);
        return;
    }
    switch (_enumShaderType) {
        case ShaderType::AlphaTest:
            // This case returns before SetSkinShadows, so the renderers keep the shadow settings
            // they had.
            for (auto& copy : m_lstSkinMats) SetShader(copy, &ShaderTool::AlphaTest);
            LoadFakeShadow();  // these entities keep the fake shadow at every quality
            return;
        case ShaderType::SimpleRim:
            // Copy and renderer share an index. A renderer that now shows the diffuse alpha cut
            // shader keeps it; the others go to SimpleRim.
            for (size_t i = 0; i < m_lstSkinMats.size() && i < m_lstSkinMesh.size(); ++i) {
                auto* renderer = Alive(m_lstSkinMesh[i]);
                if (m_lstSkinMats[i] && renderer &&
                    !ShaderNamed(renderer->sharedMaterial(), m_strDiffuseAlphaCutShaderName))
                    SetShader(m_lstSkinMats[i], &ShaderTool::SimpleRimAlphaTest);
            }
            break;
        default: break;
    }
    // Reached by all types except AlphaTest. Types without a case above keep their shaders and
    // change only their shadows.
    SetSkinShadows(true);
    DestroyFakeShadow();
}

void SkinRenderPart::LoadFakeShadow() {
    MonoEntity& entity = *m_MyEntity;
    // An inactive entity gets no shadow now, and nothing is noted for later: another call has to
    // come once it is active.
    if (_goFakeShadow || m_bFakeShadowLoading || !entity.sceneObject().activeInHierarchy() || entity.IsColletion())
        return;
    auto* assets = AssetManager::Current();
    // Returns before the loading flag is set, so a later call can still start the load.
    if (!assets) return;
    // One load at a time, so that an entity never ends up with two shadows.
    m_bFakeShadowLoading = true;
    // The load may finish after the part is destroyed, so the callback holds a weak pointer and
    // not the part itself.
    std::weak_ptr<SkinRenderPart*> self = m_self;
    assets->LoadPrefab(std::string(kFakeShadowBundle), std::string(kFakeShadowName),
                       [self](engine::SceneObject* shadow, std::string_view) {
                           auto held = self.lock();
                           SkinRenderPart* part = held ? *held : nullptr;
                           // Cleared before the result is looked at, so a failed load does not
                           // block the next attempt.
                           if (part) part->m_bFakeShadowLoading = false;
                           if (!shadow) return;
                           // The callback owns the loaded object until a part takes it. With no
                           // part left, or one that is removed or already has a shadow, it must
                           // destroy the object, or it would stay in the scene.
                           if (!part || part->removed || part->_goFakeShadow) {
                               shadow->Destroy();
                               return;
                           }
                           engine::SceneObject& owner = part->m_MyEntity->sceneObject();
                           part->_goFakeShadow = shadow;
                           shadow->SetName(std::string(kFakeShadowName));
                           shadow->transform().SetParent(&owner.transform(), false);
                           RenderLayers::SetLayerRecursively(*shadow, owner.layer());
                           shadow->transform().SetLocalPosition({0, 0, 0});
                           shadow->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
                           // Reads the size when the load ends, so a size message that came in
                           // during the load still counts.
                           shadow->transform().SetLocalScale(engine::Vector3(part->_fFakeShadowSize));
                       });
}

void SkinRenderPart::DestroyFakeShadow() {
    if (auto* shadow = _goFakeShadow.get()) shadow->Destroy();
    // An empty reference lets LoadFakeShadow start a new load.
    _goFakeShadow.reset();
}

void SkinRenderPart::SetMountEffectShader(const Message& message) {
    if (message.Body().IsNil()) {
        Util::LogError("no this main player amount gameobject err ");
        return;
    }
    engine::SceneObject& mount = BodySceneObject(message);
    for (auto* renderer : mount.GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
        auto shared = renderer->sharedMaterial();
        // Only enabled renderers with "effect" in the material name are switched: "mount_effect"
        // matches, "mount_body" does not.
        if (renderer->enabled() && shared && shared->name().find("effect") != std::string::npos)
            renderer->material()->SetShader(ShaderTool::MainPlayerEffectMount());
    }
}

// ---- the verbs ----

void SkinRenderPart::OnMessage(const Message& message) {
    using M = EntityMsg;
    if (!message.Name()) return;
    const bool mainPlayer = m_MyEntity->IsMainPlayer();
    switch (LookupEntityMessage(*message.Name())) {
        case M::ENTITY_BEING_HIT:
            if (!mainPlayer) StartEffect(eRenderEffectType::BeginHit);
            break;
        case M::ENTITY_RENDERPART_FADE_IN:
            if (mainPlayer) break;
            // StartEffect ends the current effect once more, so an effect's End has to bear being
            // called twice.
            EndEffect();
            ShowParticles(true);
            StartEffect(eRenderEffectType::FadeIn);
            break;
        // Applies the last computed visibility again without waiting for a change, which
        // checkRenderersVisible would require.
        case M::ENTITY_RENDERPART_UPDATE_VISIBLE_EFFECT: ShowParticles(bIsRendererable); break;
        case M::ENTITY_RENDERPART_FADE_OUT:
            if (mainPlayer) break;
            EndEffect();
            // The particles vanish at the start of the fade-out, while the renderers stay until
            // the effect reports Done.
            ShowParticles(false);
            StartEffect(eRenderEffectType::FadeOut);
            break;
        case M::ENTITY_RENDERPART_FAKE_SHADOW_MODE: FakeShadowMode(); break;
        case M::ENTITY_RENDERPART_REAL_SHADOW_MODE: RealShadowMode(); break;
        case M::ENTITY_UPDATE_RENDERER_PART:
            // The scan comes first, so that the state is spread over the new renderers and not the
            // old ones.
            ResetPart();
            ResetRenderersVisible();
            break;
        case M::ENTITY_SET_MOUNT_EFFECT_SHADER: SetMountEffectShader(message); break;
        case M::ENTITY_UPDATE_FAKE_SHADOW:
            // With no shadow loaded, the message has no effect and is not remembered.
            if (auto* shadow = _goFakeShadow.get()) shadow->SetActive(BodyBool(message));
            break;
        case M::ENTITY_SET_FAKE_SHADOW_SIZE:
            // Stored even without a shadow; the load callback applies it later.
            _fFakeShadowSize = BodyNumber(message);
            if (auto* shadow = _goFakeShadow.get())
                shadow->transform().SetLocalScale(engine::Vector3(_fFakeShadowSize));
            break;
        default: break;  // "ENTITY_SET_CAN_BE_QTE" and "ENTITY_TEST_CHANGE_SHADER" are accepted and ignored
    }
}

void SkinRenderPart::OnRemove() {
    Part::OnRemove();
    m_lstSkinMats.clear();
    m_lstMeshMats.clear();
    // The renderer and origin lists are cleared only after both loops, which need them to put the
    // materials back. A renderer that is already gone is logged and skipped, and one whose origin
    // is null keeps what it has.
    for (size_t i = 0; i < m_lstSkinMesh.size(); ++i) {
        auto* renderer = Alive(m_lstSkinMesh[i]);
        if (!renderer) {
            Util::LogWarning("m_lstSkinMesh[i] has been destroy");
            continue;
        }
        if (i < m_lstSkinOriginMats.size() && m_lstSkinOriginMats[i])
            renderer->SetSharedMaterial(m_lstSkinOriginMats[i]);
    }
    for (size_t i = 0; i < m_lstMesh.size(); ++i) {
        auto* renderer = Alive(m_lstMesh[i]);
        if (!renderer) {
            Util::LogWarning("m_lstMesh[i] has been destroy");
            continue;
        }
        if (i < m_lstMeshOriginMats.size() && m_lstMeshOriginMats[i])
            renderer->SetSharedMaterial(m_lstMeshOriginMats[i]);
    }
    m_lstSkinMesh.clear();
    m_lstSkinOriginMats.clear();
    m_lstMesh.clear();
    m_lstMeshOriginMats.clear();
    curRenderEffect = std::make_unique<RenderEffet>();  // the effect held the copies too
    // Covers a shadow that has arrived. For one still loading, the callback tests the removed
    // flag.
    DestroyFakeShadow();
}

}  // namespace kv
