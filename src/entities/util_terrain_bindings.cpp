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
        .Function("CheckWalkPoint", [](Vector3 position) { return Util::CheckWalkPoint(position); })
        .Function("GetTerrainPosByXAndY", [](float x, float z) { return Util::GetTerrainPosByXAndY(x, z); })
        .Function("RayCast", [](Vector3 start, Vector3 end) { return Util::RayCast(start, end); })
        .Function("InitHeightMapParserFromAb",
                  [](const std::string& path, const std::string& name, script::LuaFunction callback) {
                      Util::InitHeightMapParserFromAb(path, name, std::move(callback));
                  })
        .Function("InitAStart", [](const std::string& path, const std::string& name, script::LuaFunction callback) {
            Util::InitAStart(path, name, std::move(callback));
        });
}

}  // namespace kv
