#include "assets/asset_manager.h"
#include "combat/camera_shake_data.h"
#include "combat/combat_bindings.h"
#include "combat/combat_parts.h"
#include "combat/skill_info.h"
#include "entities/entity_manager.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"

namespace kv {

void RegisterCombat() {
    RegisterCombatParts();
    ScriptBindings::Instance().Add("SkillInfo", BindSkillInfo);
    ScriptBindings::Instance().Add("CameraShakeData", BindCameraShakeData);
    CameraMakers::Instance().shakeDataInit = [](const script::LuaTable* records) {
        if (records) CameraShakeData::initShakeData(*records);
    };
    // A scene load empties the skill-record cache once the new scene stands.
    ManagerStartup::Instance().AddFinishingStep([] {
        if (auto* assets = AssetManager::Current())
            assets->AddSceneCleanUp([] { SkillInfo::SkillInfoCacheDic().clear(); });
    });
}

}  // namespace kv
