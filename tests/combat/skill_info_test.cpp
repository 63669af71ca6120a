/*
 * Checks how a skill record is built from a script table and how the cache keeps it. The tests run
 * Lua chunks in a script host with the combat bindings registered, then look at the outcome from
 * C++ through GetSkillInfoCache or as the values the chunk returned. The cache is reached through
 * static functions, not through the host, so a test that expects it empty, or an id free, relies
 * on earlier records being gone.
 */
#include "combat/skill_info.h"
#include "combat/combat_bindings.h"

#include "framework/core/script_host_fixture.h"
#include "script/state.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using script::ValueList;

class SkillRecords : public ::testing::Test {
protected:
    ValueList Run(std::string_view code) { return m_host.Lua(code); }
    /// The script error a chunk raises, or "" when it runs through.
    std::string ErrorOf(std::string_view code) {
        try {
            Run(code);
        } catch (const script::ScriptError& e) {
            return e.message();
        }
        return "";
    }

    testing::ScriptHost m_host{RegisterCombat};
};

TEST_F(SkillRecords, FillsEveryFieldFromAScriptTable) {
    // _actions is JSON text in a Lua long string, and the damage check's m_strData is a second
    // JSON array escaped inside it. The third action gives nothing but its type, which shows the
    // defaults. _command_index is a string here and still arrives as the number 2.
    Run(R"lua(
        SkillInfo.New({
            _id = 1001, _command_index = "2", _separate_index = 3, _next_id = 1002,
            _name = "横扫", _ani_name = "attack01", _unknown = "ignored",
            _actions = [[ [
                {"m_type": 0, "m_fTriggerTime": 0.25, "m_strData": "[{\"m_type\":3,\"m_fDelay\":0.1,\"m_strData\":\"4\"},{\"m_type\":9}]", "m_strData1": "query"},
                {"m_type": 2, "m_fDuration": 800, "m_strData": "effect/slash.ab|slash", "m_strData2": "1", "_events": []},
                {"m_type": 7}
            ] ]],
        })
    )lua");
    auto info = SkillInfo::GetSkillInfoCache(1001);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->_iSkillCommandIndex, 2);
    EXPECT_EQ(info->_iSkillCommandSeperateIndex, 3);
    EXPECT_EQ(info->_iNextSkillID, 1002);
    EXPECT_EQ(info->_strSkillname, "横扫");
    EXPECT_EQ(info->_strAnimationName, "attack01");
    ASSERT_TRUE(info->_actionSkillData);
    auto& actions = *info->_actionSkillData;
    ASSERT_EQ(actions.size(), 3u);

    EXPECT_EQ(actions[0]->m_type, SkillActionType::CheckDamage);
    EXPECT_FLOAT_EQ(actions[0]->m_fTriggerTime, 0.25f);
    EXPECT_EQ(actions[0]->m_strData1, "query");
    ASSERT_TRUE(actions[0]->_events);
    ASSERT_EQ(actions[0]->_events->size(), 2u);
    auto& shake = *actions[0]->_events->at(0);
    EXPECT_EQ(shake.m_type, SkillActionType::CameraShake);
    EXPECT_FLOAT_EQ(shake.m_fDelay, 0.1f);
    EXPECT_EQ(shake.m_strData, "4");
    // A sub-action without m_strData1 reads as an empty string, whereas in a top-level action the
    // same gap reads as nullopt.
    EXPECT_EQ(shake.m_strData1, "");
    EXPECT_EQ(static_cast<int>(actions[0]->_events->at(1)->m_type), 9) << "other kinds are kept and ignored later";

    EXPECT_EQ(actions[1]->m_fDuration, 800);
    EXPECT_EQ(actions[1]->m_strData, "effect/slash.ab|slash");
    EXPECT_EQ(actions[1]->m_strData2, "1");
    // The JSON gave this action an "_events" array of its own, which is not taken over.
    EXPECT_FALSE(actions[1]->_events) << "only damage checks keep a parsed list";

    EXPECT_EQ(actions[2]->m_type, SkillActionType::CreateGhost);
    EXPECT_EQ(actions[2]->m_strData, std::nullopt);
    EXPECT_EQ(actions[2]->m_strData1, std::nullopt);
    EXPECT_EQ(actions[2]->m_strData2, "");
    EXPECT_EQ(actions[2]->m_strData3, "");
}

