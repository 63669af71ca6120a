/*
 * Runs the Bullet simulation behind the engine's colliders and rigid bodies. Refresh gathers an
 * object's active components into one Attachment and takes its old collision object out of the
 * world; the next Sync builds the new one, so setup code can still change fields in between. A
 * step runs Sync, then the pending moves, the simulation, the write-back to the transforms and
 * last the trigger reports. Ray casts call Sync too, so they see transforms moved since the last
 * step. Each Attachment keeps the pose last exchanged with its transform, and a difference from it
 * means that other code moved the object.
 */
#include "engine/physics/physics_world.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_receiver.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::engine {

namespace {

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// Bullet takes and stores x, y, z, w, while this Quaternion constructor takes w first; swapping
// the order would give a valid but wrong rotation.
Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Compares exactly, with no tolerance, so that even the smallest move of a transform reaches the
// world. By bits, 0 and -0 differ, which costs at most a needless update.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Two surfaces in contact take the average of their frictions and of their bouncinesses.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's own rule multiplies the two. With frictions of 0.2 and 0.6 the contact gets 0.4
    // here, where the product would be 0.12.
    return (a->getFriction() + b->getFriction()) / 2;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) / 2;
}

/// A material's number, or the fallback when it is not a number; then at least 0 and at most `most`.
float Usable(float value, float fallback, float most) {
    // Infinity counts as not a number here and takes the fallback as well. With a `most` of 1, a
    // bounciness of 1.5 becomes 1 and one of -0.5 becomes 0.
    return std::isfinite(value) ? std::clamp(value, 0.0f, most) : fallback;
}

/// Steps the world in each fixed update. It lives on an object of its own that survives scene changes.
class PhysicsStepper final : public Component {
public:
    void OnFixedUpdate() override {
        auto& engine = Engine::Current();
        // Without a physics world there is nothing to step, so a missing service is passed over.
        if (auto* world = engine.FindService<PhysicsWorld>()) world->Step(engine.time().fixedDeltaTime());
    }
};

struct Pose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
};

Pose PoseOf(const SceneObject& object) {
    const Transform& transform = object.transform();
    return {transform.position(), transform.rotation(), transform.lossyScale()};
}

// The scale is left out, since a Bullet transform has none: Build works it into the shapes and
// their offsets instead. That is why a change of scale needs a rebuild, while a change of position
// or rotation needs only Place.
btTransform ToBullet(const Pose& pose) { return btTransform(ToBullet(pose.rotation), ToBullet(pose.position)); }

/// The colliders and rigid body of one scene object, as one collision object of the world.
struct Attachment {
    // Attachments are held by unique_ptr and so keep their address while the list grows. Bullet's
    // user pointers, the touching pairs and the ray hits all rely on that.
    Ref<SceneObject> object;
    std::vector<Collider*> members;   // the active colliders, in component order
    std::vector<Collider*> children;  // those with a shape, in the order of the compound's children
    // May change only while there is no collision object, since rigid() goes by it to tell which
    // type that object has. Refresh therefore calls TakeOut before it assigns a new body.
    Rigidbody* body = nullptr;
    // The collision object points at this shape without owning it, so the shape must outlive it.
    // The compound in turn only points at the shapes that the colliders own.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> collisionObject;  // a btRigidBody with a body
    // SyncOne compares the transform with this to find moves made by other code, and WriteBack to
    // find moves made by the simulation.
    Pose pose;            // the placement the world last had from or gave to the transform
    uint64_t serial = 0;  // the order of making, which orders trigger reports
    bool needsBuild = true;
    bool warnedNonFinite = false;
    bool hasTrigger = false;
    // False for an object without shapes, although `all of none` would be true; a body without
    // colliders is not a trigger.
    bool allTriggers = false;

    btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(collisionObject.get()) : nullptr; }
    /// The collider that stands for the object in trigger reports: its first trigger, else its first collider.
    Collider* representative() const {
        for (auto* collider : children)
            if (collider->isTrigger) return collider;
        return children.empty() ? nullptr : children.front();
    }
};

using Pair = std::pair<Attachment*, Attachment*>;
// Orders by the first serial, then by the second: (1, 5) comes before (2, 3). Serials rather than
// addresses make the order of reports the same from run to run.
bool EarlierPair(const Pair& a, const Pair& b) {
    return std::pair(a.first->serial, a.second->serial) < std::pair(b.first->serial, b.second->serial);
}

