/*
 * Hooks entities into the framework: registers the entity manager for startup and adds three
 * script bindings, for entities, their manager and terrain queries.
 */
#include "entities/entity_bindings.h"
#include "entities/entity_manager.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"

namespace kv {

void RegisterEntities() {
    ManagerStartup::Instance().Set<EntityManager>();
    ScriptBindings::Instance().Add("MonoEntity", BindMonoEntity);
    ScriptBindings::Instance().Add("EntityManager", BindEntityManager);
    ScriptBindings::Instance().Add("Util.terrain", BindTerrainQueries);
}

}  // namespace kv
