#include "entities/entity_bindings.h"
#include "entities/entity_manager.h"
#include "entities/mono_entity.h"
#include "framework/core/lua_helper.h"
#include "script/state.h"

namespace kv {

void BindMonoEntity(script::State& state) {
    state.ModuleAt("ZuravodadO")
        .Class<MonoEntity, engine::Component>("MonoEntity")
        .Method("OnMessage", [](MonoEntity& entity, const Message& message) { entity.OnMessage(message); })
        .Property("ID", [](const MonoEntity& entity) { return entity.ID(); })
        .Property("entityType", [](const MonoEntity& entity) { return static_cast<int32_t>(entity.entityType); })
        .Property(
            "visible", [](const MonoEntity& entity) { return entity._bVisible; },
            [](MonoEntity& entity, bool visible) { entity._bVisible = visible; })
        .Property("resManager", [](const MonoEntity&) { return LuaHelper::GetResManager(); })
        .Property("entityManager", [](MonoEntity& entity) { return entity.entityManager(); })
        .Property("assetManager", [](const MonoEntity&) { return LuaHelper::GetAssetManager(); })
        .Property("musicManager", [](const MonoEntity&) { return LuaHelper::GetMusicManager(); })
        .Field("IdleAnimationName", &MonoEntity::IdleAnimationName)
        .Field("RunAnimationName", &MonoEntity::RunAnimationName)
        .Field("DeathAnimationName", &MonoEntity::DeathAnimationName)
        .Field("HitAnimationName", &MonoEntity::HitAnimationName)
        .Field("RestAnimationName", &MonoEntity::RestAnimationName)
        .Method("IsDead", &MonoEntity::IsDead)
        .Method("IsMoving", &MonoEntity::IsMoving)
        .Method("IsPlayer", &MonoEntity::IsPlayer)
        .Method("IsMonster", &MonoEntity::IsMonster)
        .Method("IsNPC", &MonoEntity::IsNPC)
        .Method("IsPet", &MonoEntity::IsPet)
        .Method("IsColletion", &MonoEntity::IsColletion)
        .Method("IsCgPlayer", &MonoEntity::IsCgPlayer)
        .Method("IsUIModel", &MonoEntity::IsUIModel)
        .Method("IsSceneObj", &MonoEntity::IsSceneObj)
        .Method("isGuildWarMaster", &MonoEntity::isGuildWarMaster)
        .Method("IsPlayerMonsterNPC", &MonoEntity::IsPlayerMonsterNPC)
        .Method("IsMainPlayer", &MonoEntity::IsMainPlayer)
        .Method("IsOtherPlayer", &MonoEntity::IsOtherPlayer)
        .Method("IsTeamPlayer", &MonoEntity::IsTeamPlayer)
        .Method("IsAlive", &MonoEntity::IsAlive);
}

}  // namespace kv