TEST_F(SkillRecords, ScriptsReadAndWriteTheRecord) {
    // The table before is filled ahead of the changes, so it shows the old list. Lua counts from
    // 1: actions[1] is the damage check, whose "[]" gives an empty list, not nil. Setting _id to 6
    // does not move the record, which is still found under 5.
    auto results = Run(R"lua(
        local info = SkillInfo.New({_id = 5, _actions = '[{"m_type": 0, "m_strData": "[]"}, {"m_type": 3, "m_strData": "2"}]'})
        local actions = info._actionSkillData
        local before = {#actions, actions[1].m_type, #actions[1]._events, actions[2].m_strData, actions[2]._events}
        info._id = 6
        info._strSkillname = "新名"
        info._actionSkillData = nil
        local cached = SkillInfo.GetSkillInfoCache(5)
        return before[1], before[2], before[3], before[4], before[5], cached._id, cached._strSkillname,
               cached._actionSkillData, info._strAnimationName
    )lua");
    EXPECT_EQ(results, (ValueList{2, 0, 0, "2", nullptr, 6, "新名", nullptr, nullptr}))
        << "the cache holds the record the script was given";
}

TEST_F(SkillRecords, NoActionsLeavesTheListNull) {
    // A missing field and an empty string both mean no list, though "" is no valid JSON; "[]"
    // gives a list of length 0.
    auto results = Run(R"lua(
        return SkillInfo.New({_id = 1})._actionSkillData, SkillInfo.New({_id = 2, _actions = ""})._actionSkillData,
               #SkillInfo.New({_id = 3, _actions = "[]"})._actionSkillData
    )lua");
    EXPECT_EQ(results, (ValueList{nullptr, nullptr, 0}));
}

TEST_F(SkillRecords, RefusesMalformedTablesAndCachesNothing) {
    // The error column is a part of the expected message, whose indices count from 0. Numbers that
    // do not fit are refused, not cut: 4294967296 is 2^32, one past the largest unsigned 32-bit
    // value, and 1e39 is above the largest float, about 3.4e38. A bad sub-action refuses the whole
    // record.
    const struct {
        const char* fields;
        const char* error;
    } cases[] = {
        {"_command_index = 1001.5", "_command_index"},
        {"_next_id = 'twelve'", "_next_id"},
        {"_separate_index = 4294967296", "_separate_index"},
        {"_actions = '[{'", "no valid JSON"},
        {"_actions = '{}'", "no JSON array"},
        {"_actions = '[1]'", "action 0: a JSON object expected"},
        {"_actions = '[{\"m_type\": 2}, {\"m_fDuration\": 1.5}]'", "action 1, m_fDuration"},
        {"_actions = '[{\"m_type\": \"PlaySound\"}]'", "action 0, m_type"},
        {"_actions = '[{\"m_type\": 1, \"m_strData\": 5}]'", "action 0, m_strData"},
        {"_actions = '[{\"m_type\": 0}]'", "damage check needs"},
        {"_actions = '[{\"m_type\": 7, \"m_fTriggerTime\": 1e39}]'", "action 0, m_fTriggerTime: a number a float"},
        {R"(_actions = [[ [{"m_type": 0, "m_strData": "[{\"m_fDelay\": \"soon\"}]"}] ]])", "sub-action 0, m_fDelay"},
        {"_actions = '[{\"m_type\": 0, \"m_strData\": \"{}\"}]'", "sub-action list is no JSON array"},
    };
    for (auto [fields, error] : cases) {
        const std::string code = std::string("SkillInfo.New({_id = 7, ") + fields + "})";
        EXPECT_NE(ErrorOf(code).find(error), std::string::npos) << fields << ": " << ErrorOf(code);
        // The _id is valid in each case, so this shows that a failure in another field leaves no
        // half-filled record under it.
        EXPECT_FALSE(SkillInfo::GetSkillInfoCache(7)) << fields;
    }
}

TEST_F(SkillRecords, TheConstructorTakesExactlyOneTable) {
    for (const char* call : {"SkillInfo.New()", "SkillInfo.New(nil)", "SkillInfo.New('x')", "SkillInfo.New({}, {})"})
        EXPECT_NE(ErrorOf(call).find("invalid arguments to ctor method: SkillInfo.New"), std::string::npos) << call;
    EXPECT_TRUE(SkillInfo::SkillInfoCacheDic().empty());
}

TEST_F(SkillRecords, TheCacheKeepsTheFirstRecordOfAnIdUntilEmptied) {
    // The second record of id 9 is complete and goes to its caller, but the cache goes on
    // answering with the first. A record without _id is filed under 0.
    auto results = Run(R"lua(
        local first = SkillInfo.New({_id = 9, _name = "first"})
        local second = SkillInfo.New({_id = 9, _name = "second"})
        local unnamed = SkillInfo.New({_name = "no id"})
        return second._strSkillname, SkillInfo.GetSkillInfoCache(9)._strSkillname,
               SkillInfo.GetSkillInfoCache(0)._strSkillname, SkillInfo.GetSkillInfoCache(10)
    )lua");
    EXPECT_EQ(results, (ValueList{"second", "first", "no id", nullptr}));

    SkillInfo::SkillInfoCacheDic().clear();  // what a completed scene load does
    EXPECT_EQ(Run("return SkillInfo.GetSkillInfoCache(9)"), (ValueList{nullptr}));
}

TEST_F(SkillRecords, AMissingTableGivesADefaultRecordCachedUnderZero) {
    testing::LogCapture log;
    // A default LuaTable stands for a missing table. SkillInfo.New refuses nil from a script, but
    // from C++ this gives a log line and an empty record, not an error. Id 0 has to be free
    // beforehand, as an earlier record there would stay.
    auto info = SkillInfo::New(script::LuaTable{});
    EXPECT_TRUE(log.Contains("_skilldata is null, pls check lua code!"));
    EXPECT_EQ(SkillInfo::GetSkillInfoCache(0), info);
    EXPECT_FALSE(info->_strSkillname);
    EXPECT_FALSE(info->_actionSkillData);
}

}  // namespace
}  // namespace kv
