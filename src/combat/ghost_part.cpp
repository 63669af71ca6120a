/*
 * Equips an entity's mesh renderers with GhostMotionBlur and turns skill messages into
 * after-images. The constructor and the update message run the same collection, which can be
 * repeated without listing a component twice. The create message takes velocity, times and colour
 * from its action record and passes them to the listed components that are alive and active in the
 * hierarchy.
 */
#include "combat/ghost_part.h"

#include "assets/render_layers.h"
#include "base/error.h"
#include "base/text.h"
#include "combat/animate_for_material.h"
#include "combat/animate_for_transform.h"
#include "combat/float_text.h"
#include "combat/ghost_motion_blur.h"
#include "combat/skill_action_manager.h"
#include "combat/skill_info.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "entities/mono_entity.h"

#include <algorithm>

namespace kv {
namespace {

/// Objects driven by an effect animator are left without after-images.
bool IsAnimatedEffect(const engine::SceneObject& object) {
    return object.GetComponent<AnimateForMaterial>() || object.GetComponent<AnimateForShader>() ||
           object.GetComponent<AnimateForTransform>();
}

bool Qualifies(const engine::Renderer& renderer) {
    const engine::SceneObject& object = renderer.sceneObject();
    // A skinned renderer holds its mesh itself, while other renderers need a mesh filter beside
    // them.
    const bool mesh = dynamic_cast<const engine::SkinnedMeshRenderer*>(&renderer) ||
                      object.GetComponent<engine::MeshFilter>() != nullptr;
    const int layer = object.layer();
    if (!mesh || (layer != RenderLayers::MainEntity && layer != RenderLayers::Entity)) return false;
    // A particle system with a mesh filter on its object would pass the mesh test, so it is turned
    // away here.
    if (object.name() == "fakeShadow" || dynamic_cast<const engine::ParticleSystem*>(&renderer)) return false;
    return !IsAnimatedEffect(object);
}

}  // namespace

GhostPart::GhostPart(MonoEntity& entity) {
    // The collection walks m_MyEntity, so the entity has to be set first.
    SetEntity(entity);
    UpdateGhostRenderer();
}

void GhostPart::UpdateGhostRenderer() {
    // Only emptied handles are dropped; a component whose renderer no longer qualifies stays
    // listed.
    std::erase_if(ghostMotionList, [](const engine::Ref<GhostMotionBlur>& ghost) { return !ghost; });
    for (auto* renderer : m_MyEntity->sceneObject().GetComponentsInChildren<engine::Renderer>()) {
        if (!Qualifies(*renderer)) continue;
        engine::SceneObject& object = renderer->sceneObject();
        // An existing component is kept, together with its idle ghosts, so collecting again adds
        // only what is new.
        auto* ghost = object.GetComponent<GhostMotionBlur>();
        if (!ghost) ghost = &object.AddComponent<GhostMotionBlur>();
        engine::Ref<GhostMotionBlur> held(ghost);
        if (std::find(ghostMotionList.begin(), ghostMotionList.end(), held) == ghostMotionList.end())
            ghostMotionList.push_back(held);
    }
}

engine::Color GhostPart::ParseColor(std::string_view text) {
    if (text.empty()) return {1, 1, 1, 1};
    // "1,0.5,0,0.8" is orange at alpha 0.8. "1,0,0" leaves alpha at 0, and as fading multiplies
    // that alpha, such a ghost stays transparent.
    const auto values = FloatFields<4>(text);
    return {values[0], values[1], values[2], values[3]};
}

void GhostPart::CreateGhost(const engine::Vector3& vel, const std::string& timeParam, const engine::Color& col) {
    // By index and handle: a ghost's set-up may destroy components of the model.
    for (size_t i = 0; i < ghostMotionList.size(); ++i) {
        GhostMotionBlur* ghost = ghostMotionList[i].get();
        if (ghost && !ghost->IsDestroying() && ghost->sceneObject().activeInHierarchy())
            ghost->CreateGhosts(vel, timeParam, col);
    }
}

void GhostPart::OnMessage(const Message& message) {
    const std::string_view name = message.NameText();
    if (name == "ENTITY_UPDATE_GHOST_PART") {
        UpdateGhostRenderer();
        return;
    }
    // Other messages leave before the body is read, so they cannot raise the error below.
    if (name != "ENTITY_CREATE_GHOST") return;
    auto* record = message.Body().Get<script::NativeObject>();
    auto action = record ? record->As<SkillActionData>() : nullptr;
    if (!action)
        throw Error("ENTITY_CREATE_GHOST: the body must be a SkillActionData, not {}",
                    MessageBody::KindName(message.Body().kind()));
    const engine::Transform& transform = m_MyEntity->transform();
    // The velocity is given in the entity's own axes: direction and scale of its placement, not its position.
    const engine::Vector3 local = SkillActionManager::ParseVector3(action->m_strData);
    // Subtracting the transformed origin cancels the position. For an unrotated entity at (10, 0,
    // 0) with scale 2, a local (0, 0, 3) becomes (10, 0, 6) - (10, 0, 0) = (0, 0, 6).
    const engine::Vector3 world = transform.TransformPoint(local) - transform.TransformPoint(engine::Vector3(0));
    CreateGhost(world, action->m_strData1.value_or(""), ParseColor(action->m_strData2));
}

}  // namespace kv