// One raw hit, with `fraction` running from 0 at the start of the ray to 1 at its end. The
// pointers hold only until an attachment is rebuilt or removed, so HitOf turns them into Refs
// before the result leaves the world.
struct RayHit {
    float fraction;
    btVector3 normal;
    Attachment* attachment;
    Collider* collider;
};

}  // namespace

// Members are destroyed in reverse order, so the world goes before the solver, broadphase,
// dispatcher and configuration it points at. Keep those declared ahead of it.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape emptyShape;  // the shape of a rigid body without colliders
    std::vector<std::unique_ptr<Attachment>> attachments;
    Ref<SceneObject> stepper;
    uint64_t nextSerial = 0;

    // `touching` holds the pairs of the last step, sorted by EarlierPair and without duplicates,
    // as the merge in Report needs. Remove only erases from it, which keeps the order.
    std::vector<Pair> touching, nowTouching;
    struct TriggerCall {
        // Refs rather than pointers, because a receiver called earlier in the same report may
        // destroy either side.
        Ref<SceneObject> recipient;
        Ref<Collider> other;
        bool enter;
    };
    std::vector<TriggerCall> calls;

    std::vector<RayHit> rayHits;

    Attachment* Find(const SceneObject& object) {
        for (auto& attachment : attachments)
            if (attachment->object.get() == &object) return attachment.get();
        return nullptr;
    }
    // Runs whenever an object first gets an attachment, so a world with nothing in it makes no
    // stepper. If the stepper is gone by then, another one is made.
    void EnsureStepper() {
        if (stepper) return;
        auto& object = SceneObject::Create("PhysicsStepper");
        object.DontDestroyOnLoad();
        object.AddComponent<PhysicsStepper>();
        stepper = Ref<SceneObject>(&object);
    }
    void TakeOut(Attachment& attachment);
    void Build(Attachment& attachment);
    void Remove(Attachment* attachment);
    void Place(Attachment& attachment, const Pose& pose);
    void SyncOne(Attachment& attachment);
    void ApplyMaterial(Attachment& attachment);
    void ApplyMoves(Attachment& attachment);
    void WriteBack(Attachment& attachment);
    void FindTouching();
    void Report();
    void Cast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
              bool closestOnly);
};

namespace {

/// Collects the hits of one ray, filtered by layer and trigger.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(std::vector<RayHit>& hits, uint32_t layerMask, bool hitTriggers, bool closestOnly)
        : m_hits(hits), m_layerMask(layerMask), m_hitTriggers(hitTriggers), m_closestOnly(closestOnly) {}

    // Bullet asks this for a whole object before it tests the shapes. Layer 3 is bit 1 << 3 = 8,
    // so a mask of 8 or 12 lets it through and a mask of 4 does not. An object that mixes triggers
    // and solid colliders passes here; addSingleResult then sorts out its triggers one by one.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        auto* attachment =
            static_cast<Attachment*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        SceneObject* object = attachment ? attachment->object.get() : nullptr;
        if (!object || !(m_layerMask & (1u << object->layer()))) return false;
        return m_hitTriggers || !attachment->allTriggers;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        auto* attachment = static_cast<Attachment*>(result.m_collisionObject->getUserPointer());
        Collider* collider = ColliderOf(*attachment, result.m_localShapeInfo);
        // Returning the current fraction leaves the ray as long as it was, so a trigger that is
        // passed over does not hide what lies behind it.
        if (collider && collider->isTrigger && !m_hitTriggers) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_hits.push_back({static_cast<float>(result.m_hitFraction), normal, attachment, collider});
        // Without shortening the ray, Bullet goes on to report hits at every distance, which
        // RaycastAll needs.
        if (!m_closestOnly) return m_closestHitFraction;
        // From here on Bullet can skip whatever is farther than this hit. Nearer ones may still
        // follow, so the list can hold several entries and Raycast picks the smallest fraction.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        return result.m_hitFraction;
    }

