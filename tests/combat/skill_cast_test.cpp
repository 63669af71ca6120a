// A skill cast from the scripts' messages through the action player to the script callbacks, the effects, the
// damage check and its sub-actions, the bullet and its hit, the camera shake and the time freeze.
#include "combat/follow_target_bullet.h"
#include "combat_world.h"
#include "entities/clip_fixture.h"

namespace kv::testing {
namespace {

using engine::Vector3;

// Each stub adds one line to calls, its arguments joined by spaces, so a damage check reads
// "damage 1 1 1001 cone". table.concat takes strings and numbers alone, hence effect.name and the
// formatted at.z. The stubs look up the global monster when they are called, so it can be spawned
// after this chunk has run.
constexpr const char* kBattleScripts = R"lua(
    calls = {}
    local function note(...) calls[#calls + 1] = table.concat({...}, " ") end
    BattleMgr = {
        SkillBeginCallBack = function(kind, number, skill) note("begin", kind, number, skill) end,
        SkillOverCallBack = function(kind, number, skill) note("over", kind, number, skill) end,
        SkillCallBack = function(kind, number, skill, query)
            note("damage", kind, number, skill, query)
            return {monster}, 3
        end,
        GetPlayerCurrentTarget = function(number) note("target", number) return monster end,
        BulletHitTarget = function(caster, target, skill, clip) note("bullet", caster, target, skill, clip) end,
    }
    AudioManager = {
        PlayFightSound = function(a, b, at) note("sound", a, b, string.format("%.0f", at.z)) end,
    }
    EntityMgr = {
        EntitySkillEffectPlaying = function(id, skill, effect) note("effect", id, skill, effect.name) end,
    }
)lua";

class SkillCast : public ::testing::Test {
protected:
    void SetUp() override {
        world.PoolTemplate("slash");
        world.PoolTemplate("hit");
        world.PoolTemplate("arrow");
        world.Lua(kBattleScripts);
        // The three actions fire at 0.1, 0.2 and 0.3: an effect for variant 3, a damage check with
        // four sub-actions, and a bullet. The sub-action list is JSON inside a JSON string, and
        // Lua's long brackets leave its backslashes for the JSON parser. The space in "] ]]" is
        // needed: "]]]" would end the Lua string one bracket early and leave the array open.
        world.Lua(R"lua(
            hero = spawn("CREATE_MAIN_PLAYER", "1_1", V(0, 0, 0))
            monster = spawn("CREATE_MONSTER", "2_7", V(0, 0, 10))
            local eye = Engine.SceneObject.New("camera")
            send("CREATE_MAIN_CAMERA", eye)
            slash = SkillInfo.New({_id = 1001, _ani_name = "Slash", _actions = [[ [
                {"m_type": 2, "m_fTriggerTime": 0.1, "m_fDuration": 1500, "m_strData": "effect/slash.ab|slash",
                 "m_strData1": "3"},
                {"m_type": 0, "m_fTriggerTime": 0.2, "m_strData1": "cone",
                 "m_strData": "[{\"m_type\":2,\"m_fDelay\":0.1,\"m_strData\":\"effect/hit.ab|hit\"},{\"m_type\":1,\"m_strData\":\"blade|flesh\"},{\"m_type\":3,\"m_fDelay\":0.2,\"m_strData\":\"4\"},{\"m_type\":5,\"m_strData\":\"0.1\",\"m_strData1\":\"0.5\"}]"},
                {"m_type": 8, "m_fTriggerTime": 0.3, "m_fDuration": 3000, "m_strData": "bullet/arrow.ab|arrow",
                 "m_strData1": "[{\"m_type\":1,\"m_strData\":\"arrow|hit\"}]", "m_strData2": "20", "m_strData3": "1"}
            ] ]]})
        )lua");
        AddFighterClips(world.Entity("1_1")->sceneObject());
        world.Lua(R"lua(
            send("ENTITY_ADD_ANIMATE_PART", nil, "1_1")
            send("ENTITY_ADD_SKILL_PART", nil, "1_1")
            send("ENTITY_ADD_SKILL", slash, "1_1")
        )lua");
        world.Frames(1);
    }

    /// Runs frames until the condition holds, at most that many.
    bool FramesUntil(const std::function<bool()>& done, int most) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more at the end, so one met by the last frame counts.
        for (int i = 0; i < most && !done(); ++i) world.Frames(1);
        return done();
    }

    /// What the skill part does when an action's animation event fires.
    void Fire(size_t index) {
        // The record comes from the cache that SkillInfo.New filled in SetUp. Indices follow the
        // JSON list: 0 is the effect, 1 the damage check, 2 the bullet. A failed ASSERT returns
        // from this helper, not from the test that called it.
        auto info = SkillInfo::GetSkillInfoCache(1001);
        ASSERT_TRUE(info && info->_actionSkillData);
        player.doAction(info->_id, info->_actionSkillData->at(index), world.Entity("1_1"));
    }

