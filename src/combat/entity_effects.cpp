/*
 * Loads effects for entities through the asset manager and places them when the load calls back.
 * LoadEntityEffect goes straight to Spawn when there is no delay; delayed effects and skill
 * effects pass through the DelayedSpawn routine, which ends in Spawn too. The entity is held by
 * handle across the wait and the load and looked up again after each, since it may be gone by
 * then.
 */
#include "combat/entity_effects.h"

#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "base/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "entities/mono_entity.h"
#include "framework/core/util_script.h"

#include <functional>

namespace kv {

namespace {

void SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (auto* child : object.transform().children()) SetLayerRecursively(child->sceneObject(), layer);
}

/// What happens to an effect once it has arrived and its entity still lives.
using Arrival = std::function<void(MonoEntity& entity, engine::SceneObject& effect)>;

void Place(MonoEntity& entity, engine::SceneObject& effect, const EntityEffectPlacement& placement) {
    auto& own = entity.transform();
    auto& effectTransform = effect.transform();
    // The parent is set before the scale and angles because those are local: on a bound effect
    // they count from the entity's frame.
    if (placement.bindObj) effectTransform.SetParent(&own, true);
    effectTransform.SetLocalScale(placement.scaleSize);
    effectTransform.SetPosition(own.TransformPoint(placement.deltaPos));
    effectTransform.SetLocalEulerAngles(engine::Vector3(0, placement.rotateY, 0));
    // The time runs from the placement, not from the request: with delayTime 1 and destroyTime 5
    // the effect goes back about 6 seconds after the call, plus the loading time.
    AssetPool::Instance().DelayDespawn(&effect, placement.destroyTime);
}

void Spawn(MonoEntity& entity, const std::string& bundle, const std::string& assetName,
           const EntityEffectPlacement& placement, Arrival arrival) {
    auto* assets = AssetManager::Current();
    if (!assets) return;
    engine::Ref<MonoEntity> owner(entity);
    assets->LoadEffect(bundle, assetName, [owner, placement, arrival](engine::SceneObject* effect, std::string_view) {
        if (!effect) return;
        MonoEntity* live = owner.get();
        if (!live || live->IsDestroying() || live->sceneObject().IsDestroying()) {
            log::Error("###############################");
            // The effect is already out of the pool, and Place, which would have booked its
            // return, is not reached on this path.
            AssetPool::Instance().Despawn(effect);
            return;
        }
        Place(*live, *effect, placement);
        if (arrival) arrival(*live, *effect);
    });
}

// Routines take their arguments by value; the entity is held by handle across the wait.
engine::Routine DelayedSpawn(engine::Ref<MonoEntity> owner, std::string bundle, std::string assetName,
                             EntityEffectPlacement placement, Arrival arrival) {
    if (placement.delayTime > 0) co_await engine::Seconds{placement.delayTime};
    if (auto* live = owner.get()) Spawn(*live, bundle, assetName, placement, std::move(arrival));
}

}  // namespace

void LoadEntityEffect(MonoEntity& entity, const std::string& bundle, const std::string& assetName,
                      EntityEffectPlacement placement) {
    if (!entity.sceneObject().activeInHierarchy()) return;
    if (placement.delayTime <= 0) {
        Spawn(entity, bundle, assetName, placement, {});
        return;
    }
    entity.StartRoutine(DelayedSpawn(engine::Ref<MonoEntity>(entity), bundle, assetName, placement, {}));
}

// Hands the routine back without starting it and, unlike LoadEntityEffect, does not look at
// whether the entity is active.
engine::Routine LoadSkillEffectPrefab(MonoEntity& entity, std::string bundle, std::string assetName,
                                      EntityEffectPlacement placement, int32_t skillId) {
    return DelayedSpawn(engine::Ref<MonoEntity>(entity), std::move(bundle), std::move(assetName), placement,
                        [skillId](MonoEntity& caster, engine::SceneObject& effect) {
                            // The layer is read on arrival, so the effect gets the layer the
                            // caster has then, not the one it had at the request.
                            SetLayerRecursively(effect, caster.sceneObject().layer());
                            Util::CallMethodV2With("EntityMgr.EntitySkillEffectPlaying", caster.ID(), skillId,
                                                   engine::Ref<engine::SceneObject>(effect));
                        });
}

}  // namespace kv