private:
    // A compound reports the child it hit, unless that child is a mesh or height field, which report triangles.
    static Collider* ColliderOf(const Attachment& attachment, const btCollisionWorld::LocalShapeInfo* info) {
        const auto& children = attachment.children;
        if (children.empty()) return nullptr;
        if (children.size() == 1) return children.front();
        // For a child with no parts of its own, Bullet gives a part of -1 and the child's index in
        // place of the triangle. This works only while `children` has the same order as the
        // compound.
        if (info && info->m_shapePart == -1 && info->m_triangleIndex >= 0 &&
            static_cast<size_t>(info->m_triangleIndex) < children.size())
            return children[info->m_triangleIndex];
        for (auto* collider : children)
            if (collider->concave()) return collider;
        return children.front();
    }

    std::vector<RayHit>& m_hits;
    uint32_t m_layerMask;
    bool m_hitTriggers;
    bool m_closestOnly;
};

}  // namespace

// ---- attachments ----

void PhysicsWorld::Impl::TakeOut(Attachment& attachment) {
    if (!attachment.collisionObject) return;
    if (auto* rigid = attachment.rigid()) {
        if (attachment.body) {
            attachment.body->m_velocity = FromBullet(rigid->getLinearVelocity());
            attachment.body->m_angularVelocity = FromBullet(rigid->getAngularVelocity());
            attachment.body->m_body = nullptr;
        }
        world.removeRigidBody(rigid);
    } else {
        world.removeCollisionObject(attachment.collisionObject.get());
    }
    // The collision object goes first, as it still points at the compound.
    attachment.collisionObject.reset();
    attachment.compound.reset();
}

