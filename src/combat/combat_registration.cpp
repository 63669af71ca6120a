#include "assets/asset_manager.h"
#include "combat/camera_shake_data.h"
#include "combat/combat_bindings.h"
#include "combat/combat_parts.h"
#include "combat/effect_finishers.h"
#include "combat/follow_target_bullet.h"
#include "combat/ghost_motion_blur.h"
#include "combat/idle_fades.h"
#include "combat/skill_info.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "entities/entity_manager.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"

#include <string>

namespace kv {

namespace {
template <class T>
void RegisterOnce(engine::ComponentTypes& types) {
    if (!types.Find(T::kName)) types.Register<T>(std::string(T::kName));
}
}  // namespace

void RegisterCombatComponentTypes(engine::ComponentTypes& types) {
    RegisterOnce<FollowTargetBullet>(types);
    RegisterOnce<GhostMotionBlur>(types);
    RegisterOnce<MotionBlurGhost>(types);
    RegisterOnce<LineEffectControler>(types);
    RegisterOnce<ELooker>(types);
    RegisterOnce<FixRotation>(types);
    RegisterOnce<TrailRendererSortingOrder>(types);
    RegisterOnce<DeactiveGoWhenParticleOver>(types);
    RegisterOnce<DestoryParticleWhenOver>(types);
    RegisterOnce<FadeIn>(types);
    RegisterOnce<FadeOutDestory>(types);
}

void RegisterCombat() {
    RegisterCombatParts();
    ScriptBindings::Instance().Add("SkillInfo", BindSkillInfo);
    ScriptBindings::Instance().Add("CameraShakeData", BindCameraShakeData);
    RegisterCameras();
    CameraMakers::Instance().shakeDataInit = [](const script::LuaTable* records) {
        if (records) CameraShakeData::initShakeData(*records);
    };
    if (engine::Engine::Running())
        RegisterCombatComponentTypes(engine::Engine::Current().Service<engine::ComponentTypes>());
    // A scene load empties the skill-record cache once the new scene stands.
    ManagerStartup::Instance().AddFinishingStep([] {
        if (auto* assets = AssetManager::Current())
            assets->AddSceneCleanUp([] { SkillInfo::SkillInfoCacheDic().clear(); });
    });
}

}  // namespace kv
