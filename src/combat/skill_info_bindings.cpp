#include "combat/combat_bindings.h"
#include "combat/skill_info.h"
#include "script/state.h"

namespace kv {
namespace {

/// SkillInfo.New takes exactly one argument, a script table.
std::shared_ptr<SkillInfo> NewFromScript(const script::VarArgs& args) {
    const script::LuaTable* table = args.values.size() == 1 ? args.values[0].Get<script::LuaTable>() : nullptr;
    if (!table) throw script::ArgumentError("invalid arguments to ctor method: SkillInfo.New");
    return SkillInfo::New(*table);
}

}  // namespace

void BindSkillInfo(script::State& state) {
    auto global = state.Global();
    global.Class<SubActionData>("SubActionData")
        .Doc("One event of a skill's damage check: its type, delay and data.")
        .Field("m_type", &SubActionData::m_type)
        .Field("m_fDelay", &SubActionData::m_fDelay)
        .Field("m_strData", &SubActionData::m_strData)
        .Field("m_strData1", &SubActionData::m_strData1);
    global.Class<SkillActionData>("SkillActionData")
        .Doc("One timed action of a skill: its type, trigger time, duration and data.")
        .Field("m_type", &SkillActionData::m_type)
        .Field("m_fTriggerTime", &SkillActionData::m_fTriggerTime)
        .Field("m_fDuration", &SkillActionData::m_fDuration)
        .Field("m_strData", &SkillActionData::m_strData)
        .Field("m_strData1", &SkillActionData::m_strData1)
        .Field("m_strData2", &SkillActionData::m_strData2)
        .Field("m_strData3", &SkillActionData::m_strData3)
        .Field("_events", &SkillActionData::_events);
    global.Class<SkillInfo>("SkillInfo")
        .Doc("A skill record made from a table (docs/scripting.md), kept in a cache by id until the next scene load.")
        .StaticMethod("New", NewFromScript)
        .StaticMethod("GetSkillInfoCache", &SkillInfo::GetSkillInfoCache)
        .Field("_id", &SkillInfo::_id)
        .Field("_iSkillCommandIndex", &SkillInfo::_iSkillCommandIndex)
        .Field("_iSkillCommandSeperateIndex", &SkillInfo::_iSkillCommandSeperateIndex)
        .Field("_iNextSkillID", &SkillInfo::_iNextSkillID)
        .Field("_strSkillname", &SkillInfo::_strSkillname)
        .Field("_strAnimationName", &SkillInfo::_strAnimationName)
        .Field("_actionSkillData", &SkillInfo::_actionSkillData);
}

}  // namespace kv
