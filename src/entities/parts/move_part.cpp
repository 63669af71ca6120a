/*
 * Turns movement messages into state flags and a target point, then advances the object from that
 * state once a frame. OnMessage passes an order to its handler, which sets m_vec3TargetPos, a flag
 * and, for jumps, a launch velocity; OnUpdate runs the walk, jump, rush and knock-back steps in
 * that order. These modes share the one target point, so an accepted order also redirects whatever
 * is already under way. Script callbacks run in the middle of this work and may remove the entity,
 * so code that goes on after one looks at removed first.
 */
#include "entities/parts/move_part.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "entities/entity_manager.h"
#include "entities/entity_message_name.h"
#include "entities/message_body.h"
#include "entities/mono_entity.h"
#include "entities/util_terrain.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

using engine::Vector3;
using M = EntityMsg;

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kMaxWalkStep = 0.5f;      // world units a frame, whatever the speed and frame rate
constexpr float kArrivalSquared = 0.01f;  // a walk has arrived within 0.1 units, horizontally
// Compared with the plain horizontal distance, not its square; rushes and knock-backs share it.
constexpr float kRushArrival = 0.1f;
// Distance a knock-back checks ahead. At 40 units a second its own step stays shorter than this
// until a frame lasts 0.125 s.
constexpr float kHitBackProbe = 5.0f;
// Retuning a jump's launch speed gives up after this many passes: a degenerate speed or distance never settles.
constexpr int kMaxRetuningPasses = 200;

Vector3 Horizontal(Vector3 v) { return {v.x, 0.0f, v.z}; }

// A zero, infinite or not-a-number length gives the zero vector, so a jump straight up gets no
// horizontal direction instead of a division by zero.
Vector3 NormalizedOrZero(Vector3 v) {
    const float length = glm::length(v);
    return length > 0 && std::isfinite(length) ? v / length : Vector3(0.0f);
}

float DeltaTime() { return engine::Engine::Current().time().deltaTime(); }

/// Whether a flight can no longer come down to its target: it climbs (as its kind counts climbing) with nothing
/// slowing the climb, or it stood still this frame with nothing speeding it up, as with no gravity or gravity
/// turned upward. Every other arc lands by itself, however slowly; a frame without time says nothing.
bool NeverLands(Vector3 before, Vector3 after, bool moved, bool climbing, float dt) {
    // With no time passed, position and velocity are unchanged and would look like standing
    // forever, so a paused frame would end the jump.
    if (!(dt > 0)) return false;
    // Without gravity a climb of 10 stays 10 and counts as endless; with a pull of -30 and a frame
    // of 0.1 s it drops to 7 and the flight goes on.
    const bool climbsForever = climbing && after.y >= before.y;
    const bool standsForever = !moved && glm::length(after) <= glm::length(before);
    return climbsForever || standsForever;
}

/// The point at most maxStep from current toward target.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep) {
    const Vector3 offset = target - current;
    const float distance = glm::length(offset);
    // The test for zero still matters when maxStep is negative or not a number: it keeps the
    // division below from being 0 / 0.
    if (distance <= maxStep || distance == 0) return target;
    return current + offset / distance * maxStep;
}

}  // namespace

MovePart::MovePart(engine::SceneObject& go, float speed, MonoEntity& entity)
    : m_go(go), m_tr(&go.transform()), m_fSpeed(RequireFinite(speed, "ENTITY_ADD_MOVE_PART")) {
    SetEntity(entity);
}

// ---- callbacks ----

void MovePart::SetCallback(script::LuaFunction& slot, script::LuaFunction function) {
    // Handing in the function that is already stored must not release it, since the slot goes on
    // using it. An empty function clears the slot.
    if (slot && !(slot == function)) slot.Release();
    slot = std::move(function);
}

// Reports the x and z of a walk's target when the order is given; WalkStep does not call it each
// frame.
bool MovePart::CallMoving(float x, float z) {
    if (_luaMovingCallback) _luaMovingCallback(x, z);
    return !removed;
}

