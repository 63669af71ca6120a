#pragma once

#include "combat/skill_action_manager.h"
#include "combat/skill_info.h"
#include "entities/part.h"

#include <cstdint>
#include <map>
#include <memory>

namespace kv {

/// Holds an entity's skills and runs a cast: it stops the entity, plays the skill's clip through the animation
/// part, tells the scripts when the cast begins and ends, and hands each action to its action player when the clip
/// reaches that action's event. The action player reads back the skill being cast and the chosen variant.
class SkillPart final : public Part {
public:
    using SkillMap = std::map<int32_t, std::shared_ptr<SkillInfo>>;

    SkillPart(SkillMap skills, MonoEntity& entity);

    /// A body of the wrong kind, or a field that is no whole number, raises kv::Error and changes nothing.
    void OnMessage(const Message& message) override;
    /// The skill id that the first PlaySkill action of the skill names; 0 when there is none or it is no integer.
    int32_t GetNextAutoPlaySkillId(int32_t skillid) const override;
    int32_t CastingSkillId() const override { return lastSkillInfo ? lastSkillInfo->_id : 0; }

    const SkillMap& skills() const { return mySkills; }

    SkillMap mySkills;
    std::shared_ptr<SkillInfo> lastSkillInfo;  // the skill being cast
    int32_t m_iXinfaId = 0;                    // the variant chosen with the last cast command

private:
    void actionSkill(const SkillInfo& info);
    void Cast(const Message& message, bool skipSameCommand);
    void StopCasting();
    void ContinueCheck();
    void AddSkill(const Message& message);
    void SkillEvent(const Message& message);

    SkillActionManager skillAction;
    Message m_stopMoving{std::string("MOVE_PART_STOP_MOVING")};
    Message m_playSkill{std::string("PLAY_SKILL_ANIMATION")};
};

}  // namespace kv
