/*
 * Answers ground and walkability questions from services of the running engine, which every query
 * looks up afresh, so nothing here goes stale when a map is replaced. Heights come from the height
 * map once it is initialised, and otherwise from each function's own fallback. Walk checks turn a
 * world x and z into an index in the active host's node array and read that cell. InitAStart is
 * what fills that host, so until its load ends the walk checks see no grid or the previous one.
 */
#include "entities/util_terrain.h"

#include "assets/height_map.h"
#include "assets/render_layers.h"
#include "assets/resource_manager.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/terrain.h"
#include "entities/navigation/astar_path.h"
#include "framework/core/facade.h"

#include <cmath>
#include <cstdint>

namespace kv::Util {
namespace {

// Past this many probes the rest of a very long probe counts as free: a probe that far out has left the grid
// for good on any map the reader accepts.
constexpr int64_t kMaxProbes = int64_t{1} << 16;

// Gives null at the first link that is missing: finder, active host or grid. A grid that is
// returned has a positive width and at least one node, which the index arithmetic below relies on.
const GridGraph* ActiveGrid() {
    auto* finder = engine::Engine::Current().FindService<PathFinder>();
    auto* host = finder ? finder->active() : nullptr;
    const GridGraph* grid = host ? host->grid() : nullptr;
    return grid && grid->width > 0 && !grid->nodes.empty() ? grid : nullptr;
}

/// The cell index of a point, read straight from world coordinates: one-unit cells from world 0.
double CellIndex(const GridGraph& grid, const engine::Vector3& point) {
    // Rows of x follow each other along z: with a width of 100, the point (3.7, y, 2.2) gives 3 +
    // 2 * 100 = 203. Doubles keep the index exact where a float would start to round.
    return std::floor(static_cast<double>(point.x)) + std::floor(static_cast<double>(point.z)) * grid.width;
}

const GridCell* CellAt(const GridGraph& grid, const engine::Vector3& point) {
    const double index = CellIndex(grid, point);
    // Written as a negated test so that a NaN index is refused too. The range must be checked
    // before the cast, since converting an out-of-range double to size_t is undefined.
    if (!(index >= 0) || index >= static_cast<double>(grid.nodes.size())) return nullptr;
    return &grid.nodes[static_cast<size_t>(index)];
}

/// Whether probes from here on can no longer reach a cell: the index is off the array and moving further off.
bool LeftTheGrid(const GridGraph& grid, double index, double slope) {
    const double margin = grid.width + 1.0;  // how far the floors can pull the index back
    // Flooring x loses less than 1 and flooring z less than one row, hence the margin. With a
    // width of 100 it is 101: at index -150 and a slope of -1 no later probe can reach index 0,
    // while with a slope of +1 one still may, so the probing goes on.
    return (index < -margin && slope <= 0) || (index > static_cast<double>(grid.nodes.size()) + margin && slope >= 0);
}

}  // namespace

HeightMapParser& HeightMap() { return engine::Engine::Current().Service<HeightMapParser>(); }
PathFinder& PathFinding() { return engine::Engine::Current().Service<PathFinder>(); }

float GetTerrainHeight(float x, float z, float defaultY) {
    auto* map = engine::Engine::Current().FindService<HeightMapParser>();
    if (!map || !map->IsInited()) return defaultY;
    const float height = map->GetHeight(x, z, defaultY);
    return std::isfinite(height) ? height : defaultY;
}

float GetTerrainHeightNoSafeCheck(float x, float z) {
    auto* map = engine::Engine::Current().FindService<HeightMapParser>();
    // Hands on the map's value as it is, without the finite check that GetTerrainHeight makes.
    return map && map->IsInited() ? map->GetHeightNoSafeCheck(x, z) : 0.0f;
}

engine::Vector3 GetTerrainPosByXAndY(float x, float z) {
    auto* map = engine::Engine::Current().FindService<HeightMapParser>();
    if (map && map->IsInited()) return {x, map->GetHeightNoSafeCheck(x, z), z};
    if (auto* terrain = engine::Terrain::activeTerrain()) return {x, terrain->SampleHeight({x, 0, z}), z};
    // The ray covers heights from 100 down to 0, so ground below 0 is not hit and y comes out as
    // 0.
    auto hit = engine::PhysicsWorld::Current().Raycast({x, 100, z}, {0, -1, 0}, 100, 1u << RenderLayers::Terrain);
    return {x, hit ? hit->point.y : 0.0f, z};
}

std::optional<engine::Vector3> GroundRayStop(const engine::Vector3& startPos, const engine::Vector3& endPos) {
    const engine::Vector3 offset = endPos - startPos;
    const float distance = glm::length(offset);
    // Stops equal points and NaN coordinates before the division by distance below.
    if (!(distance > 0) || !std::isfinite(distance)) return std::nullopt;
    const engine::Vector3 direction = offset / distance;
    const uint32_t mask = (1u << RenderLayers::Default) | (1u << RenderLayers::Terrain);
    auto hit = engine::PhysicsWorld::Current().Raycast(startPos, direction, distance, mask);
    if (!hit) return std::nullopt;
    // direction has length 1, so this backs off one unit along the ray: going straight down from y
    // 5 to y 0 with a hit at y 1, the result is at y 2.
    return hit->point - direction;
}

engine::Vector3 RayCast(const engine::Vector3& startPos, const engine::Vector3& endPos) {
    return GroundRayStop(startPos, endPos).value_or(endPos);
}

void InitHeightMapParserFromAb(const std::string& abPath, const std::string& assetName, script::LuaFunction callback) {
    HeightMap().InitFromAb(abPath, assetName, std::move(callback));
}

void InitAStart(const std::string& abPath, const std::string& mapName, script::LuaFunction callback) {
    // Shared by every way out of the load. The lambda is mutable because releasing the script
    // function changes the captured handle; after Release it must not be called again.
    auto finish = [callback = std::move(callback)]() mutable {
        if (!callback) return;
        callback();
        callback.Release();
    };
    auto* active = PathFinding().active();
    // Here the callback runs before InitAStart returns, whereas after a load it runs from the
    // loader's callback. Callers must cope with both.
    if (active && active->loadMapName == mapName) return finish();
    auto* resources = AppFacade::Instance().GetManager<ResourceManager>(ResourceManager::kManagerName);
    if (!resources) return finish();
    // The strings are copied into the lambda because the references may be gone by the time the
    // load ends.
    resources->AsyncLoadAssetBundle(abPath, [path = abPath, name = mapName, finish = std::move(finish)](
                                                engine::BundlePtr bundle, std::string_view) mutable {
        if (bundle) {
            // A bundle without the map still makes a host, with no map: the scene has no paths.
            auto asset = bundle->LoadAsset<engine::TextAsset>(name);
            AstarPath& host = PathFinding().CreateAStar();
            host.loadMapName = name;
            host.initMapdata(asset ? &asset->bytes() : nullptr);
        }
        // The asset went out of scope with the block above and the handle is dropped here, so this
        // callback holds nothing of the bundle when it is cleaned.
        bundle.reset();
        if (auto* manager = ResourceManager::Current()) manager->CleanAssetBundle(path);
        finish();
    });
}

bool GetWalkPoint(const engine::Vector3& curposition, const engine::Vector3& dir, float distance,
                  engine::Vector3& resultpos) {
    resultpos = curposition;
    const GridGraph* grid = ActiveGrid();
    // The negated comparison also turns away NaN, and the finite check keeps lastStep a real
    // bound.
    if (!grid || !(distance >= 1) || !std::isfinite(distance)) return false;
    const double lastStep = std::floor(static_cast<double>(distance));
    // How far one step along dir moves the index before flooring; its sign tells LeftTheGrid
    // whether the probes are heading back.
    const double slope = static_cast<double>(dir.x) + static_cast<double>(dir.z) * grid->width;
    int64_t k = 1;
    // A distance of 3.7 gives lastStep 3 and probes at 1, 2 and 3 times dir. If the third is
    // blocked, or none is, the result is 2 times dir from the start; if the first is blocked, it
    // is the start itself and the answer is false.
    for (; k <= lastStep && k <= kMaxProbes; ++k) {
        resultpos = curposition + dir * static_cast<float>(k - 1);
        const engine::Vector3 probe = curposition + dir * static_cast<float>(k);
        const GridCell* cell = CellAt(*grid, probe);
        // A probe without a cell counts as free, unlike in CheckWalkPoint.
        if (cell && !cell->Walkable()) return k > 1;
        if (!cell && LeftTheGrid(*grid, CellIndex(*grid, probe), slope)) break;
    }
    // Every probe still to come is free: the result is the point one step short of the farthest one.
    if (k <= lastStep) resultpos = curposition + dir * static_cast<float>(lastStep - 1);
    return true;
}

// GetWalkPoint stores the start position in its result before any check, so a failed walk returns
// curposition here.
engine::Vector3 GetWalkPointLUA(const engine::Vector3& curposition, const engine::Vector3& dir, float distance) {
    engine::Vector3 result;
    GetWalkPoint(curposition, dir, distance, result);
    return result;
}

bool CheckWalkPoint(const engine::Vector3& pos) {
    const GridGraph* grid = ActiveGrid();
    const GridCell* cell = grid ? CellAt(*grid, pos) : nullptr;
    return cell && cell->Walkable();
}

void getLineFuncArgs(const engine::Vector2& p1, const engine::Vector2& p2, float& a, float& b, bool& verticalX) {
    // verticalX is never set to false, so the caller must clear it beforehand. For (1, 2) and (3,
    // 6) the last branch gives a = -4 / -2 = 2 and b = 2 - 1 * 2 = 0.
    if (p1.x == p2.x) {
        verticalX = true;
    } else if (p1.y == p2.y) {
        a = 0;
        b = p1.y;
    } else {
        a = (p1.y - p2.y) / (p1.x - p2.x);
        b = p1.y - p1.x * a;
    }
}

void getNodesUnderPoint(float xPos, float yPos, std::array<int32_t, 8>& result) {
    result.fill(-1);
    const float fx = std::fmod(xPos, 1.0f), fy = std::fmod(yPos, 1.0f);
    const auto ix = static_cast<int32_t>(xPos), iy = static_cast<int32_t>(yPos);
    // A coordinate without a fraction lies on the border of two cells and brings in the one before
    // it. (2.5, 3) touches (2, 2) and (2, 3); (2, 3) touches (1, 2), (2, 2), (1, 3) and (2, 3).
    if (fx != 0 && fy != 0)
        result = {ix, iy, -1, -1, -1, -1, -1, -1};
    else if (fx == 0 && fy != 0)
        result = {ix - 1, iy, ix, iy, -1, -1, -1, -1};
    else if (fx != 0 && fy == 0)
        result = {ix, iy - 1, ix, iy, -1, -1, -1, -1};
    else
        result = {ix - 1, iy - 1, ix, iy - 1, ix - 1, iy, ix, iy};
}

}  // namespace kv::Util
