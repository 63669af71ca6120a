/*
 * Follows a skill through an entity's skill part: messages sent from Lua add the part and the
 * skill, a cast plays the clip, and the clip's events hand over the actions. SkillWorld collects
 * the results in two Lua lists, notices for begin and over and actions for the sounds, which the
 * tests read back as joined text. Tests that need time to pass call Frames between a cast and
 * their checks.
 */
#include "combat/skill_part.h"
#include "combat/combat_bindings.h"
#include "entities/clip_fixture.h"
#include "entities/entity_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using script::Value;
using testing::EntityWorld;

/// A world with the skill layer, whose entities "2_1" (a monster) and "1_1" (the main player) have clips, an
/// animation part, a skill part and the skill 1001: a slash of three actions, the last naming skill 2005. The
/// actions are sounds, which the action player hands to the scripts: "SKILL:SOUND by ENTITY" is written down.
struct SkillWorld : EntityWorld {
    SkillWorld() : EntityWorld(RegisterCombat) {
        // Three of the four actions are sounds. The one of type 6 at 0.4 writes nothing to actions
        // and shows up through GetEntityNextAutoPlaySkillId instead. The function skill stays
        // global, so tests can make further records with it.
        Lua(R"lua(
            notices = {}
            actions = {}
            AudioManager = {
                PlaySkillFightSound = function(a, b, at, id, skill) actions[#actions + 1] = skill .. ":" .. a .. " by " .. id end,
            }
            BattleMgr = {
                SkillBeginCallBack = function(a, b, id) notices[#notices + 1] = "begin " .. a .. " " .. b .. " " .. id end,
                SkillOverCallBack = function(a, b, id) notices[#notices + 1] = "over " .. a .. " " .. b .. " " .. id end,
            }
            function skill(id, command, actions)
                return SkillInfo.New({_id = id, _command_index = command, _ani_name = "Slash", _actions = actions})
            end
            slash = skill(1001, 1, [[ [{"m_type": 1, "m_fTriggerTime": 0.1, "m_strData": "swing|air"},
                                       {"m_type": 1, "m_fTriggerTime": 0.3, "m_strData": "clash|steel"},
                                       {"m_type": 6, "m_fTriggerTime": 0.4, "m_strData": "2005"},
                                       {"m_type": 1, "m_fTriggerTime": 0.45, "m_strData": "end|air"}] ]])
        )lua");
        // Each entry is a creation message and an entity key, split at the space. The clips go on
        // the scene object before the animation and skill parts are added, and both entities get
        // the same slash record.
        for (const char* verb : {"CREATE_MONSTER 2_1", "CREATE_MAIN_PLAYER 1_1"}) {
            const std::string text(verb);
            const std::string key = text.substr(text.find(' ') + 1);
            Lua("spawn('" + text.substr(0, text.find(' ')) + "', '" + key + "', 6)");
            testing::AddFighterClips(manager->Find(key)->sceneObject());
            Lua("send('ENTITY_ADD_ANIMATE_PART', nil, '" + key + "') send('ENTITY_ADD_SKILL_PART', nil, '" + key +
                "') send('ENTITY_ADD_SKILL', slash, '" + key + "')");
        }
    }
    // Neither the entity nor the part is checked for null, so the key must name an entity that has
    // its skill part.
    SkillPart& Skills(const char* key) {
        return *static_cast<SkillPart*>(manager->Find(key)->GetPart(static_cast<int32_t>(PartName::Skill)));
    }
    std::string Notices() { return Eval("table.concat(notices, ',')").ToText(); }
    std::string Actions() { return Eval("table.concat(actions, ',')").ToText(); }
};

TEST(SkillPart, ACastPlaysTheClipHandsOverEachActionAtItsTimeAndEndsWithTheClip) {
    SkillWorld world;
    // The monster is sent walking first, so that the IsMoving check below has something to show.
    world.Lua("send('ENTITY_MOVE_TO', V(9, 0, 9), '2_1')");
    world.Lua("send('ENTITY_CAST_SKILL', '1001|3', '2_1')");
    EXPECT_EQ(world.Notices(), "begin 2 1 1001");
    EXPECT_FALSE(world.manager->Find("2_1")->IsMoving()) << "a cast stops the caster";
    EXPECT_EQ(world.Skills("2_1").m_iXinfaId, 3);
    EXPECT_TRUE(world.manager->Find("2_1")->sceneObject().GetComponent<engine::ClipPlayer>()->IsPlaying("Slash"));
    world.Frames(4);  // 0.13 s
    EXPECT_EQ(world.Actions(), "1001:swing by 2_1");
    // The 24 frames come to about 0.8 s, past the last action at 0.45 and the end of the clip.
    world.Frames(20);
    EXPECT_EQ(world.Actions(), "1001:swing by 2_1,1001:clash by 2_1,1001:end by 2_1");
    EXPECT_EQ(world.Notices(), "begin 2 1 1001,over 2 1 1001");
    EXPECT_FALSE(world.Skills("2_1").lastSkillInfo);
    // The type 6 action named 2005 as the follower of 1001; for skill 9, which the entity was not
    // given, the answer is 0.
    EXPECT_EQ(world.manager->GetEntityNextAutoPlaySkillId("2_1", 1001), 2005);
    EXPECT_EQ(world.manager->GetEntityNextAutoPlaySkillId("2_1", 9), 0);

    world.Lua("send('ENTITY_CAST_SKILL', '1001', '2_1')");
    EXPECT_EQ(world.Skills("2_1").m_iXinfaId, 0) << "no second field, no variant";
}

TEST(SkillPart, AOneShotClipThatCutsTheSkillShortEndsItAndItsLaterActionsNeverFire) {
    SkillWorld world;
    world.Lua("send('ENTITY_CAST_SKILL', '1001', '2_1')");
    world.Frames(4);
    // Four frames are past the action at 0.1 and short of the one at 0.3. Attack then takes over
    // from Slash; the scripts still get their "over", and 30 more frames, about a second, bring no
    // further action.
    world.Lua("send('PLAY_ANIMATION', 'Attack', '2_1')");
    world.Frames(30);
    EXPECT_EQ(world.Actions(), "1001:swing by 2_1");
    EXPECT_EQ(world.Notices(), "begin 2 1 1001,over 2 1 1001");
}

TEST(SkillPart, TheMainPlayerIgnoresACastOfTheSameCommandWhileOneIsCurrent) {
    SkillWorld world;
    // 1002 shares command 1 with the slash and is ignored while that is current; 1003 has command
    // 2 and gets through.
    world.Lua(R"lua(
        send("ENTITY_ADD_SKILL", skill(1002, 1, nil), "1_1")
        send("ENTITY_ADD_SKILL", skill(1003, 2, nil), "1_1")
        send("MAIN_PLAYER_CASTING_SKILL", "1001|4")
        send("MAIN_PLAYER_CASTING_SKILL", "1002|5")
    )lua");
    EXPECT_EQ(world.Skills("1_1").lastSkillInfo->_id, 1001);
    EXPECT_EQ(world.Skills("1_1").m_iXinfaId, 0) << "the ignored command still resets the variant";
    // A different command replaces the current skill at once, and no "over" is sent for 1001.
    world.Lua("send('MAIN_PLAYER_CASTING_SKILL', '1003|6')");
    EXPECT_EQ(world.Skills("1_1").lastSkillInfo->_id, 1003);
    world.Lua("send('STOP_CASTING_SKILL', nil, '1_1')");
    EXPECT_FALSE(world.Skills("1_1").lastSkillInfo);
    EXPECT_EQ(world.Notices(), "begin 1 1 1001,begin 1 1 1003") << "stopping tells the scripts nothing";
}

TEST(SkillPart, UnknownSkillsAreLoggedAndBadBodiesAreTheCallersError) {
    SkillWorld world;
    testing::LogCapture logs;
    world.Lua("send('ENTITY_CAST_SKILL', '1001|2', '2_1') send('ENTITY_CAST_SKILL', '9', '2_1')");
    EXPECT_TRUE(logs.Contains("可能SKILL ENVET 表没有配置 ！NO THIS SKILL  : 9"));
    EXPECT_EQ(world.Skills("2_1").lastSkillInfo->_id, 1001) << "the cast in progress stays";
    EXPECT_EQ(world.Skills("2_1").m_iXinfaId, 0);
    // In turn: an id that is no number, a variant that is no number, a number where a record
    // belongs, and no body. The error comes back out of the Lua call that sent the message.
    for (const char* bad : {"send('ENTITY_CAST_SKILL', 'slash', '2_1')", "send('ENTITY_CAST_SKILL', '1001|x', '2_1')",
                            "send('ENTITY_ADD_SKILL', 1001, '2_1')", "send('ENTITY_CAST_SKILL', nil, '2_1')"})
        EXPECT_THROW(world.Lua(bad), std::exception) << bad;
    world.Lua("send('ENTITY_ADD_SKILL_PART', nil, '2_1')");
    EXPECT_TRUE(logs.Contains("Skill part already had !"));
    EXPECT_EQ(world.Skills("2_1").skills().size(), 1u) << "the first part and its skills stay";

    // A record of the skill with fewer actions replaces the one whose events the clip still carries.
    world.Lua("actions = {}");
    // The part uses the record it is sent, although the cache keeps the first one of an id. The
    // clip's events were made for four actions, so index 0 finds "new" and 1 to 3 find nothing.
    world.Lua(
        "send('ENTITY_ADD_SKILL', skill(1001, 1, [[ [{\"m_type\": 1, \"m_fTriggerTime\": 0.1, \"m_strData\": "
        "\"new|air\"}] ]]), '2_1')");
    world.Lua("send('ENTITY_CAST_SKILL', '1001', '2_1')");
    world.Frames(20);
    EXPECT_EQ(world.Actions(), "1001:new by 2_1") << "stale indices are dropped";
}

}  // namespace
}  // namespace kv