// Scripts receive the target point, not the object's current position, also during a jump or rush.
bool MovePart::CallWithTarget(const script::LuaFunction& callback) {
    if (callback) callback(m_vec3TargetPos);
    return !removed;
}

bool MovePart::CallPlain(const script::LuaFunction& callback) {
    if (callback) callback();
    return !removed;
}

void MovePart::OnRemove() {
    Part::OnRemove();
    for (auto* callback : {&_luaMoveOverCallBack, &_luaMovingCallback, &_luaRushingCallback, &_luaJumpingCallback,
                           &_luaJumpOverCallBack, &_luaBitBackOverCallBack}) {
        // Emptying the slot after the release keeps a later SetCallback from releasing the same
        // function again.
        callback->Release();
        *callback = {};
    }
}

// ---- helpers ----

void MovePart::Face(float dx, float dz, float extraDegrees) {
    // Yaw is measured from +z towards +x: (0, 1) gives 0 degrees and (1, 0) gives 90. Pitch and
    // roll are reset to zero.
    m_tr->SetLocalRotation(
        engine::EulerToQuaternion({0.0f, std::atan2(dx, dz) * kRadiansToDegrees + extraDegrees, 0.0f}));
}

void MovePart::PlaceOnGround(Vector3 point) {
    point.y = Util::GetTerrainHeight(point.x, point.z, point.y);
    m_tr->SetLocalPosition(point);
}

void MovePart::RequestAnimation(const std::string& clip) {
    if (!m_MyEntity->GetPart(static_cast<int32_t>(PartName::Animate))) return;  // nothing to ask, nothing to copy
    playAnimMsg.SetBody(clip);
    m_MyEntity->SendMessageToPart(PartName::Animate, playAnimMsg);
}

// The same message object carries both the on and the off state, so its body is rewritten before
// each send.
void MovePart::SendToAnimation(Message& message, bool flag) {
    message.SetBody(flag);
    m_MyEntity->SendMessageToPart(PartName::Animate, message);
}

void MovePart::SendToSkinRender(Message& message, bool flag) {
    message.SetBody(flag);
    m_MyEntity->SendMessageToPart(PartName::SkinRender, message);
}

Vector3 MovePart::Gravity() { return engine::PhysicsWorld::Current().gravity(); }

bool MovePart::RayCastCheck(const engine::Vector3& start, const engine::Vector3& end, engine::Vector3& hitPoint) {
    const auto stop = Util::GroundRayStop(start, end);
    // A miss also yields the zero vector, which could be a real point: callers must go by the
    // returned flag.
    hitPoint = stop.value_or(engine::Vector3(0));
    return stop.has_value();
}

void MovePart::StopMoving() {
    if (m_bMoving) {
        // Cleared before the callback runs, so that a walk ordered from inside the callback keeps
        // its flag.
        m_bMoving = false;
        if (!CallPlain(_luaMoveOverCallBack)) return;
    }
    // The idle clip must not replace the clip of a death, jump, rush or knock-back. Orders that
    // start one of these modes therefore set their flag before calling StopMoving.
    if (!m_MyEntity->_bDead && !m_bJumping && !m_bRushing && !m_bHitBack)
        RequestAnimation(m_MyEntity->IdleAnimationName);
}

void MovePart::EndHitBack() {
    if (!m_bHitBack) return;
    // Clearing the flag first makes the callback run once per knock-back, even if it leads back
    // into this method.
    m_bHitBack = false;
    CallPlain(_luaBitBackOverCallBack);
}

// ---- orders ----

void MovePart::MoveTo(const Vector3& target) {
    if (m_MyEntity->_bDead || m_bJumping) return;
    jumpSpeedAdjust = 3;
    m_vec3TargetPos = target;
    m_bMoving = true;
    const Vector3 offset = Horizontal(target - m_tr->position());
    // With no horizontal offset there is no direction to face, so the current rotation stays.
    if (offset.x != 0 || offset.z != 0) Face(offset.x, offset.z);
    RequestAnimation(m_MyEntity->RunAnimationName);
    CallMoving(target.x, target.z);
}

