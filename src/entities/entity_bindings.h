#pragma once

namespace kv::script {
class State;
}

namespace kv {

/// What scripts reach of the entity layer: the registry `ZuravodadO.Manager.EntityManager` and the entity base
/// `ZuravodadO.MonoEntity`.
void BindEntityManager(script::State& state);
void BindMonoEntity(script::State& state);
/// The toolkit's terrain and walkability queries, added to the scripts' `Util` table.
void BindTerrainQueries(script::State& state);

/// Fills the entity registry's start-up slot and adds the bindings above to every new script state. Run once in
/// a new client, before start-up.
void RegisterEntities();

}  // namespace kv
