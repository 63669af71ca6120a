/*
 * Describes MonoEntity to a script state as a class of the ZuravodadO module, so that scripts can
 * send it verbs, read its state and test its kind. The whole binding is one chained expression, in
 * which an entry names a member and the Doc call after it supplies that entry's text. Entries go
 * through a lambda where a value has to be converted or fetched, and through a member pointer
 * where the C++ member serves as it stands. Nothing is kept here between calls; the result lives
 * in the state passed in.
 */
#include "entities/entity_bindings.h"
#include "entities/entity_manager.h"
#include "entities/mono_entity.h"
#include "framework/core/lua_helper.h"
#include "script/state.h"

namespace kv {

// Scripts use the quoted names, so these are an interface of their own: renaming a C++ member need
// not touch scripts, while changing a string breaks the scripts that use it. That goes for
// spellings such as IsColletion and isGuildWarMaster too.
void BindMonoEntity(script::State& state) {
    // The form of an entry decides what it offers. ID and entityType get a reading function alone,
    // whereas visible also gets a writing one, which sets _bVisible directly and runs no other
    // code. The managers taken from LuaHelper ignore the entity and are asked for at each read, so
    // a script gets whatever LuaHelper returns at that moment.
    state.ModuleAt("ZuravodadO")
        .Class<MonoEntity, engine::Component>("MonoEntity")
        .Doc(
            "An entity of the world (player, monster, NPC ...): takes its verbs as messages and answers what kind it "
            "is.")
        .Method("OnMessage", [](MonoEntity& entity, const Message& message) { entity.OnMessage(message); })
        .Doc("Carries out an entity verb on this entity (docs/messages.md).")
        .Property("ID", [](const MonoEntity& entity) { return entity.ID(); })
        .Doc("Its id, the Type that verbs name it by.")
        .Property("entityType", [](const MonoEntity& entity) { return static_cast<int32_t>(entity.entityType); })
        .Doc("Its kind as a number.")
        .Property(
            "visible", [](const MonoEntity& entity) { return entity._bVisible; },
            [](MonoEntity& entity, bool visible) { entity._bVisible = visible; })
        .Doc("Whether it is shown.")
        .Property("resManager", [](const MonoEntity&) { return LuaHelper::GetResManager(); })
        .Doc("The bundle manager.")
        .Property("entityManager", [](MonoEntity& entity) { return entity.entityManager(); })
        .Doc("The entity registry.")
        .Property("assetManager", [](const MonoEntity&) { return LuaHelper::GetAssetManager(); })
        .Doc("The typed loader.")
        .Property("musicManager", [](const MonoEntity&) { return LuaHelper::GetMusicManager(); })
        .Doc("The music manager.")
        .Field("IdleAnimationName", &MonoEntity::IdleAnimationName)
        .Doc("The clip it plays standing.")
        .Field("RunAnimationName", &MonoEntity::RunAnimationName)
        .Doc("The clip it plays moving.")
        .Field("DeathAnimationName", &MonoEntity::DeathAnimationName)
        .Doc("The clip it plays dying.")
        .Field("HitAnimationName", &MonoEntity::HitAnimationName)
        .Doc("The clip it plays when hit.")
        .Field("RestAnimationName", &MonoEntity::RestAnimationName)
        .Doc("The clip it plays resting.")
        .Method("IsDead", &MonoEntity::IsDead)
        .Doc("Whether it is dead.")
        .Method("IsMoving", &MonoEntity::IsMoving)
        .Doc("Whether it moves now.")
        .Method("IsPlayer", &MonoEntity::IsPlayer)
        .Doc("Whether it is a player.")
        .Method("IsMonster", &MonoEntity::IsMonster)
        .Doc("Whether it is a monster.")
        .Method("IsNPC", &MonoEntity::IsNPC)
        .Doc("Whether it is an NPC.")
        .Method("IsPet", &MonoEntity::IsPet)
        .Doc("Whether it is a pet.")
        .Method("IsColletion", &MonoEntity::IsColletion)
        .Doc("Whether it is something to collect.")
        .Method("IsCgPlayer", &MonoEntity::IsCgPlayer)
        .Doc("Whether it is a figure of a cut scene.")
        .Method("IsUIModel", &MonoEntity::IsUIModel)
        .Doc("Whether it is a model shown in the interface.")
        .Method("IsSceneObj", &MonoEntity::IsSceneObj)
        .Doc("Whether it is an object of the scene.")
        .Method("isGuildWarMaster", &MonoEntity::isGuildWarMaster)
        .Doc("Whether it is the guild war's master.")
        .Method("IsPlayerMonsterNPC", &MonoEntity::IsPlayerMonsterNPC)
        .Doc("Whether it is a player, a monster or an NPC.")
        .Method("IsMainPlayer", &MonoEntity::IsMainPlayer)
        .Doc("Whether it is the main player.")
        .Method("IsOtherPlayer", &MonoEntity::IsOtherPlayer)
        .Doc("Whether it is another player.")
        .Method("IsTeamPlayer", &MonoEntity::IsTeamPlayer)
        .Doc("Whether it is a player of the main player's team.")
        .Method("IsAlive", &MonoEntity::IsAlive)
        .Doc("Whether it lives.");
}

}  // namespace kv
