/*
 * Hooks the combat layer into the client's shared registries. The script bindings, the preset
 * loader and the finishing step are stored as functions that run later, while the component types
 * are entered at once, if an engine is already running.
 */
#include "assets/asset_manager.h"
#include "combat/animate_action_script.h"
#include "combat/animate_for_material.h"
#include "combat/animate_for_transform.h"
#include "combat/camera_shake_data.h"
#include "combat/combat_bindings.h"
#include "combat/combat_parts.h"
#include "combat/cut_scene_camera.h"
#include "combat/cut_scene_components.h"
#include "combat/effect_finishers.h"
#include "combat/follow_camera.h"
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
// A name that is already known keeps its type, so running the list again on the same
// ComponentTypes adds nothing twice. The name defaults to the type's own kName, which is needed
// only where the caller passes none.
template <class T>
void RegisterOnce(engine::ComponentTypes& types, std::string_view name = T::kName) {
    if (!types.Find(name)) types.Register<T>(std::string(name));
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
    // The name is spelled out for both cameras; CgCameraController declares no kName to default
    // to.
    RegisterOnce<CameraController>(types, "CameraController");
    RegisterOnce<CgCameraController>(types, "CgCameraController");
    RegisterOnce<CGChangeView>(types);
    RegisterOnce<CgCtrollerMgr>(types);
    RegisterOnce<CGQueuePlayAnimation>(types);
    RegisterOnce<AnimateForMaterial>(types);
    RegisterOnce<AnimateForShader>(types);
    RegisterOnce<AnimateForTransform>(types);
    RegisterOnce<AnimateForwardMove>(types);
    RegisterOnce<AnimateActionScript>(types);
}

void RegisterCombat() {
    RegisterCombatParts();
    ScriptBindings::Instance().Add("SkillInfo", BindSkillInfo);
    ScriptBindings::Instance().Add("CameraShakeData", BindCameraShakeData);
    RegisterCameras();
    // Null records leave the presets as they are.
    CameraMakers::Instance().shakeDataInit = [](const script::LuaTable* records) {
        if (records) CameraShakeData::initShakeData(*records);
    };
    // The current engine is asked for its service only behind this test.
    if (engine::Engine::Running())
        RegisterCombatComponentTypes(engine::Engine::Current().Service<engine::ComponentTypes>());
    // A scene load empties the skill-record cache once the new scene stands.
    ManagerStartup::Instance().AddFinishingStep([] {
        // The asset manager is looked up when the step runs, not when it is added, so nothing here
        // depends on one existing yet; if there is none by then, the step does nothing.
        if (auto* assets = AssetManager::Current())
            assets->AddSceneCleanUp([] { SkillInfo::SkillInfoCacheDic().clear(); });
    });
}

}  // namespace kv
