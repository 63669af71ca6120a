/*
 * Steps keyed scale, rotation and position tracks once a frame and writes the mixed values into
 * the object's own transform. OnEnable rewinds the tracks, and OnUpdate hands them to StepTrack
 * with callbacks that do the writing. AnimateForTransform steps its tracks in a fixed order, and
 * one that ends or wraps ends the frame for those after it.
 */
#include "combat/animate_for_transform.h"

#include "engine/core/engine.h"

#include <glm/geometric.hpp>

namespace kv {
namespace {

using Key = AnimateVectorKey;

float FrameTime() { return engine::Engine::Current().time().deltaTime(); }

}  // namespace

void AnimateForTransform::Describe(engine::ComponentTypeBuilder<AnimateForTransform>& type) {
    type.Field("lstTimeScale", &AnimateForTransform::lstTimeScale)
        .Field("_bIsLoopScale", &AnimateForTransform::_bIsLoopScale)
        .Field("lstTimeRot", &AnimateForTransform::lstTimeRot)
        .Field("_bIsLoopRot", &AnimateForTransform::_bIsLoopRot)
        .Field("lstTimeTranslate", &AnimateForTransform::lstTimeTranslate)
        .Field("_bIsLoopTranslation", &AnimateForTransform::_bIsLoopTranslation);
}

void AnimateForTransform::OnEnable() {
    // A track with no keys is not started, so StepTrack passes it over and the next track gets its
    // turn.
    m_scale.Restart(!lstTimeScale.empty());
    m_rotation.Restart(!lstTimeRot.empty());
    m_translation.Restart(!lstTimeTranslate.empty());
}

void AnimateForTransform::OnUpdate() {
    engine::Transform& own = transform();
    const float dt = FrameTime();
    auto nothing = [](const Key&) {};
    // An ended scale or rotation track keeps its last mixed value, since the finish callback
    // writes nothing.
    if (StepTrack(
            m_scale, lstTimeScale, _bIsLoopScale, dt,
            [&own](const Key& a, const Key& b, float f) { own.SetLocalScale(Mix(a.vec, b.vec, f)); },
            nothing) == TrackStep::EndFrame)
        return;
    if (StepTrack(
            m_rotation, lstTimeRot, _bIsLoopRot, dt,
            [&own](const Key& a, const Key& b, float f) { own.SetLocalEulerAngles(Mix(a.vec, b.vec, f)); },
            nothing) == TrackStep::EndFrame)
        return;
    // Nothing follows this track, so its result is not needed. Without looping it ends exactly on
    // its last key.
    StepTrack(
        m_translation, lstTimeTranslate, _bIsLoopTranslation, dt,
        [&own](const Key& a, const Key& b, float f) { own.SetLocalPosition(Mix(a.vec, b.vec, f)); },
        [&own](const Key& last) { own.SetLocalPosition(last.vec); });
}

void AnimateForwardMove::Describe(engine::ComponentTypeBuilder<AnimateForwardMove>& type) {
    type.Field("lstTimeTranslate", &AnimateForwardMove::lstTimeTranslate)
        .Field("_bIsLoopTranslation", &AnimateForwardMove::_bIsLoopTranslation);
}

// Starting without a look at the key list is fine: StepTrack stops a track with no keys at its
// first step.
void AnimateForwardMove::OnEnable() { m_translation.Restart(true); }

void AnimateForwardMove::OnUpdate() {
    engine::Transform& own = transform();
    StepTrack(
        m_translation, lstTimeTranslate, _bIsLoopTranslation, FrameTime(),
        [this, &own](const Key& a, const Key& b, float f) {
            // An offset, not a speed per second: from (0,0,0) to (4,0,0) at fraction 0.25 it is
            // (1,0,0).
            curSpeed = (b.vec - a.vec) * f;
            // The move comes first because the look-at point below is built from the new position.
            own.SetLocalPosition(a.vec + curSpeed);
            // Facing needs a direction: keys at one place leave it as it is.
            if (glm::length(curSpeed) > 0) own.LookAt(own.position() + glm::normalize(curSpeed));
        },
        [&own](const Key& last) { own.SetLocalPosition(last.vec); });
}

}  // namespace kv
