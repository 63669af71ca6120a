/*
 * Small components that keep an effect in place while it plays and put it away afterwards. Setters
 * or OnStart gather references to renderers, targets or particle systems, and the per-frame
 * methods then work on those that are still alive.
 */
#include "combat/effect_finishers.h"

#include "base/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"

namespace kv {

// ---- LineEffectControler ----

// An effect without lines has nothing to stretch: it is taken for a broken effect, reported and put away.
bool LineEffectControler::CollectLines() {
    if (!selfTrans) selfTrans = engine::Ref<engine::Transform>(transform());
    // The list is rebuilt on each call, so a new target neither doubles the lines nor misses ones
    // added since.
    renderer.clear();
    // Passing true also takes lines on inactive objects.
    for (auto* line : sceneObject().GetComponentsInChildren<engine::LineRenderer>(true)) renderer.emplace_back(line);
    if (!renderer.empty()) return true;
    log::Error("连线特效脚本错误 name=" + sceneObject().name());
    sceneObject().SetActive(false);
    return false;
}

void LineEffectControler::SetTarget(engine::Ref<engine::Transform> target, float height) {
    if (!CollectLines()) return;
    targetTrans = target;
    auto* live = target.get();
    if (!live) {
        log::Error("连线特效目标为空！！！！！！！！");
        sceneObject().SetActive(false);
        return;
    }
    // Point 1 is the end of the line. For a target at (2, 0, 3) and a height of 1.5 it lies at (2,
    // 1.5, 3). Point 0 is left to OnUpdate, which writes it once m_targeted is set.
    SetRendererPos(1, live->position() + engine::Vector3(0, 1, 0) * height);
    m_targeted = true;
}

void LineEffectControler::SetTargetPos(engine::Vector3 pos) {
    if (!CollectLines()) return;
    SetRendererPos(1, pos);
    m_targeted = true;
}

void LineEffectControler::SetRendererPos(int index, engine::Vector3 pos) {
    // A negative index has to stop here, because the casts below would turn it into a huge
    // unsigned one.
    if (index < 0) return;
    for (auto& ref : renderer)
        if (auto* line = ref.get()) {
            // A line with too few points is grown first: index 1 on an empty line makes two
            // points, so point 0 exists as well.
            if (line->positionCount() <= static_cast<size_t>(index)) line->SetPositionCount(index + 1);
            line->SetPosition(static_cast<size_t>(index), pos);
        }
}

void LineEffectControler::OnUpdate() {
    if (m_targeted) SetRendererPos(0, transform().position());
}

// ---- ELooker ----

void ELooker::SetTarget(engine::SceneObject* target) {
    mLookTarget = target ? engine::Ref<engine::Transform>(target->transform()) : engine::Ref<engine::Transform>();
    mTrans = engine::Ref<engine::Transform>(transform());
    // Turns at once, so the object already faces the target before its first late update. A null
    // target clears the reference and leaves the rotation alone.
    if (auto* live = mLookTarget.get()) transform().LookAt(live->position());
}

void ELooker::OnLateUpdate() {
    auto* target = mLookTarget.get();
    if (target && !target->sceneObject().IsDestroying()) transform().LookAt(target->position());
}

// ---- FixRotation ----

void FixRotation::OnStart() {
    cachedTrans = engine::Ref<engine::Transform>(transform());
    originRotation = transform().rotation();
}

// The world rotation is written anew each frame because a turning parent would otherwise carry the
// object round with it.
void FixRotation::OnUpdate() { transform().SetRotation(originRotation); }

// ---- TrailRendererSortingOrder ----

void TrailRendererSortingOrder::OnStart() {
    renderer = sceneObject().GetComponent<engine::TrailRenderer>();
    if (auto* trail = renderer.get()) {
        trail->SetSortingLayerName("Default");
        trail->sortingOrder = 1;
    }
}

// ---- particle end watchers ----

void ParticleEndWatcher::OnStart() {
    particles.clear();
    for (auto* system : sceneObject().GetComponentsInChildren<engine::ParticleSystem>(false))
        particles.emplace_back(system);
}

void ParticleEndWatcher::OnUpdate() {
    // One playing system is enough to keep the object. Systems that are gone or being destroyed
    // count as finished, and with an empty list the object is put away in the first update.
    for (auto& ref : particles)
        if (auto* system = ref.get(); system && !system->IsDestroying() && system->isPlaying()) return;
    if (m_destroy)
        sceneObject().Destroy();
    else
        sceneObject().SetActive(false);
}

}  // namespace kv
