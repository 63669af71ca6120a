/*
 * Moves a camera's transform for the shakes that work on its position: jitter, a push out and
 * back, and a swing to both sides. onInit records where the camera stands and sets the timing;
 * each onUpdate takes the transform's current position as the base of that frame, adds an offset
 * and returns true once the time is spent. The base is thus whatever the transform holds when
 * onUpdate is called. resetPosition writes a stored position back and sets m_bDone, after which a
 * started shake moves nothing more.
 */
#include "combat/positional_shakes.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"

#include <glm/geometric.hpp>

namespace kv {
namespace {

using engine::Vector3;

// Points outside the sphere are thrown away and drawn again; about 52 % of the cube's volume is
// inside, so two rounds are enough on average.
Vector3 RandomPointInUnitSphere() {
    auto& random = engine::Engine::Current().Service<engine::Random>();
    auto coordinate = [&random] { return random.Range(-1.0f, 1.0f); };
    for (;;) {  // a point of the cube, kept when it lies inside the sphere: uniform over the ball
        const Vector3 point(coordinate(), coordinate(), coordinate());
        if (glm::dot(point, point) <= 1) return point;
    }
}

Vector3 Lerp(const Vector3& from, const Vector3& to, float t) { return from * (1 - t) + to * t; }

/// The unit vector from one point to another; zero when they meet, where no direction exists.
Vector3 Direction(const Vector3& from, const Vector3& to) {
    const Vector3 offset = to - from;
    const float length = glm::length(offset);
    return length > 1e-6f ? offset / length : Vector3(0, 0, 0);
}

}  // namespace

RandomShake::RandomShake(float magnitude, float duration, int32_t easeType)
    : ShakeBaseData(magnitude, duration, ShakeType::Random, easeType) {}

void RandomShake::resetPosition(engine::Transform& target) {
    target.SetPosition(m_vecSrcPosition);
    m_bDone = true;
}

void RandomShake::onInit(engine::Transform*, engine::Transform& looker) {
    m_vecSrcPosition = looker.position();
    m_bDone = false;
    m_bStart = true;
}

bool RandomShake::onUpdate(engine::Transform& target) {
    // Taken before the start check and the reset below, so resetPosition returns the camera to
    // this frame's base, not to the one seen in onInit.
    m_vecSrcPosition = target.position();
    if (!m_bStart) return false;
    if (m_bDone) return true;
    m_fDuration -= FrameTime();  // the remaining time from here on
    if (m_fDuration < 0) {
        resetPosition(target);
        return true;
    }
    target.SetPosition(m_vecSrcPosition + RandomPointInUnitSphere() * m_fMagnitude);
    return false;
}

BackAndForthShake::BackAndForthShake(float magnitude, float duration, ShakeType type, int32_t easeType)
    : ShakeBaseData(magnitude, duration, type, easeType) {}

void BackAndForthShake::resetPosition(engine::Transform& target) {
    target.SetPosition(m_vecSrc);
    m_bDone = true;
}

Vector3 BackAndForthShake::FarPoint(const Vector3& base) const {
    if (type == ShakeType::Forward) return base + m_fMagnitude * Vector3(0, 0, -1);
    // A follow target that is gone leaves no line to push along: the camera stays at its base.
    const engine::Transform* target = follower.get();
    const Vector3 towards = target ? Direction(base, target->position()) : Vector3(0, 0, 0);
    // With the base at the origin, the target at (0, 0, 10) and a magnitude of 2, ZoomInOut gives
    // (0, 0, 2) and ZoomOutIn gives (0, 0, -2).
    return type == ShakeType::ZoomInOut ? base + m_fMagnitude * towards : base - m_fMagnitude * towards;
}

// Rebuilds both ends of the current leg around the given base. m_bBack swaps them, so the same
// interpolation from 0 to 1 serves the way out and the way back.
void BackAndForthShake::TakeLeg(const Vector3& base) {
    m_vecSrc = base;
    const Vector3 far = FarPoint(base);
    m_vecFromPos = m_bBack ? far : base;
    m_vecToPos = m_bBack ? base : far;
}

void BackAndForthShake::onInit(engine::Transform* followTarget, engine::Transform& looker) {
    // Halved before Begin because the progress measures one leg: a duration of 1 s gives two legs
    // of 0.5 s.
    m_fDuration /= 2;
    m_progress.Begin(m_fDuration);
    follower = followTarget;
    m_bBack = false;
    TakeLeg(looker.position());
    if (!followTarget && type != ShakeType::Forward) {
        m_bDone = true;  // nothing to push towards: the camera drops the shake at once
        return;
    }
    m_bDone = false;
    m_bStart = true;
}

bool BackAndForthShake::onUpdate(engine::Transform& target) {
    TakeLeg(target.position());
    if (!m_bStart) return false;
    if (m_bDone) return true;
    const float t = m_progress.Advance(easingMethod);
    target.SetPosition(Lerp(m_vecFromPos, m_vecToPos, t));
    // The unclamped factor has to pass 1, by which time t was already held at 1 and the leg's end
    // has been set. Any excess is dropped: 1.03 restarts the way back at 0.
    if (m_progress.m_fFactor <= 1) return false;
    if (!m_bBack) {
        m_progress.m_fFactor = 0;
        m_bBack = true;
        return false;
    }
    resetPosition(target);
    return true;
}

LeftAndRightShake::LeftAndRightShake(float magnitude, float duration, ShakeType type, int32_t easeType)
    : ShakeBaseData(magnitude, duration, type, easeType) {}

// Returns to the position stored in onInit; m_vecSrc is not refreshed by the updates here.
void LeftAndRightShake::resetPosition(engine::Transform& target) {
    target.SetPosition(m_vecSrc);
    m_bDone = true;
}

void LeftAndRightShake::TakeTargets(const engine::Transform& camera) {
    m_vecFromPos = camera.position();
    const Vector3 axis = type == ShakeType::Horizontal ? camera.right() : camera.up();
    m_vecPos1 = m_vecFromPos + m_fMagnitude * axis;
    m_vecPos2 = m_vecFromPos - m_fMagnitude * axis;
}

void LeftAndRightShake::onInit(engine::Transform*, engine::Transform& looker) {
    m_bDone = false;
    m_fDuration /= 2;
    m_progress.Begin(m_fDuration);
    TakeTargets(looker);
    m_vecSrc = m_vecFromPos;
    m_bStart = true;
}

bool LeftAndRightShake::onUpdate(engine::Transform& target) {
    TakeTargets(target);
    if (!m_bStart) return false;
    if (m_bDone) return true;
    // One eased progress runs through all three phases; the phase only picks where the camera heads.
    const float t = m_progress.Advance(easingMethod);
    const float f = m_progress.m_fFactor;
    if (f > 1) {
        resetPosition(target);
        return true;
    }
    // Without an easing function t equals f. At a magnitude of 4 the offset grows to 1 along the
    // axis at f = 0.25, lies on the opposite side after that and reaches 3 there at f = 0.75.
    if (f >= 0 && f <= 0.25f)
        target.SetPosition(Lerp(m_vecFromPos, m_vecPos1, t));
    else if (f > 0.25f && f <= 0.75f)
        target.SetPosition(Lerp(m_vecFromPos, m_vecPos2, t));
    else if (f > 0.75f && f < 1)
        target.SetPosition(m_vecFromPos);  // the third target is the base itself
    return false;
}

}  // namespace kv
