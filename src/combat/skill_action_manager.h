#pragma once

#include "combat/skill_info.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "framework/core/message.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace kv::engine {
class SceneObject;
}

namespace kv {

class EntityManager;
class MonoEntity;

/// Carries out the timed actions of a caster's skill as their animation events fire: effects, sounds, camera
/// shakes, time freezes, after-images, bullets and the calls into the game scripts that own the combat rules. Each
/// skill part owns one, and the effect filter reads its chosen variant. Damage checks ask the scripts for targets and
/// queue their sub-actions as delayed calls; bullets run their hit sub-actions when they arrive.
///
/// Anything a cast touches (caster, target, effect, camera) may be gone by the next step: what is left of the
/// step is skipped. Main thread only.
class SkillActionManager {
public:
    /// Carries out one action of the skill being cast; nothing without a live caster.
    void doAction(int32_t skillid, const std::shared_ptr<SkillActionData>& _actionData, MonoEntity* triggerObj);

    /// One sub-action: (caster object, target object or none, SubActionData, distance). The callback of queued
    /// sub-actions, and what a bullet's hit runs at once.
    void doSubAction(std::span<const std::any> args);
    /// The hit callback of bullets: (hit list, target object, caster object, skill id).
    void BulletHitTarget(std::span<const std::any> args);

    /// The text "x,y,z" as a vector; missing or unreadable components count as 0.
    static engine::Vector3 ParseVector3(const std::optional<std::string>& text);

private:
    void actionCheckDamage(int32_t skillid, const SkillActionData& data, MonoEntity& caster);
    void actionPlaySound(int32_t skillid, const SkillActionData& data, MonoEntity& caster);
    void actionPlayEffect(const SkillActionData& data, MonoEntity& caster);
    void actionShakeCamera(const SkillActionData& data, MonoEntity& caster);
    void actionFramesForzen(const SkillActionData& data, MonoEntity& caster);
    void actionPlaySkill(const SkillActionData& data, MonoEntity& caster);
    void CreateGhost(const std::shared_ptr<SkillActionData>& data, MonoEntity& caster);
    void createFollowTargetBullet(int32_t skillid, const SkillActionData& data, MonoEntity& caster);
    void CreateTimeLine(const SkillActionData& data, MonoEntity& caster);
    void PlayExplodeEffect(int32_t skillid, const SkillActionData& data, MonoEntity& caster);
    void PlayRandomEffecet(int32_t skillid, const SkillActionData& data, MonoEntity& caster);

    /// Loads a bullet and launches it once it arrives, unless its hit list is empty or the caster is gone.
    void LaunchBullet(int32_t skillid, const SkillActionData& data, MonoEntity& caster,
                      engine::Ref<engine::SceneObject> target, bool toFixedPoint);
    void SubActionEffect(const SubActionData& sub, engine::SceneObject& caster, engine::SceneObject* target,
                         int32_t distance);
    void SendShake(int32_t preset);
    bool IsMainPlayer(const MonoEntity& entity);
    EntityManager* entityManager();

    engine::Ref<EntityManager> m_entityManager;
    Message m_shake{std::string("CAMERA_SHAKE_BY_SKILLEVENT")};
    Message m_ghost{std::string("ENTITY_CREATE_GHOST")};
};

}  // namespace kv