// Makes the collision object anew from the current components and pose: none if there is neither a
// shape nor a body, a static object if there are only colliders, and a btRigidBody otherwise.
// SyncOne calls it for changes that cannot be applied in place.
void PhysicsWorld::Impl::Build(Attachment& attachment) {
    TakeOut(attachment);
    attachment.needsBuild = false;
    SceneObject* object = attachment.object.get();
    if (!object) return;
    const Pose pose = PoseOf(*object);
    attachment.pose = pose;
    if (!Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale)) {
        if (!attachment.warnedNonFinite)
            log::Error(
                "{} has a placement that is not a number; its colliders take no part in physics until it has one",
                object->name());
        attachment.warnedNonFinite = true;
        return;
    }
    attachment.warnedNonFinite = false;
    attachment.compound = std::make_unique<btCompoundShape>(false);
    attachment.children.clear();
    for (auto* collider : attachment.members) {
        if (collider->ShapeOutdated(pose.scale)) collider->BuildShape(pose.scale);
        // A collider that yields no shape at this scale stays in `members`, where SyncOne goes on
        // checking it, but not in `children`, whose indices must match the compound's.
        if (!collider->m_shape) continue;
        // The center is in the object's own units: (0, 1, 0) at a scale of (2, 3, 2) lies at (0,
        // 3, 0), before the shape's own offset is added. Rotation is not applied here, since the
        // object's world transform turns the whole compound.
        const Vector3 offset = collider->center * pose.scale + collider->m_shapeOffset;
        attachment.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(offset)),
                                           collider->m_shape.get());
        attachment.children.push_back(collider);
    }
    attachment.hasTrigger =
        std::any_of(attachment.children.begin(), attachment.children.end(), [](Collider* c) { return c->isTrigger; });
    attachment.allTriggers =
        !attachment.children.empty() &&
        std::all_of(attachment.children.begin(), attachment.children.end(), [](Collider* c) { return c->isTrigger; });
    Rigidbody* body = attachment.body;
    if (!body && attachment.children.empty()) return;  // only degenerate colliders: nothing to place
    btCollisionShape* shape =
        attachment.children.empty() ? static_cast<btCollisionShape*>(&emptyShape) : attachment.compound.get();
    // Bullet has this flag for a whole collision object and not for each child, so only an object
    // made up of triggers alone gets it. Contacts are still found, which FindTouching needs, but
    // they push nothing.
    const int noContact = attachment.allTriggers ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (!body) {
        auto collisionObject = std::make_unique<btCollisionObject>();
        collisionObject->setCollisionShape(shape);
        collisionObject->setWorldTransform(ToBullet(pose));
        collisionObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | noContact);
        collisionObject->setUserPointer(&attachment);
        // Static objects are left out of each other's masks, so two of them never form a pair,
        // which would cost time and could move neither.
        world.addCollisionObject(collisionObject.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        attachment.collisionObject = std::move(collisionObject);
        return;
    }
    // Remembers the settings built in here; SyncOne rebuilds the body as soon as its current ones
    // differ.
    body->m_applied = body->CurrentSettings();
    float mass = body->mass;
    // Written as a negated comparison so that a NaN, for which every comparison is false, lands
    // here too.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!body->isKinematic)
            log::Error("Rigidbody of {} has a mass of {}; it moves with a mass of 1", object->name(), mass);
        mass = 1;
    }
    // Bullet takes a mass of 0 as one that no force or contact can move, which a kinematic body
    // needs. The inertia then stays 0 as well.
    if (body->isKinematic) mass = 0;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        // The empty shape has no extent to work out an inertia from, so a body without colliders
        // gets one as large as its mass on each axis and can still turn.
        if (attachment.children.empty())
            inertia = btVector3(mass, mass, mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBullet(pose);
    // Bullet's damping is a share of the velocity lost in a second and so cannot pass 1: a drag of
    // 5 acts as 1, and one that is not finite as 0.
    info.m_linearDamping = std::clamp(std::isfinite(body->drag) ? body->drag : 0.0f, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(std::isfinite(body->angularDrag) ? body->angularDrag : 0.0f, 0.0f, 1.0f);
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setUserPointer(&attachment);
    // The body never falls asleep, so it needs no waking when its surroundings change, and a new
    // gravity reaches it, since Bullet gives that to active bodies only.
    rigid->setActivationState(DISABLE_DEACTIVATION);
    rigid->setCollisionFlags(rigid->getCollisionFlags() | noContact |
                             (body->isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    // Keeps both addRigidBody and later calls of SetGravity from giving this body the world's
    // gravity.
    if (!body->useGravity) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const int frozen = body->constraints;
    // A factor of 0 cancels motion along that axis: freezing only the Y position gives (1, 0, 1).
    rigid->setLinearFactor(btVector3(frozen & kFreezePositionX ? 0 : 1, frozen & kFreezePositionY ? 0 : 1,
                                     frozen & kFreezePositionZ ? 0 : 1));
    rigid->setAngularFactor(btVector3(frozen & kFreezeRotationX ? 0 : 1, frozen & kFreezeRotationY ? 0 : 1,
                                      frozen & kFreezeRotationZ ? 0 : 1));
    // Kinematic bodies join the default group too, so that they meet static triggers.
    world.addRigidBody(rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Must follow addRigidBody, which may set the body's gravity itself.
    rigid->setGravity(body->useGravity ? world.getGravity() : btVector3(0, 0, 0));
    // A kinematic body gets no stored velocity, since Bullet works it out from its moves in each
    // step.
    if (!body->isKinematic) {
        rigid->setLinearVelocity(ToBullet(body->m_velocity));
        rigid->setAngularVelocity(ToBullet(body->m_angularVelocity));
    }
    body->m_body = rigid.get();
    attachment.collisionObject = std::move(rigid);
}

// Destroys the attachment, so the pointer is dead afterwards. Its touching pairs must go too, or
// the next Report would follow them to freed memory; for the same reason a pair dropped here
// yields no exit report.
void PhysicsWorld::Impl::Remove(Attachment* attachment) {
    TakeOut(*attachment);
    std::erase_if(touching, [&](const Pair& p) { return p.first == attachment || p.second == attachment; });
    std::erase_if(attachments, [&](const auto& owned) { return owned.get() == attachment; });
}

// Moves the object at once, without a sweep, and leaves its velocity alone. It is for placements
// set on the transform, while moves asked for through the Rigidbody go through ApplyMoves.
void PhysicsWorld::Impl::Place(Attachment& attachment, const Pose& pose) {
    attachment.pose = pose;
    btCollisionObject* collisionObject = attachment.collisionObject.get();
    if (!collisionObject) return;
    collisionObject->setWorldTransform(ToBullet(pose));
    if (auto* rigid = attachment.rigid()) {
        // Bullet gets a kinematic body's velocity from the distance between its interpolation
        // transform and its world transform. Setting both makes that distance 0, so a teleport
        // does not fling what the body touches.
        rigid->setInterpolationWorldTransform(ToBullet(pose));
        rigid->activate(true);
    }
    // Refreshes the bounds in the broadphase now, so that a ray cast before the next step finds
    // the object in its new place.
    world.updateSingleAabb(collisionObject);
}

// Brings one attachment up to date with its scene object by the cheapest way that will do:
// nothing, Place, or a full Build. The placement is checked first, so one that is not finite never
// reaches Bullet; the error is logged once and not again until the object has had a finite
// placement.
void PhysicsWorld::Impl::SyncOne(Attachment& attachment) {
    SceneObject* object = attachment.object.get();
    if (!object) return;
    const Pose pose = PoseOf(*object);
    const bool finite = Finite(pose.position) && Finite(pose.rotation) && Finite(pose.scale);
    if (!finite) {
        if (!attachment.warnedNonFinite)
            log::Error("{} has a placement that is not a number; its colliders hold still until it has one",
                       object->name());
        attachment.warnedNonFinite = true;
        return;
    }
    if (attachment.needsBuild) {
        Build(attachment);
        return;
    }
    const bool wasLost = attachment.warnedNonFinite;
    attachment.warnedNonFinite = false;
    const bool shapesOutdated = std::any_of(attachment.members.begin(), attachment.members.end(),
                                            [&](Collider* c) { return c->ShapeOutdated(pose.scale); });
    const bool settingsChanged = attachment.body && !(attachment.body->CurrentSettings() == attachment.body->m_applied);
    if (!attachment.collisionObject) {
        // Only degenerate colliders: nothing to build until something changes.
        if (wasLost || attachment.body || shapesOutdated) Build(attachment);
        return;
    }
    // Scale, shapes and body settings are fixed when the object is built, so a change in any of
    // them means a rebuild. Build takes in the current position as well, hence no Place after it.
    if (shapesOutdated || settingsChanged || !SameBits(pose.scale, attachment.pose.scale)) {
        Build(attachment);
        return;
    }
    if (!SameBits(pose.position, attachment.pose.position) || !SameBits(pose.rotation, attachment.pose.rotation))
        Place(attachment, pose);
}

// Runs in each Sync rather than in Build, so a change to a shared material takes effect without a
// rebuild. One collision object has one friction and one bounciness, so the first collider in
// `children` with a material decides for all of them.
void PhysicsWorld::Impl::ApplyMaterial(Attachment& attachment) {
    btCollisionObject* collisionObject = attachment.collisionObject.get();
    if (!collisionObject) return;
    static const PhysicMaterial kDefault("Default");
    const PhysicMaterial* material = &kDefault;
    for (auto* collider : attachment.children)
        if (collider->sharedMaterial) {
            material = collider->sharedMaterial.get();
            break;
        }
    // Bullet has one friction coefficient, for sliding and resting alike: the sliding one is the one it applies.
    collisionObject->setFriction(
        Usable(material->dynamicFriction, PhysicMaterial::kDefaultFriction, std::numeric_limits<float>::max()));
    collisionObject->setRestitution(Usable(material->bounciness, 0, 1));
}

// Hands over a position or rotation asked for through the Rigidbody since the last step, then
// clears it so that it applies once. The part not asked for keeps its current value. It must come
// after Sync, which may have made a new btRigidBody.
void PhysicsWorld::Impl::ApplyMoves(Attachment& attachment) {
    Rigidbody* body = attachment.body;
    btRigidBody* rigid = attachment.rigid();
    if (!body || !rigid || (!body->m_movePosition && !body->m_moveRotation)) return;
    btTransform target = rigid->getWorldTransform();
    if (body->m_movePosition) target.setOrigin(ToBullet(*body->m_movePosition));
    if (body->m_moveRotation) target.setRotation(ToBullet(*body->m_moveRotation));
    body->m_movePosition.reset();
    body->m_moveRotation.reset();
    // A kinematic body sweeps from where it was, so that the step gives it the velocity of the move.
    rigid->setWorldTransform(target);
    // With the old interpolation transform left in place, a kinematic body moved by 0.1 in a step
    // of 0.02 seconds gets a velocity of 5 and pushes others accordingly. Any other body jumps and
    // keeps the velocity it had.
    if (!body->isKinematic) rigid->setInterpolationWorldTransform(target);
    rigid->activate(true);
}

void PhysicsWorld::Impl::WriteBack(Attachment& attachment) {
    btRigidBody* rigid = attachment.rigid();
    SceneObject* object = attachment.object.get();
    if (!rigid || !object) return;
    const btTransform& placed = rigid->getWorldTransform();
    const Vector3 position = FromBullet(placed.getOrigin());
    const Quaternion rotation = FromBullet(placed.getRotation());
    if (!Finite(position) || !Finite(rotation)) return;
    Transform& transform = object->transform();
    // A body that did not move leaves its transform untouched.
    if (!SameBits(position, attachment.pose.position)) transform.SetPosition(position);
    if (!SameBits(rotation, attachment.pose.rotation)) transform.SetRotation(rotation);
    // Reads the pose back instead of keeping Bullet's numbers, because the transform may return
    // slightly different ones. SyncOne would take such a difference for a move by other code and
    // place the body again in each step.
    attachment.pose = PoseOf(*object);
}

// ---- triggers ----

void PhysicsWorld::Impl::FindTouching() {
    nowTouching.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        auto* a = static_cast<Attachment*>(manifold->getBody0()->getUserPointer());
        auto* b = static_cast<Attachment*>(manifold->getBody1()->getUserPointer());
        if (!a || !b || a == b || !(a->hasTrigger || b->hasTrigger) || !(a->body || b->body)) continue;
        bool contact = false;
        for (int p = 0; p < manifold->getNumContacts() && !contact; ++p)
            contact = manifold->getContactPoint(p).getDistance() <= 0.001f;
        // Bullet may name the two in either order. With the earlier serial first, a pair looks the
        // same in each step, which the merge in Report and the removal of duplicates depend on.
        if (contact) nowTouching.emplace_back(a->serial < b->serial ? Pair(a, b) : Pair(b, a));
    }
    std::sort(nowTouching.begin(), nowTouching.end(), EarlierPair);
    nowTouching.erase(std::unique(nowTouching.begin(), nowTouching.end()), nowTouching.end());
}

// Compares this step's pairs with those of the last, queues a call for each side of a pair that
// began or ended, and only then runs them. Receivers may change the scene, so nothing after the
// swap uses an Attachment.
void PhysicsWorld::Impl::Report() {
    FindTouching();
    calls.clear();
    auto addCalls = [&](const Pair& pair, bool enter) {
        // The object with the trigger hears first.
        Attachment* first = pair.first->hasTrigger ? pair.first : pair.second;
        Attachment* second = first == pair.first ? pair.second : pair.first;
        Collider* firstCollider = first->representative();
        Collider* secondCollider = second->representative();
        if (!firstCollider || !secondCollider) return;
        calls.push_back({first->object, Ref<Collider>(secondCollider), enter});
        calls.push_back({second->object, Ref<Collider>(firstCollider), enter});
    };
    // Both lists are sorted: walk them together for the pairs that began and ended touching.
    size_t i = 0, j = 0;
    // With (1, 2) and (3, 4) touching now and (1, 2) and (2, 3) before, the first pair is in both
    // lists and gives nothing, then (2, 3) gives an exit and (3, 4) an enter.
    while (i < nowTouching.size() || j < touching.size()) {
        if (j == touching.size() || (i < nowTouching.size() && EarlierPair(nowTouching[i], touching[j]))) {
            addCalls(nowTouching[i++], true);
        } else if (i == nowTouching.size() || EarlierPair(touching[j], nowTouching[i])) {
            addCalls(touching[j++], false);
        } else {
            ++i, ++j;
        }
    }
    // Done before any receiver runs, because one that disables or destroys an object can lead to
    // Remove, which has to find the current pairs in `touching`.
    touching.swap(nowTouching);
    for (size_t k = 0; k < calls.size(); ++k) {
        const TriggerCall call = calls[k];
        SceneObject* recipient = call.recipient.get();
        if (!recipient || recipient->IsDestroying()) continue;
        const auto& components = recipient->components();
        // Goes by index and reads the size again each time, since a receiver may add a component
        // and so move the list's storage.
        for (size_t c = 0; c < components.size(); ++c) {
            // Looked up again for each component, as the receiver before it may have destroyed the
            // other collider.
            Collider* other = call.other.get();
            auto* receiver = dynamic_cast<TriggerReceiver*>(components[c].get());
            if (!other || !receiver || components[c]->IsDestroying()) continue;
            // A receiver that throws is logged and the remaining ones still get their call.
            try {
                if (call.enter)
                    receiver->OnTriggerEnter(*other);
                else
                    receiver->OnTriggerExit(*other);
            } catch (const std::exception& e) {
                log::Error("{} of {} failed: {}", call.enter ? "OnTriggerEnter" : "OnTriggerExit", recipient->name(),
                           e.what());
            }
        }
        if (Collider* other = call.other.get(); other && call.recipient)
            recipient->SendMessage(call.enter ? "OnTriggerEnter" : "OnTriggerExit", other->sceneObject().name());
    }
}

// ---- ray casts ----

void PhysicsWorld::Impl::Cast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                              bool hitTriggers, bool closestOnly) {
    rayHits.clear();
    // An infinite distance is cut to kLongestRay, which gives the ray the finite end that Bullet
    // needs. A distance of 0 or less hits nothing and logs no error.
    const float length = std::min(maxDistance, kLongestRay);
    if (!(length > 0)) return;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * length);
    RayCollector collector(rayHits, layerMask, hitTriggers, closestOnly);
    world.rayTest(from, to, collector);
}

// ---- the world ----

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
    m_impl->world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet keeps the rule for the whole process; it is set once, before the first world steps.
    static const bool averaged = [] {
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        return true;
    }();
    (void)averaged;
}

