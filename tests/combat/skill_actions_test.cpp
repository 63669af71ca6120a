// Which casters each action serves, and how the actions read their fields.
#include "combat/follow_target_bullet.h"
#include "combat_world.h"
#include "support/log_capture.h"

namespace kv::testing {
namespace {

using engine::Vector3;
using ::testing::ElementsAre;

// Runs single skill actions against a main player, another player, a monster and an NPC. The Lua
// managers are replaced by stubs that write each call as one line of text into calls, and the
// tests compare those lines along with the camera's shakes, the time scale and the objects in the
// scene.
class SkillActions : public ::testing::Test {
protected:
    void SetUp() override {
        world.PoolTemplate("fx");
        world.PoolTemplate("orb");
        // The stubs read targets, distance and target when they are called, so a test chooses the
        // answers by assigning these globals before it fires. note joins its arguments with
        // table.concat, which accepts only strings and numbers, so nothing else may be passed to
        // it. The brackets around some values make an empty text visible as [].
        world.Lua(R"lua(
            calls = {}
            function note(...) calls[#calls + 1] = table.concat({...}, " ") end
            BattleMgr = {
                SkillCallBack = function(kind, number, skill) note("damage", kind, number) return targets, distance end,
                GetPlayerCurrentTarget = function(number) note("player target", number) return target end,
                GetMonsterCurrentTarget = function(number) note("monster target", number) return target end,
                PowerSkillCreateTimeLine = function(value, time) note("timeline", value, time) end,
                FireRandomSkillEffect = function(id, skill, a, b) note("random", id, skill, a, b) end,
                SkillActionPlaySkill = function(kind, number, skill) note("chain", kind, number, skill) end,
                BulletHitTarget = function(caster, target, skill, clip) note("bullet", caster, "[" .. target .. "]", skill, "[" .. clip .. "]") end,
            }
            AudioManager = {
                PlaySkillFightSound = function(a, b, at, id, skill) note("skill sound", a, b, id, skill) end,
                PlayFightSound = function(a, b) note("sound", a, b) end,
            }
            distance = 0
            hero = spawn("CREATE_MAIN_PLAYER", "1_1", V(0, 0, 0))
            other = spawn("CREATE_OTHER_PLAYER", "1_2", V(5, 0, 0))
            foe = spawn("CREATE_MONSTER", "2_7", V(0, 0, 8))
            guide = spawn("CREATE_NPC", "3_4", V(-5, 0, 0))
            local eye = Engine.SceneObject.New("camera")
            send("CREATE_MAIN_CAMERA", eye)
        )lua");
        world.Frames(1);
    }

    /// Fires one action of the given fields for a caster.
    void Fire(const std::string& caster, const std::string& json, int32_t skill = 1001) {
        // The Lua long string passes backslashes and quotes through untouched, so escaped JSON
        // inside the action arrives as written. The space before the closing ]] is needed; without
        // it the list's own bracket would be read as part of the end mark.
        auto list = world.Lua("return SkillInfo.New({_id = 1, _actions = [[ [" + json + "] ]]})._actionSkillData");
        auto info = SkillInfo::GetSkillInfoCache(1);
        // Every call uses id 1, so the entry is removed to let the next call parse its own
        // actions. The skill taken out above is held by info and stays usable.
        SkillInfo::SkillInfoCacheDic().clear();
        // A failed assertion returns only from Fire; the calling test goes on.
        ASSERT_TRUE(info && info->_actionSkillData && !info->_actionSkillData->empty());
        player.doAction(skill, info->_actionSkillData->front(), world.Entity(caster));
    }

    // Returns the lines recorded since the last call and empties the record. Tests also call it
    // just to drop lines they do not check.
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (auto& value : world.Lua("return unpack(calls)")) out.push_back(value.ToString());
        world.Lua("calls = {}");
        return out;
    }
    // A copy that leaves the camera's list as it is, so shakes add up over a test unless the test
    // clears them itself.
    std::vector<int64_t> Shakes() { return world.Camera() ? world.Camera()->shakes : std::vector<int64_t>{}; }

