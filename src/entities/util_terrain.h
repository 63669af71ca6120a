#pragma once

#include "engine/core/math.h"
#include "script/lua_handles.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kv {
class HeightMapParser;
class PathFinder;
}  // namespace kv

/// The toolkit's terrain and walkability queries: how high the ground is and whether an entity can stand or walk
/// somewhere, from the running client's height map and the grid of its active path-finding host.
namespace kv::Util {

/// The running client's height map and path finder.
HeightMapParser& HeightMap();
PathFinder& PathFinding();

/// The height-map height at (x, z), or defaultY without a height map (or where the map gives no finite height).
float GetTerrainHeight(float x, float z, float defaultY);
/// The height-map height at (x, z), or 0 without a height map.
float GetTerrainHeightNoSafeCheck(float x, float z);
/// (x, ground height, z): the height map's height, else the active terrain's, else the first hit of a ray down
/// from 100 units on the layer "Terrain" (0 without a hit).
engine::Vector3 GetTerrainPosByXAndY(float x, float z);
/// The point one unit short of the first hit of a ray from startPos towards endPos, on the layers "Default" and
/// "Terrain"; none when nothing lies between them (or they are one point).
std::optional<engine::Vector3> GroundRayStop(const engine::Vector3& startPos, const engine::Vector3& endPos);
/// GroundRayStop, or endPos when nothing lies between them.
engine::Vector3 RayCast(const engine::Vector3& startPos, const engine::Vector3& endPos);
/// Loads the height map from a bundle's text asset and then calls callback (Part of the height map's loader).
void InitHeightMapParserFromAb(const std::string& abPath, const std::string& assetName, script::LuaFunction callback);
/// Loads the navigation map from a bundle's text asset into a new path-finding host, unless the active host was
/// built from that map already; callback (when given) is called once either way, also when the load failed.
void InitAStart(const std::string& abPath, const std::string& mapName, script::LuaFunction callback);

/// Probes whole units along dir, up to distance, on the walkable grid. resultpos is the probe point one step
/// before the last step tested: the last free point before a blocked cell, or one step short of the farthest
/// probe. False without a grid, for a distance below 1 (or not a number), or when the first probe is blocked.
/// Probes beyond the grid cannot be blocked, so a huge distance costs no more than the grid is long.
bool GetWalkPoint(const engine::Vector3& curposition, const engine::Vector3& dir, float distance,
                  engine::Vector3& resultpos);
engine::Vector3 GetWalkPointLUA(const engine::Vector3& curposition, const engine::Vector3& dir, float distance);
/// Whether the position's cell exists and is walkable; false without a grid.
bool CheckWalkPoint(const engine::Vector3& pos);

/// The line through two points as y = a x + b; a vertical line sets verticalX and leaves a and b alone.
void getLineFuncArgs(const engine::Vector2& p1, const engine::Vector2& p2, float& a, float& b, bool& verticalX);
/// The grid cells a point touches, as (x, y) pairs: one inside a cell, two on an edge, four on a corner; the
/// elements beyond the pairs are -1.
void getNodesUnderPoint(float xPos, float yPos, std::array<int32_t, 8>& result);

}  // namespace kv::Util