// Takes everything out while the Bullet world still exists. The attachments are destroyed before
// it, and it would be left pointing at freed objects; TakeOut also clears each Rigidbody's pointer
// to its btRigidBody.
PhysicsWorld::~PhysicsWorld() {
    for (auto& attachment : m_impl->attachments) m_impl->TakeOut(*attachment);
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Service<PhysicsWorld>(); }

Vector3 PhysicsWorld::gravity() const { return FromBullet(m_impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& value) {
    if (!Finite(value)) {
        log::Error("physics: a gravity that is not a number is ignored");
        return;
    }
    m_impl->world.setGravity(ToBullet(value));
}

// Counts what is in the world at this moment: an object just refreshed is missing until the next
// step or ray cast builds it.
size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(std::count_if(m_impl->attachments.begin(), m_impl->attachments.end(),
                                             [](const auto& a) { return a->collisionObject != nullptr; }));
}

// Gathers the object's active components afresh, so it serves alike for one added, removed,
// enabled or disabled. An object that is inactive or being destroyed ends up with none and loses
// its attachment.
void PhysicsWorld::Refresh(SceneObject& object) {
    Attachment* attachment = m_impl->Find(object);
    std::vector<Collider*> members;
    Rigidbody* body = nullptr;
    if (!object.IsDestroying() && object.activeInHierarchy()) {
        for (auto* collider : object.GetComponents<Collider>())
            if (collider->IsActiveAndEnabled()) members.push_back(collider);
        if (auto* candidate = object.GetComponent<Rigidbody>(); candidate && candidate->IsActiveAndEnabled())
            body = candidate;
    }
    if (members.empty() && !body) {
        if (attachment) m_impl->Remove(attachment);
        return;
    }
    if (!attachment) {
        m_impl->attachments.push_back(std::make_unique<Attachment>());
        attachment = m_impl->attachments.back().get();
        attachment->object = Ref<SceneObject>(&object);
        // The first serial is 1. An object keeps its serial through rebuilds, but gets a later one
        // if its attachment was removed in between.
        attachment->serial = ++m_impl->nextSerial;
        m_impl->EnsureStepper();
    }
    // Out of the world at once, since a collider that left may be gone before the next step; the next step or
    // query builds the object again, once whatever made it is done setting its fields.
    m_impl->TakeOut(*attachment);
    attachment->members = std::move(members);
    attachment->body = body;
    attachment->needsBuild = true;
}

