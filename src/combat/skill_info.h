#pragma once

#include "script/lua_handles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

/// The kinds of skill actions and of the sub-actions a damage check or a bullet hit queues.
enum class SkillActionType : int32_t {
    CheckDamage = 0,
    PlaySound = 1,
    PlayEffect = 2,
    CameraShake = 3,
    CameraFocus = 4,
    FramesForzen = 5,
    PlaySkill = 6,
    CreateGhost = 7,
    CreateFollowTargetBullet = 8,
    CreateTimeLine = 9,
    CreateExplodeEffect = 10,
    PlayRandomEffect = 11,
};

/// One delayed sub-action of a damage check or a bullet hit.
struct SubActionData {
    SkillActionType m_type = SkillActionType::CheckDamage;
    float m_fDelay = 0;  // seconds of unscaled time
    std::string m_strData;
    std::string m_strData1;
};

using SubActionList = std::vector<std::shared_ptr<SubActionData>>;

/// One timed action of a skill; what its texts mean depends on its type.
struct SkillActionData {
    SkillActionType m_type = SkillActionType::CheckDamage;
    float m_fTriggerTime = 0;  // seconds after the start of the skill's clip
    int32_t m_fDuration = 0;   // milliseconds for most types
    std::optional<std::string> m_strData;
    std::optional<std::string> m_strData1;
    std::string m_strData2;
    std::string m_strData3;
    /// The sub-actions of a damage check, parsed from m_strData when the skill is built; null for other types.
    std::optional<SubActionList> _events;
};

using SkillActionList = std::vector<std::shared_ptr<SkillActionData>>;

/// Parses a JSON array of sub-actions (a damage check's or a bullet's hit list). Raises kv::Error for anything
/// else: text that is no JSON, no array, an element that is no object, or a member of the wrong kind.
SubActionList ParseSubActions(std::string_view json);

/// The presentation of one skill: its name, its clip and its timed actions, filled from a script table whose
/// "_actions" field holds the action list as JSON. Every record made from a table is also kept in a process-wide
/// cache by id, the first one of each id winning, until the next completed scene load empties it.
class SkillInfo {
public:
    using Cache = std::map<int32_t, std::shared_ptr<SkillInfo>>;

    /// A record with every field at its default.
    SkillInfo() = default;

    /// Builds a record from a script table and caches it under its id unless that id is cached already. A missing
    /// table gives a default record (cached under 0) after an error line; a malformed one raises kv::Error and
    /// caches nothing.
    static std::shared_ptr<SkillInfo> New(const script::LuaTable& skilldata);

    /// Fills the fields from a script table; on an error nothing is changed.
    void analysisLuatable(const script::LuaTable& skilldata);

    /// The cached record of an id, or null.
    static std::shared_ptr<SkillInfo> GetSkillInfoCache(int32_t id);
    /// The process-wide cache.
    static Cache& SkillInfoCacheDic();

    int32_t _id = 0;
    int32_t _iSkillCommandIndex = 0;
    int32_t _iSkillCommandSeperateIndex = 0;  // for the scripts only
    int32_t _iNextSkillID = 0;                // for the scripts only
    std::optional<std::string> _strSkillname;
    std::optional<std::string> _strAnimationName;
    /// In data order; an action's index here is the one its animation event carries back.
    std::optional<SkillActionList> _actionSkillData;
};

}  // namespace kv
