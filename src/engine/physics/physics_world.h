#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace kv::engine {

class Collider;
class ComponentTypes;
class Rigidbody;
class SceneObject;

/// Whether a query hits triggers: as `queriesHitTriggers` says, never, or always.
enum class TriggerHits : uint8_t { Default, Ignore, Collide };

/// What a ray hit.
struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};  // facing the ray's origin
    float distance = 0;
    Ref<Collider> collider;
    Ref<SceneObject> object;
    Ref<Rigidbody> rigidbody;
};

/// The physics of the running engine, on Bullet: it keeps the colliders and rigid bodies of the scene, steps them
/// in each fixed update, reports trigger entries and exits, and answers ray casts. A service of the engine
/// (`Engine::Service<PhysicsWorld>()`).
class PhysicsWorld {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    /// Rays longer than this are cut to it.
    static constexpr float kLongestRay = 100000;

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    /// The physics of the running engine.
    static PhysicsWorld& Current();

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    /// Whether queries hit triggers when they do not say; true at start.
    bool queriesHitTriggers = true;

    /// The nearest hit along a ray from origin in direction, up to maxDistance, on the layers of layerMask.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Default);
    /// Every collider the ray passes, nearest first, each once.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       uint32_t layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Default);

    /// One step of the simulation: colliders and bodies take their transforms' placements, bodies move, the
    /// transforms take the bodies' placements, and trigger entries and exits are reported. The fixed update calls
    /// it; tests may too.
    void Step(float seconds);

    /// Takes a scene object's colliders and rigid body into the world again; they call it when they change.
    void Refresh(SceneObject& object);
    /// Brings every collider and body in line with its transform and fields, as steps and queries do first.
    void Sync();

    /// How many objects take part, for tests and overlays.
    size_t bodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Registers the physics layer's component types by name.
void RegisterPhysicsComponents(ComponentTypes& types);

}  // namespace kv::engine
