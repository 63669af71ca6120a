/*
 * Exposes the scene's ray casts to scripts as two functions and the hit type they return. Both
 * functions pass their optional arguments through the same two helpers and then ask the current
 * PhysicsWorld, so the defaults for distance and layers agree. Each hit is copied into a shared
 * object of its own, which a script can keep after the call ends.
 */
#include "script/engine/physics_bindings.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "script/state.h"

#include <memory>
#include <optional>
#include <vector>

namespace kv::engine {

namespace {
/// Layer masks come from scripts as numbers; -1 is every layer.
uint32_t MaskOf(std::optional<int64_t> mask) { return mask ? static_cast<uint32_t>(*mask) : PhysicsWorld::kAllLayers; }
// Only a missing distance becomes infinity; a given 0 is passed on as 0.
float DistanceOf(std::optional<float> distance) { return distance.value_or(std::numeric_limits<float>::infinity()); }
}  // namespace

void BindPhysics(script::State& state) {
    auto engine = state.ModuleAt("Engine");
    engine.Class<RaycastHit>("RaycastHit")
        .Doc("What a ray cast hit: the point, its normal, the distance and the collider's object.")
        .Property("point", [](const RaycastHit& hit) { return hit.point; })
        .Doc("Where the ray met the collider.")
        .Property("normal", [](const RaycastHit& hit) { return hit.normal; })
        .Doc("The surface's normal there.")
        .Property("distance", [](const RaycastHit& hit) { return hit.distance; })
        .Doc("The distance from the ray's origin.")
        .Property("object", [](const RaycastHit& hit) { return hit.object; })
        .Doc("The collider's object.");
    state.ModuleAt("Engine.Physics")
        .Doc("Ray casts against the colliders of the scene.")
        .Function("Raycast",
                  [](Vector3 origin, Vector3 direction, std::optional<float> maxDistance,
                     std::optional<int64_t> layerMask) -> std::shared_ptr<RaycastHit> {
                      // The mask keeps its low 32 bits: -1 becomes 0xFFFFFFFF with every bit set,
                      // while 5 sets bits 0 and 2.
                      auto hit = PhysicsWorld::Current().Raycast(origin, direction, DistanceOf(maxDistance),
                                                                 MaskOf(layerMask));
                      // The result is tested before it is dereferenced; a miss returns a null
                      // pointer, which reaches the script as nil.
                      return hit ? std::make_shared<RaycastHit>(*hit) : nullptr;
                  })
        .Doc(
            "The first collider hit by a ray from an origin along a direction, within a distance and a layer mask (all "
            "when left out), or nil.")
        .Function(
            "RaycastAll",
            [](Vector3 origin, Vector3 direction, std::optional<float> maxDistance, std::optional<int64_t> layerMask) {
                std::vector<std::shared_ptr<RaycastHit>> hits;
                // The loop keeps the order in which the world returns the hits and sorts nothing
                // itself. No hits give an empty list, not nil.
                for (auto& hit :
                     PhysicsWorld::Current().RaycastAll(origin, direction, DistanceOf(maxDistance), MaskOf(layerMask)))
                    hits.push_back(std::make_shared<RaycastHit>(hit));
                return hits;
            })
        .Doc("Every collider hit by such a ray, nearest first.");
}

}  // namespace kv::engine
