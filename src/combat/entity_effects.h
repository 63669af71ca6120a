#pragma once

#include "engine/core/math.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <string>

namespace kv {

class MonoEntity;

/// Where and for how long an effect loaded for an entity is shown.
struct EntityEffectPlacement {
    float delayTime = 0;           // seconds of game time before the load
    engine::Vector3 deltaPos{0};   // in the entity's frame
    engine::Vector3 scaleSize{1};  // local scale
    float rotateY = 0;             // local Y angle, degrees
    bool bindObj = false;          // a child of the entity
    float destroyTime = 5;         // seconds until the pool takes it back
};

/// Loads a pooled effect and places it at an entity: after the delay it is spawned through the asset manager, put
/// at the entity's point, scaled and turned, made the entity's child when bound, and handed back to the pool after
/// its time. Only while the entity's object is active. An effect that arrives after its entity is gone goes
/// straight back to the pool.
void LoadEntityEffect(MonoEntity& entity, const std::string& bundle, const std::string& assetName,
                      EntityEffectPlacement placement);

/// The routine of a skill's effect on its caster: the same load and placement, with the caster's layer given to
/// the effect and its children, and the placed effect reported to the scripts with the skill's id
/// ("EntityMgr.EntitySkillEffectPlaying"). Started by the caller on the caster.
engine::Routine LoadSkillEffectPrefab(MonoEntity& entity, std::string bundle, std::string assetName,
                                      EntityEffectPlacement placement, int32_t skillId);

}  // namespace kv