    CombatWorld world;
    SkillActionManager player;
    LogCapture log;
};

// Shakes, time changes and timelines act for the main player alone, while sounds, random effects
// and chained skills also serve the monster. A row with no calls, no shakes and a scale of 1 means
// that the action did nothing visible. Type 5 needs a duration above 0, type 9 uses 0.1 when it
// has no time of its own, type 11 passes its two parts on in reverse, and type 1 plays nothing
// when the text has three parts.
TEST_F(SkillActions, ServeOnlyTheCastersTheyAreFor) {
    const struct {
        const char* caster;
        const char* action;
        std::vector<std::string> calls;
        std::vector<int64_t> shakes;
        float timeScale;
    } cases[] = {
        {"1_1", R"({"m_type": 3, "m_strData": "6"})", {}, {6}, 1},
        {"2_7", R"({"m_type": 3, "m_strData": "6"})", {}, {}, 1},
        {"1_1", R"({"m_type": 5, "m_strData": "0.5", "m_fDuration": 300})", {}, {}, 0.5f},
        {"1_1", R"({"m_type": 5, "m_strData": "0.5", "m_fDuration": 0})", {}, {}, 1},
        {"1_2", R"({"m_type": 5, "m_strData": "0.5", "m_fDuration": 300})", {}, {}, 1},
        {"1_1", R"({"m_type": 9, "m_strData": "3"})", {"timeline 3 0.1"}, {}, 1},
        {"1_1", R"({"m_type": 9, "m_strData": "3", "m_strData1": "0.5"})", {"timeline 3 0.5"}, {}, 1},
        {"2_7", R"({"m_type": 9, "m_strData": "3"})", {}, {}, 1},
        {"2_7", R"({"m_type": 11, "m_strData": "first|second"})", {"random 2_7 1001 second first"}, {}, 1},
        {"2_7", R"({"m_type": 6, "m_strData": "1002"})", {"chain 2 7 1002"}, {}, 1},
        {"2_7", R"({"m_type": 1, "m_strData": "swing|whoosh"})", {"skill sound swing whoosh 2_7 1001"}, {}, 1},
        {"2_7", R"({"m_type": 1, "m_strData": "a|b|c"})", {}, {}, 1},
        {"1_1", R"({"m_type": 4, "m_strData": "6"})", {}, {}, 1},
        {"1_1", R"({"m_type": 12, "m_strData": "6"})", {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caster) + " " + c.action);
        if (world.Camera()) world.Camera()->shakes.clear();
        Fire(c.caster, c.action);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(Shakes(), c.shakes);
        EXPECT_NEAR(world.engine.time().timeScale(), c.timeScale, 1e-6);
        world.Frames(12);  // any time freeze runs out
    }
    // A shake whose text is no number is logged as an error and does not throw out of the action.
    Fire("1_1", R"({"m_type": 3, "m_strData": "x"})");
    EXPECT_TRUE(log.Contains("error"));
}

TEST_F(SkillActions, EffectsFollowTheirPlacementLifetimeAndFilters) {
    world.Lua("hero.transform.eulerAngles = V(0, 90, 0)");
    Fire("1_1", R"({"m_type": 2, "m_strData": "fx/fx.ab|fx"})");
    world.Frames(1);
    auto* loose = engine::SceneObject::Find("fx");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_NEAR(loose->transform().localEulerAngles().y, 90, 1e-3) << "in the world, facing the caster's angle";
    // With the frame above this makes 149, one short of the 150 frames in 5 s.
    world.Frames(5 * 30 - 2);
    EXPECT_EQ(world.CountNamed("fx"), 1u);
    // The pool looks for expired effects only every 30 frames, so the object may outlive its 5 s
    // by that much.
    world.Frames(32);
    EXPECT_EQ(world.CountNamed("fx"), 0u) << "a lifetime of 0 keeps it for 5 s";

    Fire("1_1",
         R"({"m_type": 2, "m_strData": "fx/fx.ab|fx", "m_strData2": "1", "m_strData3": "2,2,2", "m_fDuration": 1500})");
    world.Frames(1);
    // An m_strData2 of 1 binds the effect to the caster, so it is looked up among the caster's
    // children. Its own angle is then 0 and it turns with the caster.
    auto* boundAt = world.Entity("1_1")->transform().Find("fx");
    ASSERT_TRUE(boundAt);
    auto* bound = &boundAt->sceneObject();
    EXPECT_EQ(bound->transform().parent(), &world.Entity("1_1")->transform());
    EXPECT_NEAR(bound->transform().localEulerAngles().y, 0, 1e-3);
    EXPECT_NEAR(bound->transform().localScale().x, 2, 1e-6);
    world.Frames(60);
    EXPECT_EQ(world.CountNamed("fx"), 0u) << "1500 ms and the pool's next 30-frame check";

    // Set on a shared object and left on for the rest of the test, so the monster's effect at the
    // end shows that only other players are blocked.
    AppConst::Instance().IsBlockOtherPlayerEffect = true;
    Fire("1_2", R"({"m_type": 2, "m_strData": "fx/fx.ab|fx"})");
    Fire("1_1", R"({"m_type": 2, "m_strData": "fx/fx.ab|fx", "m_strData1": "3"})");
    world.Frames(1);
    EXPECT_EQ(world.CountNamed("fx"), 0u) << "blocked, and no cast of secondary line 3";
    Fire("2_7", R"({"m_type": 2, "m_strData": "fx/fx.ab|fx"})");
    world.Frames(1);
    EXPECT_EQ(world.CountNamed("fx"), 1u) << "a monster's effect still shows";
}

TEST_F(SkillActions, DamageChecksQueueEachSubActionOnce) {
    world.Lua("targets, distance = {foe, other, guide}, 4");
    // The sub-actions are a JSON list inside a JSON string, which is why their quotes are escaped.
    // They are an effect, a sound and a shake.
    const char* check =
        R"({"m_type": 0, "m_strData": "[{\"m_type\":2,\"m_strData\":\"fx/fx.ab|fx\"},{\"m_type\":1,\"m_strData\":\"a|b\"},{\"m_type\":3,\"m_strData\":\"2\"}]"})";
    Fire("2_7", check);
    // The effect is queued once for each of the three targets and the sound once for all of them.
    EXPECT_EQ(DelayCallFuncMgr::Instance().pendingCount(), 4u)
        << "three effects and a sound; the shake is the main player's";
    world.Frames(2);
    EXPECT_EQ(world.CountNamed("fx"), 3u);
    // The damage call is made while the action fires; the sound follows from the queue, and only
    // once despite three targets.
    EXPECT_THAT(Calls(), ElementsAre("damage 2 7", "sound a b"));
    EXPECT_TRUE(Shakes().empty());

    // An empty target list drops the effect but not the sound and the shake, which are queued all
    // the same. This time the caster is the main player, so the shake is included.
    world.Lua("targets = {}");
    Fire("1_1", check);
    EXPECT_EQ(DelayCallFuncMgr::Instance().pendingCount(), 2u) << "no effect without targets; sound and shake queued";
    world.Frames(2);
    EXPECT_THAT(Calls(), ElementsAre("damage 1 1")) << "a sound without a target plays nothing";
    EXPECT_THAT(Shakes(), ElementsAre(2));

    // The queue was emptied by the frames above, so a count of 0 shows that this check added
    // nothing.
    world.Lua("targets, distance = nil, 'far'");
    Fire("1_1", check);
    EXPECT_EQ(DelayCallFuncMgr::Instance().pendingCount(), 0u) << "a distance that is no integer stops the check";
}

TEST_F(SkillActions, AnEffectWithoutTargetShowsAtTheDistanceAhead) {
    world.Lua("targets, distance = {}, 4");
    // Only a sound is listed here, so the effect found below can come only from the direct call to
    // doSubAction.
    Fire("1_1", R"({"m_type": 0, "m_strData": "[{\"m_type\":1,\"m_strData\":\"a|b\"}]"})");
    // The caster, an empty target, the sub-action and the distance, in that order. std::any gives
    // a value back only under its exact type, so the references and the int32_t are spelled out.
    const std::any args[] = {
        engine::Ref<engine::SceneObject>(world.Entity("1_1")->sceneObject()), engine::Ref<engine::SceneObject>(),
        std::make_shared<SubActionData>(SubActionData{SkillActionType::PlayEffect, 0, "fx/fx.ab|fx", ""}), int32_t{4}};
    player.doSubAction(args);
    auto* effect = engine::SceneObject::Find("fx");
    ASSERT_TRUE(effect);
    // The hero stands at the origin and faces +z, so a distance of 4 puts the effect at z 4.
    EXPECT_NEAR(glm::distance(effect->transform().position(), Vector3(0, 0, 4)), 0, 1e-4);
}

/// Flies a bullet action and returns the frames until its object left the scene (-1: still there after 10 s).
int FramesUntilGone(CombatWorld& world, const char* name) {
    for (int frame = 1; frame <= 300; ++frame) {
        // The frame runs before the count, so the smallest answer is 1, even for an object that
        // was already gone.
        world.Frames(1);
        if (world.CountNamed(name) == 0) return frame;
    }
    return -1;
}

TEST_F(SkillActions, BulletsFlyToTheirTargetOrStraightOn) {
    world.Lua("target = foe");
    Fire(
        "1_1",
        R"({"m_type": 8, "m_strData": "orb/orb.ab|orb", "m_strData1": "[{\"m_type\":1,\"m_strData\":\"x|y\"}]", "m_strData2": "20", "m_strData3": "1", "m_fDuration": 5000})");
    auto* orb = engine::SceneObject::Find("orb");
    ASSERT_TRUE(orb);
    EXPECT_NEAR(orb->transform().position().y, 1, 1e-5) << "it starts at the given height";
    EXPECT_NEAR(FramesUntilGone(world, "orb"), 12, 1) << "8 units at 20 per second";
    // The target is asked for on firing. On arrival the sub-actions run first and the hit is
    // reported after them.
    EXPECT_THAT(Calls(), ElementsAre("player target 1", "sound x y", "bullet 1_1 [2_7] 1001 [Hit]"));

    Fire(
        "3_4",
        R"({"m_type": 8, "m_strData": "orb/orb.ab|orb", "m_strData1": "[{\"m_type\":1}]", "m_strData2": "20", "m_strData3": "0", "m_fDuration": 500})");
    // 500 ms are 15 frames. Without a target the bullet ends by time, so neither the sound nor a
    // hit report follows.
    EXPECT_EQ(FramesUntilGone(world, "orb"), 15) << "an NPC asks for no target and flies its 0.5 s";
    EXPECT_TRUE(Calls().empty());

    Fire("1_1",
         R"({"m_type": 8, "m_strData": "orb/orb.ab|orb", "m_strData1": "[]", "m_strData2": "20", "m_strData3": "0"})");
    world.Frames(1);
    EXPECT_EQ(world.CountNamed("orb"), 0u) << "an empty hit list goes straight back to the pool";
    // Drops the lines of the shot above so that they cannot reach a later check.
    Calls();

    // The text has no part after a bar to name the object, so the action is logged instead of
    // firing a bullet.
    Fire("1_1", R"({"m_type": 8, "m_strData": "orb.ab"})");
    EXPECT_TRUE(log.Contains("actionPlayEffect:orb.ab"));
}

TEST_F(SkillActions, ABulletsHitRunsItsSubActionsForAnyCaster) {
    // A monster's hit freezes time, which its damage check may not; another player's hit shakes nothing.
    world.Lua("target = hero");
    // On arrival this hit slows time to 0.5 and asks for a shake. Which of the two takes effect
    // depends on the caster.
    const char* hit =
        R"({"m_type": 8, "m_strData": "orb/orb.ab|orb", "m_strData1": "[{\"m_type\":5,\"m_strData\":\"0.5\",\"m_strData1\":\"2\"},{\"m_type\":3,\"m_strData\":\"9\"}]", "m_strData2": "40", "m_strData3": "0", "m_fDuration": 5000})";
    Fire("2_7", hit);
    // Also fails on -1, so the checks below are reached only if the bullet has finished its
    // flight.
    ASSERT_GT(FramesUntilGone(world, "orb"), 0);
    EXPECT_NEAR(world.engine.time().timeScale(), 0.5f, 1e-6);
    EXPECT_THAT(Calls(), ElementsAre("monster target 7", "bullet 2_7 [1_1] 1001 [Hit]"));
    world.Lua("target = foe");
    Fire("1_2", hit);
    ASSERT_GT(FramesUntilGone(world, "orb"), 0);
    EXPECT_TRUE(Shakes().empty());
    Calls();

    // A target that moves is followed; a caster gone before the arrival reports no hit.
    Fire("1_1", hit);
    world.Frames(3);
    // The target is moved while the bullet is under way; the hit is still reported on 2_7.
    world.Lua("foe.transform.position = V(6, 0, 2)");
    ASSERT_GT(FramesUntilGone(world, "orb"), 0);
    EXPECT_THAT(Calls(), ElementsAre("player target 1", "bullet 1_1 [2_7] 1001 [Hit]"));
    Fire("1_1", hit);
    world.Frames(2);
    // The request for a target was recorded at firing, before the caster went, so it is the only
    // line left.
    world.Lua("hero:Destroy()");
    ASSERT_GT(FramesUntilGone(world, "orb"), 0) << "it goes back to the pool all the same";
    EXPECT_THAT(Calls(), ElementsAre("player target 1"));
}

// Without a target the explosion aims 5 units ahead of the caster. With one it aims at the
// target's place, z 8, and an offset of 0,0,2 brings that point 2 units nearer, to z 6.
TEST_F(SkillActions, ExplosionsAimAheadOfTheCaster) {
    const struct {
        const char* target;
        const char* offset;
        float aimZ;
    } cases[] = {{"nil", "", 5}, {"foe", "", 8}, {"foe", "0,0,2", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.offset);
        world.Lua(std::string("target = ") + c.target);
        Fire(
            "1_1",
            std::string(
                R"({"m_type": 10, "m_strData": "orb/orb.ab|orb", "m_fDuration": 30, "m_strData1": "[{\"m_type\":1,\"m_strData\":\"x|y\"}]", "m_strData2": ")") +
                c.offset + "\"}");
        auto* orb = engine::SceneObject::Find("orb");
        ASSERT_TRUE(orb);
        // Read before any frame runs, while the bullet still holds the aim it was given.
        // toTargetPos marks a flight to a point rather than to an entity, which is why the report
        // below has an empty target.
        auto* bullet = orb->GetComponent<FollowTargetBullet>();
        ASSERT_TRUE(bullet && bullet->toTargetPos);
        EXPECT_NEAR(bullet->targetPosition.z, c.aimZ, 1e-4);
        EXPECT_GT(FramesUntilGone(world, "orb"), 0);
        EXPECT_THAT(Calls(), ElementsAre("player target 1", "sound x y", "bullet 1_1 [] 1001 []"))
            << "the recycled bullet flies again, once, and reports no target entity";
        // The object has left the scene but the pool keeps it, so orb is still valid here. The
        // next case takes it out again, and its bullet component must be reused, not added a
        // second time.
        EXPECT_EQ(orb->GetComponents<FollowTargetBullet>().size(), 1u);
    }
}

}  // namespace
}  // namespace kv::testing
