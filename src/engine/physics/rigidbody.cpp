/*
 * Hands a body's velocities, forces and moves to Bullet, or keeps them until the physics world can
 * use them. Setters first turn away vectors and rotations that are not finite, with a log line and
 * no change, so these do not reach the simulation. Velocities are stored here and also written to
 * the Bullet body when there is one. Forces need a body and are dropped without it, while moves
 * are only noted. Enabling and disabling ask PhysicsWorld to refresh the whole object.
 */
#include "engine/physics/rigidbody.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace kv::engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

void Rigidbody::Describe(ComponentTypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Current().Refresh(sceneObject()); }

void Rigidbody::OnDisable() {
    // FindService may give null, and then there is no world to leave; OnEnable has no such case
    // and goes through Current.
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Refresh(sceneObject());
}

Vector3 Rigidbody::velocity() const {
    // While there is a body, Bullet's value counts, since steps change it; m_velocity holds only
    // what was last stored here.
    return m_body ? FromBullet(static_cast<btRigidBody*>(m_body)->getLinearVelocity()) : m_velocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (!Finite(value)) {
        log::Error("Rigidbody of {}: a velocity that is not a number is ignored", name());
        return;
    }
    m_velocity = value;
    if (auto* body = static_cast<btRigidBody*>(m_body)) body->setLinearVelocity(ToBullet(value));
}

Vector3 Rigidbody::angularVelocity() const {
    return m_body ? FromBullet(static_cast<btRigidBody*>(m_body)->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!Finite(value)) {
        log::Error("Rigidbody of {}: an angular velocity that is not a number is ignored", name());
        return;
    }
    m_angularVelocity = value;
    if (auto* body = static_cast<btRigidBody*>(m_body)) body->setAngularVelocity(ToBullet(value));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) {
        log::Error("Rigidbody of {}: a force that is not a number is ignored", name());
        return;
    }
    auto* body = static_cast<btRigidBody*>(m_body);
    if (!body || isKinematic) return;
    // Bullet keeps the inverse of the mass, zero for a body that forces cannot move. An inverse of
    // 0.25 gives mass 4, so an acceleration of 3 is applied as a force of 12, which Bullet divides
    // by 4 again.
    const float massOf = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(ToBullet(force)); break;
        case ForceMode::Acceleration: body->applyCentralForce(ToBullet(force * massOf)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBullet(force)); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + ToBullet(force)); break;
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Finite(position)) {
        log::Error("Rigidbody of {}: a position that is not a number is ignored", name());
        return;
    }
    // Nothing moves yet, and a second call before the move is used replaces the first.
    m_movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // A rotation of length zero is refused too, because it cannot be normalised below.
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w) || glm::length(rotation) == 0) {
        log::Error("Rigidbody of {}: a rotation that is not a number is ignored", name());
        return;
    }
    m_moveRotation = glm::normalize(rotation);
}

}  // namespace kv::engine
