// The entity's sounds and timed effects, which the skill actions place at it.
#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "assets/music_manager.h"
#include "assets/render_layers.h"
#include "base/log.h"
#include "engine/core/scene_object.h"
#include "entities/mono_entity.h"
#include "framework/core/util_script.h"

namespace kv {

// The callback may run after the entity has gone, so it holds a Ref and checks it again instead of
// capturing this. The music manager is also looked up at that point, and the sound plays where the
// entity stands then, not where it stood at the request.
void MonoEntity::PlaySound(const std::string& assetsName) {
    auto* assets = AssetManager::Current();
    if (!assets) return;
    engine::Ref<MonoEntity> self(this);
    assets->LoadSound("audio/battle_clip/" + assetsName, assetsName,
                      [self](std::shared_ptr<engine::EncodedAsset> clip, std::string_view) {
                          MonoEntity* entity = self.get();
                          auto* music = MusicManager::Current();
                          if (!clip || !entity || entity->IsDestroying() || !music) return;
                          music->PlaySound(music->ClipOf(clip), entity->transform().position(), 1.0f, false);
                      });
}

// An entity inactive in the hierarchy drops the request, a test that LoadSkillEffect does not
// make.
void MonoEntity::LoadEffect(const std::string& bundleName, const std::string& assetName, EffectPlacement placement) {
    if (!sceneObject().activeInHierarchy()) return;
    StartRoutine(EffectRoutine(engine::Ref<MonoEntity>(this), bundleName, assetName, placement, false));
}

void MonoEntity::LoadSkillEffect(const std::string& bundleName, const std::string& assetName,
                                 EffectPlacement placement) {
    StartRoutine(LoadSkillEffectPrefab(bundleName, assetName, placement));
}

// Not a coroutine itself: it moves its strings into EffectRoutine and returns that routine for the
// caller to start.
engine::Routine MonoEntity::LoadSkillEffectPrefab(std::string bundleName, std::string assetName,
                                                  EffectPlacement placement) {
    return EffectRoutine(engine::Ref<MonoEntity>(this), std::move(bundleName), std::move(assetName), placement, true);
}

// Parameters are taken by value because a coroutine outlives the call that made it; references to
// the caller's strings could dangle after the first wait.
engine::Routine MonoEntity::EffectRoutine(engine::Ref<MonoEntity> self, std::string bundleName, std::string assetName,
                                          EffectPlacement placement, bool skill) {
    // A delay of zero or less still waits one frame, so the effect is never requested within the
    // starting call.
    if (placement.delayTime > 0)
        co_await engine::Seconds{placement.delayTime};
    else
        co_await engine::NextFrame{};
    auto* assets = AssetManager::Current();
    if (!assets) co_return;
    assets->LoadEffect(bundleName, assetName, [self, placement, skill](engine::SceneObject* effect, std::string_view) {
        if (!effect) return;
        MonoEntity* entity = self.get();
        // The effect already exists here, so it goes back to the pool; otherwise nobody would own
        // it.
        if (!entity || entity->IsDestroying()) {
            log::Error("###############################");
            AssetPool::Instance().Despawn(effect);
            return;
        }
        entity->PlaceEffect(*effect, placement, skill);
    });
}

void MonoEntity::PlaceEffect(engine::SceneObject& effect, const EffectPlacement& placement, bool skill) {
    engine::Transform& own = transform();
    engine::Transform& placed = effect.transform();
    if (placement.bindObj) placed.SetParent(&own, true);
    placed.SetLocalScale(placement.scaleSize);
    // deltaPos is in the entity's own space. Setting the world position after parenting gives the
    // same spot whether or not the effect is bound.
    placed.SetPosition(own.TransformPoint(placement.deltaPos));
    // The angle is relative to the parent: on an entity turned 90 degrees about y, a bound effect
    // with rotate_y 30 faces 120.
    placed.SetLocalEulerAngles({0, placement.rotate_y, 0});
    if (skill) RenderLayers::SetLayerRecursively(effect, sceneObject().layer());
    // Scheduled before the early returns below, so plain effects expire too.
    AssetPool::Instance().DelayDespawn(&effect, placement.destroyTime);
    if (!skill) return;
    const Part* skills = GetPart(static_cast<int32_t>(PartName::Skill));
    // Zero stands for no skill being cast, or no skill part; scripts are then not told.
    const int32_t casting = skills ? skills->CastingSkillId() : 0;
    if (casting == 0) return;
    const script::Value args[] = {script::Value(_sid), script::Value(double(casting)),
                                  script::Value(engine::Ref<engine::Object>(&effect))};
    Util::CallMethod("EntityMgr", "EntitySkillEffectPlaying", args);
}

}  // namespace kv
