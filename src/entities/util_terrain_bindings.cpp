/*
 * Puts the terrain and walkability queries into the scripts' global table "Util". Each entry is a
 * thin lambda that passes its arguments to the native function of the same name, so the rules for
 * missing maps and blocked cells stay in one place. Most answers go back as return values, but
 * getNodesUnderPoint writes into a table the script supplies, and the two loaders report through a
 * script function.
 */
#include "base/error.h"
#include "entities/entity_bindings.h"
#include "entities/util_terrain.h"
#include "script/lua_handles.h"
#include "script/state.h"

#include <array>

namespace kv {

// Names and argument order here are what scripts call, so changing either breaks them even when
// the native side still compiles.
void BindTerrainQueries(script::State& state) {
    using engine::Vector3;
    // One chained expression: a Doc describes the Function just before it, so the two must be
    // moved together.
    state.Global()
        .Sub("Util")
        .Function("GetTerrainHeight", [](float x, float z, float y) { return Util::GetTerrainHeight(x, z, y); })
        .Doc("The height map's ground height at x, z, or the given y without a height map.")
        .Function("GetTerrainHeightNoSafeCheck",
                  [](float x, float z) { return Util::GetTerrainHeightNoSafeCheck(x, z); })
        .Doc("The height map's ground height at x, z, or 0 without a height map.")
        .Function("GetWalkPointLUA", [](Vector3 position, Vector3 dir,
                                        float distance) { return Util::GetWalkPointLUA(position, dir, distance); })
        .Doc("The last walkable point on the navigation grid going whole units along a direction, up to a distance.")
        .Function("CheckWalkPoint", [](Vector3 position) { return Util::CheckWalkPoint(position); })
        .Doc("Whether the navigation grid's cell of a position exists and is walkable; false without a grid.")
        .Function("GetTerrainPosByXAndY", [](float x, float z) { return Util::GetTerrainPosByXAndY(x, z); })
        .Doc(
            "The ground point below x, z: from the height map, else the terrain, else a ray down on the layer "
            "\"Terrain\".")
        .Function("RayCast", [](Vector3 start, Vector3 end) { return Util::RayCast(start, end); })
        .Doc("Where the ground stops a line from start to end, or the end when nothing lies between.")
        // The script's array of 8 is filled in place, as native callers' arrays are.
        .Function("getNodesUnderPoint",
                  [](float x, float y, script::LuaTable result) {
                      // Checked first, so a script that passes no table gets an error naming the
                      // function and nothing is written.
                      if (!result) throw Error("getNodesUnderPoint needs an array to fill");
                      // The native function fills a fixed array, which is then copied over; the
                      // script's table is touched only once the result is complete.
                      std::array<int32_t, 8> cells{};
                      Util::getNodesUnderPoint(x, y, cells);
                      // Script arrays start at 1, so cells[0] goes to index 1 and cells[7] to
                      // index 8. All eight are written, -1 included, so a table reused from an
                      // earlier call keeps no old pairs: (2.5, 3) leaves 2, 2, 2, 3 and four times
                      // -1.
                      for (size_t i = 0; i < cells.size(); ++i)
                          result.Set(static_cast<int64_t>(i + 1), script::Value(static_cast<double>(cells[i])));
                  })
        .Doc(
            "Fills an array of 8 with the grid cells a point touches, as x, y pairs, and -1 beyond them; raises "
            "without an array.")
        .Function("InitHeightMapParserFromAb",
                  [](const std::string& path, const std::string& name, script::LuaFunction callback) {
                      // The handle is moved on, so the loader is the one that holds the script
                      // function until the load is over.
                      Util::InitHeightMapParserFromAb(path, name, std::move(callback));
                  })
        .Doc("Loads the height map from a bundle's text asset, then calls the function.")
        .Function("InitAStart", [](const std::string& path, const std::string& name,
                                   script::LuaFunction callback) { Util::InitAStart(path, name, std::move(callback)); })
        .Doc(
            "Loads the navigation map from a bundle's text asset for path finding, then calls the function once, also "
            "when that failed.");
}

}  // namespace kv