    // Reading also empties the list, so each expectation sees what was noted since the previous
    // one. Replacing the table works because note looks up the global calls each time.
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (auto& value : world.Lua("return unpack(calls)")) out.push_back(value.ToString());
        world.Lua("calls = {}");
        return out;
    }

    CombatWorld world;
    SkillActionManager player;
};

TEST_F(SkillCast, FollowsTheRoadFromTheCastMessageToTheHit) {
    using ::testing::ElementsAre;
    // The 3 after the bar is the variant, and it matches the effect action's m_strData1.
    world.Lua("send('ENTITY_CAST_SKILL', '1001|3', '1_1')");
    EXPECT_THAT(Calls(), ElementsAre("begin 1 1 1001"));
    ASSERT_TRUE(FramesUntil([&] { return world.CountNamed("slash") == 1; }, 10))
        << "the clip's first event spawns the effect of the chosen variant";
    EXPECT_THAT(Calls(), ElementsAre("effect 1_1 1001 slash"));

    // The freeze has no delay of its own, so this stops close to the check. The sound has none
    // either and is already noted, while the hit effect (0.1) and the shake (0.2) are still due.
    ASSERT_TRUE(FramesUntil([&] { return world.engine.time().timeScale() < 1; }, 10));
    EXPECT_THAT(Calls(), ElementsAre("damage 1 1 1001 cone", "sound blade flesh 10"))
        << "the damage check asks the scripts, and its sub-actions wait for the delayed-call step";
    EXPECT_NEAR(world.engine.time().timeScale(), 0.1f, 1e-6) << "the time freeze of the main player's cast";
    ASSERT_TRUE(FramesUntil([&] { return world.CountNamed("hit") == 1; }, 10));
    auto* hit = engine::SceneObject::Find("hit");
    ASSERT_TRUE(hit);
    // The hero was spawned at z 0 and the monster at z 10, so the position tells target from
    // caster.
    EXPECT_NEAR(hit->transform().position().z, 10, 1e-4) << "the hit effect is shown on the target";
    ASSERT_TRUE(FramesUntil([&] { return world.Camera() && !world.Camera()->shakes.empty(); }, 10));
    EXPECT_THAT(world.Camera()->shakes, ElementsAre(4)) << "the shake reaches the follow camera";

    ASSERT_TRUE(FramesUntil([&] { return world.CountNamed("arrow") == 1; }, 30)) << "the last event fires the bullet";
    EXPECT_TRUE(FramesUntil([&] { return world.CountNamed("arrow") == 0; }, 60)) << "the bullet went back to its pool";
    EXPECT_EQ(world.engine.time().timeScale(), 1.0f) << "the freeze ended after half a second of real time";
    world.Frames(20);
    // The order matters too: the target is asked for, the clip's end is reported, and then the hit
    // plays the sound from the bullet's own sub-action list.
    EXPECT_THAT(Calls(), ElementsAre("target 1", "over 1 1 1001", "sound arrow hit 10", "bullet 1_1 2_7 1001 Hit"))
        << "the clip ends while the bullet flies";
    world.Frames(45);
    EXPECT_EQ(world.CountNamed("slash"), 0u) << "the effect's 1.5 s are over";

    world.Lua("send('ENTITY_CAST_SKILL', '1001|2', '1_1')");
    world.Frames(8);
    EXPECT_EQ(world.CountNamed("slash"), 0u) << "another variant shows no effect of this one";
}

TEST_F(SkillCast, AnythingDestroyedBetweenStepsIsSkipped) {
    // The target dies while the bullet flies and the caster before its sub-actions run; nothing is left to crash.
    Fire(2);
    world.Frames(2);
    world.Lua("monster:Destroy()");
    // The global monster still holds the destroyed entity, so SkillCallBack hands it to this check
    // as the target.
    Fire(1);
    world.Lua("hero:Destroy()");
    world.Frames(120);
    EXPECT_EQ(world.CountNamed("arrow"), 0u) << "a bullet that lost its target ends with its lifetime";
    auto calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.starts_with("bullet"); }), 0);
    EXPECT_EQ(world.CountNamed("hit"), 0u);
    EXPECT_FALSE(world.Camera() && !world.Camera()->shakes.empty());
}

TEST_F(SkillCast, ASceneChangeBetweenTheCheckAndItsSubActionsLeavesNothingBehind) {
    Fire(1);
    Fire(2);
    world.engine.scene().DestroyAllButKept();
    world.Frames(120);
    // The queue is a single shared instance, so a call left pending here could run in a later
    // test.
    EXPECT_EQ(DelayCallFuncMgr::Instance().pendingCount(), 0u);
    EXPECT_EQ(world.CountNamed("hit"), 0u);
    EXPECT_EQ(world.CountNamed("arrow"), 0u);
}

}  // namespace
}  // namespace kv::testing