void MovePart::StickControl(Vector3 stick) {
    if (m_MyEntity->_bDead || m_bJumping || m_bRushing || m_bHitBack) return;
    // The factor from ENTITY_RUN_DIR_SET scales the stick, and -1 reverses it. The check comes
    // after the product so that an overflow is caught too.
    stick = RequireFinite(stick * moveDirAdjust, "VIRTURAL_STICK_CONTROL");
    auto* manager = m_MyEntity->entityManager();
    engine::SceneObject* camera = manager ? manager->MainCamera() : nullptr;
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    // Flattening and normalizing the camera's forward vector keeps its downward tilt from
    // shortening the forward part of the walk.
    const Vector3 front = NormalizedOrZero(Horizontal(view.forward()));
    const Vector3 direction = front * stick.z + view.right() * stick.x;
    const Vector3 position = m_tr->position();
    // Aims one second of travel ahead at full stick: speed 5 with the stick at (0, 0, 1) puts the
    // target 5 units in front. A half-pushed stick halves that distance, not the walking speed.
    m_vec3TargetPos = position + direction * m_fSpeed;
    Vector3 walkPoint;
    if (Util::GetWalkPoint(position, direction, m_fSpeed, walkPoint)) {
        m_vec3TargetPos = walkPoint;
        const Vector3 offset = Horizontal(walkPoint - position);
        if (offset.x != 0 || offset.z != 0) Face(offset.x, offset.z);
        m_bMoving = true;
        RequestAnimation(m_MyEntity->RunAnimationName);
        CallMoving(m_vec3TargetPos.x, m_vec3TargetPos.z);
    } else {
        // Turns towards the wanted point before the next line overwrites it with walkPoint, so a
        // blocked entity still faces where the stick points.
        if (m_vec3TargetPos != position && std::isfinite(glm::length(m_vec3TargetPos))) m_tr->LookAt(m_vec3TargetPos);
        m_vec3TargetPos = walkPoint;
        StopMoving();
    }
}

// Both kinds of jump end their launch here. EndJumping switches the shadow back on, and the
// automatic idle too unless the entity is of type Cg.
void MovePart::StartFlight() {
    // The flight places the object itself: the physics step must neither move nor turn it. The body stays frozen
    // after landing.
    if (auto* body = m_go->GetComponent<engine::Rigidbody>()) body->constraints = engine::kFreezeAll;
    SendToSkinRender(updateFakeShadowMsg, false);
    SendToAnimation(autoChangeIdleMsg, false);
}

