#pragma once

#include "engine/core/component_type.h"

#include <cstdint>
#include <optional>

namespace kv::engine {

/// Axes a rigid body may not move along or turn about; flags that combine.
enum RigidbodyConstraints : uint8_t {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

/// How AddForce counts its vector: a force or an acceleration over the step, or at once an impulse or a change of
/// velocity.
enum class ForceMode : uint8_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

/// Puts its object under the physics step: gravity, collisions with the colliders of other objects, forces and
/// velocities, or, when kinematic, moves made by MovePosition and MoveRotation. The colliders of its own object
/// give its shape. After each step the object's transform takes the body's placement; a transform moved by code
/// carries the body along.
class Rigidbody final : public Component {
public:
    static void Describe(ComponentTypeBuilder<Rigidbody>& type);
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// RigidbodyConstraints flags.
    int constraints = kFreezeNone;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Moves the body in the next physics step: a kinematic body sweeps there, pushing what is in its way.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    struct Settings {
        float mass, drag, angularDrag;
        bool useGravity, isKinematic;
        int constraints;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    Settings CurrentSettings() const { return {mass, drag, angularDrag, useGravity, isKinematic, constraints}; }

    Settings m_applied{};
    std::optional<Vector3> m_movePosition;
    std::optional<Quaternion> m_moveRotation;
    // The velocities wanted before the body is in the world, or while a setting change rebuilds it.
    Vector3 m_velocity{0}, m_angularVelocity{0};
    void* m_body = nullptr;  // the world's body (btRigidBody) while it is in the world
};

}  // namespace kv::engine