void PhysicsWorld::Sync() {
    auto& attachments = m_impl->attachments;
    for (size_t i = 0; i < attachments.size();) {
        if (!attachments[i]->object) {
            // Remove erases entry `i` and the next one moves into its place, so the index stays.
            m_impl->Remove(attachments[i].get());
            continue;
        }
        m_impl->SyncOne(*attachments[i]);
        // After SyncOne, because a rebuilt object starts with Bullet's own friction and
        // bounciness.
        m_impl->ApplyMaterial(*attachments[i]);
        ++i;
    }
}

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    Sync();
    for (auto& attachment : m_impl->attachments) m_impl->ApplyMoves(*attachment);
    // With 0 substeps Bullet makes one step of exactly `seconds`, instead of saving up time for
    // fixed steps of its own and interpolating between them.
    m_impl->world.stepSimulation(seconds, 0);
    for (auto& attachment : m_impl->attachments) m_impl->WriteBack(*attachment);
    // Last, and outside the loops over the attachments, since a receiver may call Refresh and so
    // add or remove some.
    m_impl->Report();
}

namespace {
// Lets an infinite distance through, as Cast caps it. The direction may have any length but 0,
// because the callers normalize it.
bool UsableRay(const Vector3& origin, const Vector3& direction, float maxDistance) {
    const bool finite = Finite(origin) && Finite(direction) && !std::isnan(maxDistance);
    if (finite && glm::length(direction) > 0) return true;
    log::Error("physics: a ray from ({}, {}, {}) along ({}, {}, {}) {}; it hits nothing", origin.x, origin.y, origin.z,
               direction.x, direction.y, direction.z, finite ? "has no direction" : "is not a number");
    return false;
}

// `length` must be the capped one that Cast used: a fraction of 0.25 on a ray of 40 is a distance
// of 10. The rigid body is empty for an object without one.
RaycastHit HitOf(const RayHit& hit, const Vector3& origin, const Vector3& unit, float length) {
    RaycastHit result;
    result.distance = hit.fraction * length;
    result.point = origin + unit * result.distance;
    result.normal = glm::normalize(FromBullet(hit.normal));
    result.collider = Ref<Collider>(hit.collider);
    result.object = hit.attachment->object;
    result.rigidbody = Ref<Rigidbody>(hit.attachment->body);
    return result;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, TriggerHits triggers) {
    std::vector<RaycastHit> found;
    if (!UsableRay(origin, direction, maxDistance)) return found;
    Sync();
    const bool hitTriggers = triggers == TriggerHits::Default ? queriesHitTriggers : triggers == TriggerHits::Collide;
    const Vector3 unit = glm::normalize(direction);
    m_impl->Cast(origin, unit, maxDistance, layerMask, hitTriggers, false);
    auto& hits = m_impl->rayHits;
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    const float length = std::min(maxDistance, kLongestRay);
    for (const auto& hit : hits) {
        Collider* collider = hit.collider;
        // The hits are sorted by now, so the first one seen of a collider is its nearest. An
        // object with two box colliders can still give two results, as the comparison is by
        // collider and not by object.
        if (std::any_of(found.begin(), found.end(), [&](const RaycastHit& h) { return h.collider.get() == collider; }))
            continue;  // a mesh reports each triangle; the nearest stands for it
        found.push_back(HitOf(hit, origin, unit, length));
    }
    return found;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                uint32_t layerMask, TriggerHits triggers) {
    if (!UsableRay(origin, direction, maxDistance)) return std::nullopt;
    Sync();
    const bool hitTriggers = triggers == TriggerHits::Default ? queriesHitTriggers : triggers == TriggerHits::Collide;
    const Vector3 unit = glm::normalize(direction);
    m_impl->Cast(origin, unit, maxDistance, layerMask, hitTriggers, true);
    const auto& hits = m_impl->rayHits;
    if (hits.empty()) return std::nullopt;
    // The hits are not sorted, and with a shortened ray the last one need not be the only one.
    const auto nearest = std::min_element(hits.begin(), hits.end(),
                                          [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    return HitOf(*nearest, origin, unit, std::min(maxDistance, kLongestRay));
}

// PhysicsStepper is not in the list: EnsureStepper adds it directly from code.
void RegisterPhysicsComponents(ComponentTypes& types) {
    types.Register<BoxCollider>("BoxCollider");
    types.Register<SphereCollider>("SphereCollider");
    types.Register<CapsuleCollider>("CapsuleCollider");
    types.Register<MeshCollider>("MeshCollider");
    types.Register<TerrainCollider>("TerrainCollider");
    types.Register<Rigidbody>("Rigidbody");
}

}  // namespace kv::engine