void MovePart::JumpTo(const Vector3& target) {
    if (m_MyEntity->_bDead || m_bRushing || m_bHitBack) return;
    m_vec3TargetPos = target;
    jumpSpeedAdjust = 3;
    // Must precede StopMoving, which would otherwise ask for the idle clip at take-off.
    m_bJumping = true;
    m_jumpType = 1;
    StopMoving();
    if (removed) return;

    const Vector3 position = m_tr->position();
    const Vector3 offset = Horizontal(target - position);
    const float distance = glm::length(offset);
    const Vector3 direction = NormalizedOrZero(offset);
    const float g = Gravity().y * jumpSpeedAdjust;
    float v = m_fSpeed * jumpSpeedAdjust;
    // Flight time at the launch speed: speed 5 times 3 is 15, so 15 units take 1 s.
    float T = distance / v;
    if (T > 2)
        T = 2;
    else if (!(T > 0))  // not a number too, as for no speed at all
        T = 0.1f;
    jumpVelocity = direction * v;
    const float h = target.y - position.y;
    // Solves h = vy * T + g * T * T / 2 for vy. With gravity -10 and factor 3, g is -30; for h = 0
    // and T = 1 this gives vy = 15.
    float vy = h / T - 0.5f * g * T;
    // Time from launch to the apex: 15 / 30 = 0.5 s in the same example.
    float K = -vy / g;
    // Retunes the launch speed by a factor; false once the flight time has collapsed, which ends the retuning.
    auto retune = [&](float factor) {
        v *= factor;
        T = distance / v;
        // A jump on the spot has distance 0, so the retuned T is 0 as well: T goes back to 0.1,
        // while vy and K keep their last values.
        if (!(T > 0)) {
            T = 0.1f;
            return false;
        }
        jumpVelocity = direction * v;
        vy = h / T - 0.5f * g * T;
        K = -vy / g;
        return true;
    };
    // Speeding up brings the apex down only while the flight outlasts the rise to the target's height; a faster
    // launch than that meets the height on the way up and comes down beyond the target, so the speed-up stops there.
    const float shortestFlight = h > 0 && g < 0 ? std::sqrt(2 * h / -g) : 0.0f;
    // Flattens long, high arcs. With g = -30, h = 0.5, distance 30 and v = 15, K is about 1.008;
    // one pass raises v to 16.5, cuts T to about 1.82 and K to about 0.92, and the loop ends.
    if (h < 1 && K > 1 && K > T / 3)
        for (int pass = 0; pass < kMaxRetuningPasses && K > 1 && K > T / 3 && distance / (v * 1.1f) >= shortestFlight;
             ++pass)
            if (!retune(1.1f)) break;
    // Slows the launch until the flight outlasts the rise by a clear margin. With g = -30, h = 3,
    // distance 7.5 and v = 15, T = 0.5 is below 1.4 * 0.45 = 0.63; three passes bring T to about
    // 0.686, just above 1.4 * 0.489.
    for (int pass = 0; pass < kMaxRetuningPasses && (K <= 0.1f || T < 1.4f * K); ++pass)
        if (!retune(0.9f)) break;
    m_fReachingTime = T;
    jumpVelocity.y = vy;
    if (!std::isfinite(glm::length(jumpVelocity))) jumpVelocity = Vector3(0.0f);
    StartFlight();
}

void MovePart::JumpTo2(const script::LuaTable& args) {
    if (m_MyEntity->_bDead || m_bRushing || m_bHitBack) return;
    const script::Value position = args.Get("position");
    const auto* target = position.Get<Vector3>();
    if (!target) throw Error("ENTITY_JUMP_TO2: the table has no \"position\" vector");
    auto number = [&args](const char* key) {
        const script::Value value = args.Get(key);
        const float result = value.IsNil() ? 0.0f : static_cast<float>(value.ToNumber());
        return RequireFinite(result, "ENTITY_JUMP_TO2");
    };
    // Position, duration and gravity factor are all read and checked before the first field
    // changes, so a bad table leaves the current movement as it was.
    const Vector3 landing = RequireFinite(*target, "ENTITY_JUMP_TO2");
    float T = number("duration");
    float k = number("fixGravity");
    if (T <= 0) {
        log::Error("跳跃时间为0？{}", T);
        T = 0.1f;
    }
    m_vec3TargetPos = landing;
    jumpSpeedAdjust = k;
    m_bJumping = true;
    m_jumpType = 2;
    StopMoving();
    if (removed) return;

    const Vector3 start = m_tr->position();
    const Vector3 d = landing - start;
    const Vector3 G = Gravity();
    jumpVelocity = {d.x / T, 0.0f, d.z / T};
    // Launch speed that returns to the starting height after T: gravity -10, k = 2 and T = 1 give
    // 10.
    float vy = G.y * k * T * -0.5f;
    // A landing below the start keeps this launch speed and the factor from the table.
    if (start.y <= landing.y && G.y != 0) {
        // Raise the arc: its apex comes at half the flight, at the landing height plus a quarter of the lift.
        const float raised = (landing.y + T * vy * 0.25f - start.y) * 4 / T;
        // Gravity is refitted so that the higher launch still peaks at T / 2. Landing 2 units up
        // with vy = 10 and T = 1 gives raised = (2 + 2.5) * 4 = 18 and a factor of 3.6; the apex
        // is then 4.5 units up, after 0.5 s.
        jumpSpeedAdjust = raised * -2 / T / G.y;
        vy = raised;
    }
    m_fReachingTime = T;
    jumpVelocity.y = vy;
    // Values that overflowed become a launch without speed or pull, which JumpStep ends at the
    // target, at the latest on the first frame in which time passes.
    if (!std::isfinite(glm::length(jumpVelocity)) || !std::isfinite(jumpSpeedAdjust)) {
        jumpVelocity = Vector3(0.0f);
        jumpSpeedAdjust = 0;
    }
    StartFlight();
}

