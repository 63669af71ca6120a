#include "entities/entity_bindings.h"
#include "entities/util_terrain.h"
#include "script/state.h"

namespace kv {

void BindTerrainQueries(script::State& state) {
    using engine::Vector3;
    state.Global()
        .Sub("Util")
        .Function("GetTerrainHeight", [](float x, float z, float y) { return Util::GetTerrainHeight(x, z, y); })
        .Function("GetTerrainHeightNoSafeCheck",
                  [](float x, float z) { return Util::GetTerrainHeightNoSafeCheck(x, z); })
        .Function("GetWalkPointLUA", [](Vector3 position, Vector3 dir,
                                        float distance) { return Util::GetWalkPointLUA(position, dir, distance); })
        .Function("CheckWalkPoint", [](Vector3 position) { return Util::CheckWalkPoint(position); });
}

}  // namespace kv
