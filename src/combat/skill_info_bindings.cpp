/*
 * Registers skill records, their actions and their sub-actions with the script state, so that
 * scripts can build records from tables, look them up by id and work with the fields the C++ side
 * uses. Creation goes through a checking wrapper that ends in SkillInfo::New, and lookup goes
 * straight to the cache function.
 */
#include "combat/combat_bindings.h"
#include "combat/skill_info.h"
#include "script/state.h"

namespace kv {
namespace {

/// SkillInfo.New takes exactly one argument, a script table.
std::shared_ptr<SkillInfo> NewFromScript(const script::VarArgs& args) {
    // The count is tested before the first element is touched. A wrong count and an argument of
    // another type both end as null and so raise the same error, before any record is made or
    // cached.
    const script::LuaTable* table = args.values.size() == 1 ? args.values[0].Get<script::LuaTable>() : nullptr;
    if (!table) throw script::ArgumentError("invalid arguments to ctor method: SkillInfo.New");
    return SkillInfo::New(*table);
}

}  // namespace

// Each Doc text follows the entry it describes, so an entry and its text have to be added, moved
// or removed as a pair.
void BindSkillInfo(script::State& state) {
    auto global = state.Global();
    global.Class<SubActionData>("SubActionData")
        .Doc("One event of a skill's damage check: its type, delay and data.")
        .Field("m_type", &SubActionData::m_type)
        .Doc("The event's kind.")
        .Field("m_fDelay", &SubActionData::m_fDelay)
        .Doc("Seconds after the check it comes.")
        .Field("m_strData", &SubActionData::m_strData)
        .Doc("Its first data text.")
        .Field("m_strData1", &SubActionData::m_strData1)
        .Doc("Its second data text.");
    // _events is filled once, when ActionFrom builds the action. Changing m_strData afterwards
    // does not parse it again, so the two can then differ.
    global.Class<SkillActionData>("SkillActionData")
        .Doc("One timed action of a skill: its type, trigger time, duration and data.")
        .Field("m_type", &SkillActionData::m_type)
        .Doc("The action's kind; 0 is a damage check.")
        .Field("m_fTriggerTime", &SkillActionData::m_fTriggerTime)
        .Doc("Seconds after the cast it starts.")
        .Field("m_fDuration", &SkillActionData::m_fDuration)
        .Doc("Seconds it lasts.")
        .Field("m_strData", &SkillActionData::m_strData)
        .Doc("Its first data text; a damage check's events as JSON.")
        .Field("m_strData1", &SkillActionData::m_strData1)
        .Doc("Its second data text.")
        .Field("m_strData2", &SkillActionData::m_strData2)
        .Doc("Its third data text.")
        .Field("m_strData3", &SkillActionData::m_strData3)
        .Doc("Its fourth data text.")
        .Field("_events", &SkillActionData::_events)
        .Doc("A damage check's events, read from m_strData.");
    // New and GetSkillInfoCache can give different objects for one id: when a record of that id is
    // cached already, New returns its own fresh record and the lookup the earlier one.
    global.Class<SkillInfo>("SkillInfo")
        .Doc("A skill record made from a table (docs/scripting.md), kept in a cache by id until the next scene load.")
        .StaticMethod("New", NewFromScript)
        .Doc(
            "A skill record from a table with _id, _command_index, _separate_index, _next_id, _name, _ani_name and "
            "_actions (JSON); raises for a field that does not fit, keeping nothing.")
        .StaticMethod("GetSkillInfoCache", &SkillInfo::GetSkillInfoCache)
        .Doc(
            "The first record made of an id, kept until a scene load that the scripts started completes; nil when "
            "none.")
        .Field("_id", &SkillInfo::_id)
        .Doc("The skill's id.")
        .Field("_iSkillCommandIndex", &SkillInfo::_iSkillCommandIndex)
        .Doc("Its command index.")
        .Field("_iSkillCommandSeperateIndex", &SkillInfo::_iSkillCommandSeperateIndex)
        .Doc("Its separate command index.")
        .Field("_iNextSkillID", &SkillInfo::_iNextSkillID)
        .Doc("The skill that follows it, or 0.")
        .Field("_strSkillname", &SkillInfo::_strSkillname)
        .Doc("Its name.")
        .Field("_strAnimationName", &SkillInfo::_strAnimationName)
        .Doc("The clip its caster plays.")
        .Field("_actionSkillData", &SkillInfo::_actionSkillData)
        .Doc("Its timed actions.");
}

}  // namespace kv