// ---- the frame step ----

void MovePart::OnUpdate() {
    const float dt = DeltaTime();
    if (m_bMoving) WalkStep(dt);
    if (removed) return;
    if (m_bJumping) JumpStep(dt);
    if (removed) return;
    // A rush stopped by a blocked cell ends the whole update; one that has arrived returns true
    // and lets a knock-back step follow.
    if (m_bRushing && !RushStep(dt)) return;
    if (removed) return;
    if (m_bHitBack) HitBackStep(dt);
}

void MovePart::WalkStep(float dt) {
    const Vector3 position = m_tr->position();
    const Vector3 offset = Horizontal(m_vec3TargetPos - position);
    const float squared = glm::dot(offset, offset);
    if (squared < kArrivalSquared) {
        StopMoving();
        return;
    }
    // At speed 5 a frame of 0.02 s walks 0.1 units; at speed 40 it would walk 0.8 and is held to
    // 0.5. A negative speed gives a step of 0.
    const float step = std::clamp(dt * m_fSpeed, 0.0f, kMaxWalkStep);
    const float distance = std::sqrt(squared);
    // When less than a step is left, goes to the target itself instead of past it; the arrival
    // test of a later frame ends the walk.
    const Vector3 next = distance < step ? m_vec3TargetPos : position + offset / distance * step;
    PlaceOnGround(next);
    RequestAnimation(m_MyEntity->RunAnimationName);
}

void MovePart::JumpStep(float dt) {
    const Vector3 pull = Gravity() * jumpSpeedAdjust;
    const Vector3 u = jumpVelocity;
    const Vector3 position = m_tr->position();
    if (m_jumpType == 1) {
        // The exact step under constant gravity keeps the flight on the arc that the launch solved, which reaches
        // the target's height, falling, just as it has crossed the distance; a plain velocity step rides above
        // that arc and would come down beyond the target.
        const Vector3 step = u * dt + pull * (0.5f * dt * dt);
        // Updated after step is computed, since step needs the velocity at the start of the frame.
        // With u.y = 15, a pull of -30 and dt = 0.1, the rise is 1.5 - 0.15 = 1.35 and the new
        // speed is 12.
        jumpVelocity = u + pull * dt;
        if (u.y >= 0 && jumpVelocity.y <= 0) RequestAnimation("Jumping");
        Vector3 point = position + step;
        // Height counts only while falling: a jump to a higher place starts out below its target
        // and would otherwise land at once.
        const bool landed = (jumpVelocity.y < 0 && point.y <= m_vec3TargetPos.y) ||
                            NeverLands(u, jumpVelocity, point != position, jumpVelocity.y >= 0, dt);
        if (landed) point = m_vec3TargetPos;
        m_tr->SetLocalPosition(point);
        if (!CallWithTarget(_luaJumpingCallback)) return;
        if (step.x != 0 || step.z != 0) Face(step.x, step.z);
        if (landed) EndJumping();
    } else if (m_jumpType == 2) {
        jumpVelocity = u + pull * dt;
        Vector3 point;
        bool landed = false;
        // The rise follows the arc. Once the vertical speed is no longer positive, the object
        // heads straight for the target at the length of its velocity, so the descent closes in on
        // the landing point itself.
        if (u.y > 0) {
            point = position + u * dt;
            if (jumpVelocity.y < 0) RequestAnimation("Jumping");
        } else {
            point = MoveTowards(position, m_vec3TargetPos, glm::length(u) * dt);
            landed = point.y <= m_vec3TargetPos.y;
        }
        landed = landed || NeverLands(u, jumpVelocity, point != position, jumpVelocity.y > 0, dt);
        if (landed) {
            point = m_vec3TargetPos;
            EndJumping();
            if (removed) return;
        }
        m_tr->SetLocalPosition(point);
        if (!CallWithTarget(_luaJumpingCallback)) return;
        // Uses u, the velocity from the start of the frame, because EndJumping has already zeroed
        // jumpVelocity on landing.
        if (u.x != 0 || u.z != 0) Face(u.x, u.z);
    } else {
        log::Error("未知跳跃类型:{}", m_jumpType);
        m_tr->SetLocalPosition(m_vec3TargetPos);
        if (!CallWithTarget(_luaJumpingCallback)) return;
        EndJumping();
    }
}

