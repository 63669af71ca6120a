/*
 * Fills the slots of three shared singletons with lambdas, through which entity code reaches the
 * skill, ghost and effect classes of this layer. Nothing is built while RegisterCombatParts runs:
 * each lambda does its work when the entity side calls it, and captures nothing, so no lifetime
 * ties it to this function.
 */
#include "combat/combat_parts.h"

#include "combat/animate_action_script.h"
#include "combat/ghost_part.h"
#include "combat/render_effect.h"
#include "combat/skill_info.h"
#include "combat/skill_part.h"
#include "entities/mono_entity.h"
#include "entities/part_makers.h"
#include "entities/parts/animate_part.h"
#include "entities/parts/render_effet.h"

namespace kv {

void RegisterCombatParts() {
    auto& makers = PartMakers::Instance();
    makers.skill = [](MonoEntity& entity) { return std::make_unique<SkillPart>(SkillPart::SkillMap{}, entity); };
    makers.ghost = [](MonoEntity& entity) { return std::make_unique<GhostPart>(entity); };
    AnimationHooks::Instance().skillEvents = [](const MessageBody& body) -> std::optional<SkillClipEvents> {
        auto* record = body.Get<script::NativeObject>();
        // A body without a native object, or with one that is no SkillInfo, ends in nullopt.
        auto skill = record ? record->As<SkillInfo>() : nullptr;
        if (!skill) return std::nullopt;
        SkillClipEvents events{skill->_id, {}};
        // A null action still adds a time, 0, so that entry i of the list stays the time of action
        // i. Without action data the list is empty, but the id is still given.
        if (skill->_actionSkillData)
            for (const auto& action : *skill->_actionSkillData)
                events.triggerTimes.push_back(action ? action->m_fTriggerTime : 0);
        return events;
    };
    AnimationHooks::Instance().addSoundEvent = [](engine::SceneObject& clipObject, std::string_view clip,
                                                  std::string_view soundKey, float time) {
        auto* sounds = clipObject.GetComponent<AnimateActionScript>();
        // One component per clip object collects the sounds of repeated calls.
        if (!sounds) sounds = &clipObject.AddComponent<AnimateActionScript>();
        sounds->AddPlaySoundEvent(clip, soundKey, time);
    };
    RenderEffectMakers::Instance().make = [](eRenderEffectType type) -> std::unique_ptr<RenderEffet> {
        switch (type) {
            case eRenderEffectType::BeginHit: return std::make_unique<BeginHitEffect>();
            case eRenderEffectType::FadeIn: return std::make_unique<FadeInEffect>();
            case eRenderEffectType::FadeOut: return std::make_unique<FadeOutEffect>();
            default: return nullptr;
        }
    };
}

}  // namespace kv
