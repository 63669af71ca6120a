#include "base/error.h"
#include "entities/entity_bindings.h"
#include "entities/util_terrain.h"
#include "script/lua_handles.h"
#include "script/state.h"

#include <array>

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
        // The script's array of 8 is filled in place, as native callers' arrays are.
        .Function("getNodesUnderPoint",
                  [](float x, float y, script::LuaTable result) {
                      if (!result) throw Error("getNodesUnderPoint needs an array to fill");
                      std::array<int32_t, 8> cells{};
                      Util::getNodesUnderPoint(x, y, cells);
                      for (size_t i = 0; i < cells.size(); ++i)
                          result.Set(static_cast<int64_t>(i + 1), script::Value(static_cast<double>(cells[i])));
                  })
        .Function("InitHeightMapParserFromAb",
                  [](const std::string& path, const std::string& name, script::LuaFunction callback) {
                      Util::InitHeightMapParserFromAb(path, name, std::move(callback));
                  })
        .Function("InitAStart", [](const std::string& path, const std::string& name, script::LuaFunction callback) {
            Util::InitAStart(path, name, std::move(callback));
        });
}

}  // namespace kv