bool MovePart::RushCandidate(float dt, Vector3& direction, Vector3& candidate) const {
    const Vector3 position = m_tr->position();
    const Vector3 offset = Horizontal(m_vec3TargetPos - position);
    const float distance = glm::length(offset);
    // Returning here also keeps the division below away from a zero distance.
    if (distance < kRushArrival) return false;
    const float step = dt * m_fRushSpeed;
    direction = offset / distance;
    candidate = distance < step ? m_vec3TargetPos : position + direction * step;
    return true;
}

bool MovePart::RushStep(float dt) {
    Vector3 direction, candidate;
    if (!RushCandidate(dt, direction, candidate)) {
        m_bRushing = false;
        return true;
    }
    Vector3 walkPoint;
    // Probes one unit beyond this frame's step: at 0.02 s the rush moves 0.8 and checks 1.8.
    if (!Util::GetWalkPoint(m_tr->position(), direction, dt * m_fRushSpeed + 1, walkPoint)) {
        m_bRushing = false;
        return false;
    }
    PlaceOnGround(candidate);
    CallWithTarget(_luaRushingCallback);
    return true;
}

void MovePart::HitBackStep(float dt) {
    Vector3 direction, candidate;
    if (!RushCandidate(dt, direction, candidate)) {
        EndHitBack();
        return;
    }
    const Vector3 position = m_tr->position();
    Vector3 walkPoint;
    if (!Util::GetWalkPoint(position, direction, kHitBackProbe, walkPoint)) {
        EndHitBack();
        if (removed) return;
        // On a blocked path the point from the failed probe replaces the planned step, and the
        // object is still placed and turned once more.
        candidate = walkPoint;
    }
    PlaceOnGround(candidate);
    if (!CallWithTarget(_luaRushingCallback)) return;
    // Away from the direction of travel, also on the step that a blocked cell kept in place.
    Face(direction.x, direction.z, 180.0f);
}

void MovePart::EndJumping() {
    // The jump state is cleared before the callback, so scripts that query the part from there see
    // it as landed.
    m_bJumping = false;
    jumpVelocity = Vector3(0.0f);
    if (!CallPlain(_luaJumpOverCallBack)) return;
    SendToSkinRender(updateFakeShadowMsg, true);
    if (m_MyEntity->entityType != EntityType::Cg) SendToAnimation(autoChangeIdleMsg, true);
}

// ---- messages ----

