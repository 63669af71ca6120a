/*
 * Flies a bullet object from its caster to a target or a point, runs the hit callback on arrival
 * and hands the object back to its pool. Both Init overloads choose the aim and then share Launch,
 * which restarts the clock and raises m_launched last. OnUpdate idles until that flag is up,
 * checks the lifetime before it moves, and goes through Return at timeout and on arrival.
 */
#include "combat/follow_target_bullet.h"

#include "assets/asset_pool.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <any>

namespace kv {

namespace {
float GameTime() { return static_cast<float>(engine::Engine::Current().time().time()); }
}  // namespace

void FollowTargetBullet::Launch(engine::Ref<engine::Transform> caster, float vel, CallbackFunc callback,
                                SubActionList actions, int32_t skill, float life, float deltaY) {
    casterTrans = caster;
    lifeTime = life;
    speed = vel;
    callBackFunc = std::move(callback);
    hitAction = std::move(actions);
    skillId = skill;
    selfTrans = engine::Ref<engine::Transform>(transform());
    spawnTime = GameTime();
    if (auto* from = caster.get()) {
        transform().SetPosition(from->position() + engine::Vector3(0, deltaY, 0));
        transform().SetRotation(from->rotation());
    }
    m_launched = true;
}

void FollowTargetBullet::Init(engine::Ref<engine::Transform> caster, engine::Ref<engine::Transform> target, float vel,
                              CallbackFunc callBackFunc, SubActionList actionData, int32_t skillId, float lifeTime,
                              float deltaY) {
    targetTrans = target;
    toTargetPos = false;
    Launch(caster, vel, std::move(callBackFunc), std::move(actionData), skillId, lifeTime, deltaY);
}

void FollowTargetBullet::Init(engine::Ref<engine::Transform> caster, engine::Vector3 targetPos, float vel,
                              CallbackFunc callBackFunc, SubActionList actionData, int32_t skillId, float lifeTime,
                              float deltaY) {
    // A recycled bullet may still hold its former target, which OnUpdate would prefer to the
    // point.
    targetTrans.reset();
    targetPosition = targetPos;
    toTargetPos = true;
    Launch(caster, vel, std::move(callBackFunc), std::move(actionData), skillId, lifeTime, deltaY);
}

void FollowTargetBullet::Return() {
    m_launched = false;
    callBackFunc = nullptr;
    hitAction.clear();
    AssetPool::Instance().Despawn(&sceneObject());
}

void FollowTargetBullet::OnUpdate() {
    if (!m_launched) return;
    // Tested before any movement, so a lifetime of 0 ends the flight on the first update.
    if (lifeTime <= GameTime() - spawnTime) {
        Return();
        return;
    }
    moveDis = speed * engine::Engine::Current().time().deltaTime();
    auto& own = transform();
    engine::Transform* target = targetTrans.get();
    // A handle can still resolve while its object is being destroyed; such a target counts as
    // lost.
    if (target && target->sceneObject().IsDestroying()) target = nullptr;
    if (!toTargetPos && !target) {
        own.Translate(own.forward() * moveDis);
        return;
    }
    targetPoint = target ? target->position() + engine::Vector3(0, 1, 0) : targetPosition;
    // A target within one step counts as reached, so the bullet cannot overshoot and circle it. At
    // speed 10 and a 0.02 s frame the step is 0.2, and a target 0.15 away is hit.
    if (glm::distance(targetPoint, own.position()) > moveDis) {
        own.LookAt(targetPoint);
        own.Translate(own.forward() * moveDis);
        return;
    }
    // Arrived. The callback may destroy anything, this bullet included, so everything it needs is taken first.
    engine::Transform* caster = casterTrans.get();
    if (caster && !caster->sceneObject().IsDestroying() && callBackFunc) {
        auto callback = callBackFunc;
        const std::any args[] = {hitAction,
                                 engine::Ref<engine::SceneObject>(target ? &target->sceneObject() : &sceneObject()),
                                 engine::Ref<engine::SceneObject>(caster->sceneObject()), skillId};
        engine::Ref<FollowTargetBullet> self(this);
        m_launched = false;
        callback(args);
        // The handle is tested before any member is touched, because the callback may have
        // destroyed this bullet.
        if (!self || IsDestroying()) return;
    }
    Return();
}

}  // namespace kv
