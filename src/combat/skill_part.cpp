/*
 * Runs an entity's casts in answer to messages. A cast command finds the skill, remembers it in
 * lastSkillInfo, stops the movement, starts the clip and tells the scripts. Events sent while the
 * clip plays come back through OnMessage, and SkillEvent passes their action on only while that
 * same skill is being cast. ContinueCheck ends a cast and reports it to the scripts; StopCasting
 * ends it without that report and puts the entity back to its idle or death clip.
 */
#include "combat/skill_part.h"

#include "base/error.h"
#include "base/text.h"
#include "entities/entity_message_name.h"
#include "entities/mono_entity.h"
#include "framework/core/util_log.h"

#include <utility>

namespace kv {
namespace {

/// The fields of a cast or event body, as whole numbers: "ID" or "ID|SECOND".
std::vector<int32_t> IntegerFields(const Message& message) {
    // Number bodies are turned into text first so that one parser serves all kinds: the number
    // 1001 and the text "1001" both give the single field 1001.
    const MessageBody& body = message.Body();
    std::string text;
    if (auto* string = body.Get<std::string>())
        text = *string;
    else if (auto* number = body.Get<double>())
        text = text::NumberText(*number);
    else if (auto* integer = body.Get<int64_t>())
        text = std::to_string(*integer);
    else
        throw Error("{}: the body must be a text of whole numbers, not {}", message.NameText(),
                    MessageBody::KindName(body.kind()));
    // One bad field rejects the whole body: "1001|x" raises instead of giving 1001 alone, so
    // callers that parse first have changed nothing yet.
    std::vector<int32_t> fields;
    for (const auto& field : text::Split(text, '|')) {
        auto value = text::ParseInt(field);
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            throw Error("{}: \"{}\" is not a whole number", message.NameText(), field);
        fields.push_back(static_cast<int32_t>(*value));
    }
    return fields;
}

}  // namespace

// The handlers use m_MyEntity without a null check, so the entity has to be set before the first
// message.
SkillPart::SkillPart(SkillMap skills, MonoEntity& entity) : mySkills(std::move(skills)) { SetEntity(entity); }

void SkillPart::actionSkill(const SkillInfo& info) {
    MonoEntity& entity = *m_MyEntity;
    // Copied before any message goes out, so the script call at the end does not depend on info
    // after other parts have run.
    const int32_t id = info._id;
    entity.SendMessageToPart(PartName::Move, m_stopMoving);
    m_playSkill.SetBody(info._strAnimationName.value_or(""));
    entity.SendMessageToPart(PartName::Animate, m_playSkill);
    // Read after both messages, because handling them can lead to this part's removal; the scripts
    // then hear of no begin.
    if (!removed) entity.callLuaSkillBegin(id);
}

void SkillPart::Cast(const Message& message, bool skipSameCommand) {
    const auto fields = IntegerFields(message);
    const int32_t id = fields.front();
    const int32_t xinfa = fields.size() > 1 ? fields[1] : 0;
    // Cleared before the lookup and set again only when the cast goes ahead: "1001|3" selects
    // variant 3, plain "1001" selects 0, and an unknown skill leaves 0.
    m_iXinfaId = 0;
    auto found = mySkills.find(id);
    if (found == mySkills.end()) {
        Util::LogError("可能SKILL ENVET 表没有配置 ！NO THIS SKILL  : " + std::to_string(id));
        return;
    }
    // Compares command indexes, not ids: while a skill of command 2 is being cast, another skill
    // of command 2 is dropped too.
    if (skipSameCommand && lastSkillInfo && found->second->_iSkillCommandIndex == lastSkillInfo->_iSkillCommandIndex)
        return;
    // Set before actionSkill runs, so that anything asking for the casting skill during its
    // messages already sees the new one.
    lastSkillInfo = found->second;
    m_iXinfaId = xinfa;
    actionSkill(*lastSkillInfo);
}

void SkillPart::StopCasting() {
    // Cleared before the animation message, so events still to come from the stopped clip no
    // longer match a cast and are dropped by SkillEvent.
    lastSkillInfo.reset();
    MonoEntity& entity = *m_MyEntity;
    entity.SendMessageToPart(PartName::Animate,
                             Message(std::string("ANIMATE_STOP_CURRENT_ANIMATION"),
                                     entity.IsDead() ? entity.DeathAnimationName : entity.IdleAnimationName));
}

void SkillPart::ContinueCheck() {
    // The id is saved and the cast cleared before the scripts are called; clearing afterwards
    // would wipe out a new cast started from within callLuaSkillOver.
    const int32_t id = lastSkillInfo ? lastSkillInfo->_id : 0;
    lastSkillInfo.reset();
    if (id > 0) m_MyEntity->callLuaSkillOver(id);
}

void SkillPart::AddSkill(const Message& message) {
    auto* record = message.Body().Get<script::NativeObject>();
    auto skill = record ? record->As<SkillInfo>() : nullptr;
    if (!skill)
        throw Error("ENTITY_ADD_SKILL: the body must be a SkillInfo, not {}",
                    MessageBody::KindName(message.Body().kind()));
    // Replaces a skill of the same id. A cast in progress keeps its old record through
    // lastSkillInfo, but SkillEvent takes the actions from the new one.
    mySkills[skill->_id] = skill;
    if (!skill->_actionSkillData) return;
    m_MyEntity->SendMessageToPart(PartName::Animate, Message(std::string("ADD_ANIMATE_CALLBACK_BY_ACTION"), *record,
                                                             skill->_strAnimationName.value_or("")));
}

void SkillPart::SkillEvent(const Message& message) {
    const std::string* text = message.Body().Get<std::string>();
    // Other bodies and texts of fewer than two fields are ignored here, before IntegerFields could
    // raise for them. "1001|2" means action 2, counted from 0, of skill 1001.
    if (!text || text::Split(*text, '|').size() < 2) return;
    const auto fields = IntegerFields(message);
    const int32_t skillId = fields[0], actionIndex = fields[1];
    if (!lastSkillInfo || lastSkillInfo->_id != skillId) return;
    auto found = mySkills.find(skillId);
    if (found == mySkills.end() || !found->second->_actionSkillData) return;
    const SkillActionList& actions = *found->second->_actionSkillData;
    // An event of an older record of the skill, with more actions than the one held now, is dropped.
    if (actionIndex < 0 || static_cast<size_t>(actionIndex) >= actions.size()) return;
    skillAction.doAction(skillId, actions[actionIndex], m_MyEntity);
}

// ENTITY_CAST_SKILL starts the skill even when its command is already being cast;
// MAIN_PLAYER_CASTING_SKILL does not. Names not listed are ignored.
void SkillPart::OnMessage(const Message& message) {
    const std::string_view name = message.NameText();
    if (name == "ENTITY_CAST_SKILL")
        Cast(message, false);
    else if (name == "STOP_CASTING_SKILL")
        StopCasting();
    else if (name == "MAIN_PLAYER_CASTING_SKILL")
        Cast(message, true);
    else if (name == "CHECK_CONTINUE_SKILL")
        ContinueCheck();
    else if (name == "ENTITY_ADD_SKILL")
        AddSkill(message);
    else if (name == "ENTITY_SKILL_EVENT")
        SkillEvent(message);
}

int32_t SkillPart::GetNextAutoPlaySkillId(int32_t skillid) const {
    auto found = mySkills.find(skillid);
    if (found == mySkills.end() || !found->second->_actionSkillData) return 0;
    for (const auto& action : *found->second->_actionSkillData) {
        if (!action || action->m_type != SkillActionType::PlaySkill) continue;
        auto next = text::ParseInt(action->m_strData.value_or(""));
        // The first PlaySkill action settles the answer even if its text is unusable: with "x"
        // followed by "1002" the result is 0, not 1002.
        return next && *next >= INT32_MIN && *next <= INT32_MAX ? static_cast<int32_t>(*next) : 0;
    }
    return 0;
}

}  // namespace kv