void MovePart::OnMessage(const Message& message) {
    if (!message.Name()) return;
    switch (LookupEntityMessage(*message.Name())) {
        case M::VIRTURAL_STICK_CONTROL: StickControl(BodyVector(message)); break;
        case M::ENTITY_MOVE_TO: MoveTo(BodyVector(message)); break;
        case M::ENTITY_JUMP_TO: JumpTo(BodyVector(message)); break;
        case M::ENTITY_JUMP_TO2: {
            const script::LuaTable args = BodyTable(message);
            // Releases the script table on every way out of this case, also when JumpTo2 throws.
            struct Release {
                script::LuaTable table;
                ~Release() { table.Release(); }
            } release{args};
            JumpTo2(args);
            break;
        }
        case M::ENTITY_LOOKAT_TARGET: {
            engine::SceneObject& target = BodySceneObject(message);
            // Looking at a point equal to the own position has no direction, so that case is
            // skipped.
            if (!m_MyEntity->_bDead && target.transform().position() != m_tr->position())
                m_tr->LookAt(target.transform().position());
            break;
        }
        case M::MOVE_PART_STOP_MOVING: StopMoving(); break;
        case M::ENITTY_CHANGE_MOVING_SPEED:
            m_fSpeed = BodyNumber(message);
            // Passes the new speed on to the path-finding part. ENTITY_CHANGE_SPEED below changes
            // this part's own speed and tells no other part.
            changeSpeedMsg.SetBody(m_fSpeed);
            m_MyEntity->SendMessageToPart(PartName::FindPath, changeSpeedMsg);
            break;
        case M::ENTITY_MOVE_RUSH_TO_TARGET: {
            // Read before the check for death, so a malformed body raises an error even for a dead
            // entity.
            const Vector3 target = BodyVector(message);
            if (m_MyEntity->_bDead) break;
            m_vec3TargetPos = target;
            // Ends a running knock-back first, with its callback; the rush begins only if that
            // callback left the entity in place.
            EndHitBack();
            if (removed) break;
            m_bRushing = true;
            StopMoving();
            break;
        }
        case M::ENTITY_HIT_BACK_TO_TARGET:
            m_vec3TargetPos = BodyVector(message);
            // A knock-back cancels a rush without a callback, and unlike the other movement orders
            // it is not refused for a dead entity.
            m_bRushing = false;
            m_bHitBack = true;
            StopMoving();
            break;
        case M::ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK: SetCallback(_luaMoveOverCallBack, BodyFunction(message)); break;
        case M::ENTITY_MOVE_ADD_BITBACKOVER_CALLLBACK:
            SetCallback(_luaBitBackOverCallBack, BodyFunction(message));
            break;
        case M::ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK: SetCallback(_luaJumpOverCallBack, BodyFunction(message)); break;
        case M::ENTITY_MOVING_CALLBACK:
        case M::ENTITY_JUMPING_CALLBACK:
        case M::ENTITY_RUSHING_CALLBACK: {
            const auto verb = LookupEntityMessage(*message.Name());
            auto& slot = verb == M::ENTITY_MOVING_CALLBACK    ? _luaMovingCallback
                         : verb == M::ENTITY_JUMPING_CALLBACK ? _luaJumpingCallback
                                                              : _luaRushingCallback;
            const auto* function = message.Body().Get<script::LuaFunction>();
            // A body that holds no function clears the callback.
            SetCallback(slot, function ? *function : script::LuaFunction());
            break;
        }
        case M::ENTITY_SET_POSITION: {
            const auto* points = message.Body().Get<script::ValueList>();
            const Vector3* position = points && points->size() >= 2 ? (*points)[0].Get<Vector3>() : nullptr;
            const Vector3* target = points && points->size() >= 2 ? (*points)[1].Get<Vector3>() : nullptr;
            if (!position || !target) throw Error("ENTITY_SET_POSITION: the body must be a list of two vectors");
            // Both points are checked before either is stored. The object goes exactly to the
            // first, without a terrain lookup, and a walk under way continues towards the second.
            const Vector3 place = RequireFinite(*position, "ENTITY_SET_POSITION");
            m_vec3TargetPos = RequireFinite(*target, "ENTITY_SET_POSITION");
            m_tr->SetLocalPosition(place);
            break;
        }
        case M::ENTITY_MOVE_CALLBACK: {
            const Vector3 point = BodyVector(message);
            // Only runs the moving callback with the given point; the object and its target stay
            // as they are.
            CallMoving(point.x, point.z);
            break;
        }
        case M::ENTITY_MOVE_OVER_CALLBACK: CallPlain(_luaMoveOverCallBack); break;
        case M::ENTITY_CANCEL_RUN_ANIMATE_START: isPlayRunAnim = true; break;
        case M::ENTITY_CANCEL_RUN_ANIMATE_STOP: isPlayRunAnim = false; break;
        case M::ENTITY_RUN_DIR_SET: moveDirAdjust = BodyNumber(message); break;
        case M::ENTITY_CHANGE_SPEED: m_fSpeed = BodyNumberOrText(message); break;
        default: break;
    }
}

}  // namespace kv
