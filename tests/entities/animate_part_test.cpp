/*
 * Drives the animation part of an entity through script messages and checks which clip is current
 * afterwards. A fixture spawns a monster, gives it a clip player and then adds the part; the tests
 * send play, hit, death and skill messages, run frames and read both the part's current name and
 * the player's state. Frames last a thirtieth of a second, so a clip of 0.5 s ends after about 15
 * of them, and the frame counts are chosen around the clip lengths. The tests cover the fallback
 * to idle, the priority between clips, finish callbacks and the events placed on skill clips.
 */
#include "entities/parts/animate_part.h"
#include "entities/clip_fixture.h"
#include "entities/entity_world.h"
#include "entities/parts/move_part.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using script::Value;
using testing::EntityWorld;

/// A monster "2_1" whose clip player sits on a child object, with the animation part added by message.
struct Fighter {
    // The order matters: the entity must exist before Find is dereferenced, and the clips are in
    // place before the message creates the part that plays them. The cast is unchecked and part
    // stays null if no part was added.
    explicit Fighter(EntityWorld& world, const char* key = "2_1", bool onChild = true) : world(world) {
        world.Lua(std::string("hero = spawn('CREATE_MONSTER', '") + key + "', 6, V(2, 0, 2))");
        MonoEntity& entity = *world.manager->Find(key);
        engine::SceneObject* holder = &entity.sceneObject();
        if (onChild) {
            holder = &engine::SceneObject::Create("Model");
            holder->transform().SetParent(&entity.transform(), false);
        }
        player = &testing::AddFighterClips(*holder);
        world.Lua(std::string("send('ENTITY_ADD_ANIMATE_PART', nil, '") + key + "')");
        part = static_cast<AnimatePart*>(entity.GetPart(static_cast<int32_t>(PartName::Animate)));
    }
    std::string Current() const { return part->currentName(); }

    EntityWorld& world;
    engine::ClipPlayer* player = nullptr;
    AnimatePart* part = nullptr;
};

TEST(AnimatePart, AWalkOverTheGroundRunsAndReturnsToIdleWhenItArrives) {
    EntityWorld world;
    Fighter fighter(world);
    ASSERT_TRUE(fighter.part);
    EXPECT_TRUE(fighter.player->sceneObject().GetComponent<EntityAnimationHelper>()) << "the child relays events";
    world.Lua("send('ENTITY_MOVE_TO', V(8, 0, 2), '2_1')");
    EXPECT_EQ(fighter.Current(), "RunFront");
    EXPECT_TRUE(fighter.player->IsPlaying("RunFront"));
    world.Frames(10);
    EXPECT_TRUE(fighter.player->IsPlaying("RunFront")) << "a looping clip keeps playing while the entity walks";
    // Six units at speed 6 take about 30 frames, so the walk is still on at frame 10 and long over
    // at frame 70.
    world.Frames(60);
    EXPECT_FALSE(world.manager->Find("2_1")->IsMoving());
    EXPECT_NEAR(world.Position("2_1").x, 8, 1e-4);
    // The ground rises half a unit per unit of x, so x = 8 lies at height 4.
    EXPECT_NEAR(world.Position("2_1").y, 4, 1e-3) << "on the slope";
    EXPECT_EQ(fighter.Current(), "Idle");
    EXPECT_TRUE(fighter.player->IsPlaying("Idle"));
}

TEST(AnimatePart, AnEndedClipFallsBackToIdleUnlessDeadOrAutoIdleIsOff) {
    EntityWorld world;
    Fighter fighter(world);
    world.Lua("send('PLAY_ANIMATION', 'Attack', '2_1')");
    // Attack lasts 0.5 s, about 15 frames; 20 frames see it end and idle start.
    world.Frames(20);
    EXPECT_EQ(fighter.Current(), "Idle");

    fighter.part->SetAutoChangeToIdle(false);
    world.Lua("send('PLAY_ANIMATION', 'Attack', '2_1')");
    world.Frames(20);
    EXPECT_EQ(fighter.Current(), "") << "the pose is held";
    EXPECT_FALSE(fighter.player->IsPlaying());

    // The fallback is switched on again first, so that the empty name after the death clip can
    // only come from being dead and not from this switch.
    fighter.part->SetAutoChangeToIdle(true);
    world.Lua("send('ENTITY_DEAD', nil, '2_1')");
    EXPECT_EQ(fighter.Current(), "Death");
    // Death lasts 0.4 s, about 12 frames, so it has ended here.
    world.Frames(20);
    EXPECT_EQ(fighter.Current(), "") << "the dead do not stand up again";
    // Even a direct request is dropped while the entity is dead; only the revival below brings
    // idle back.
    world.Lua("send('PLAY_ANIMATION', 'Idle', '2_1')");
    EXPECT_EQ(fighter.Current(), "");
    world.Lua("send('ENTITY_REALIVE', nil, '2_1')");
    EXPECT_EQ(fighter.Current(), "Idle");
}

TEST(AnimatePart, LoopingRequestsAfterAOneShotClipAndHitsDuringSkillsFollowTheirRules) {
    EntityWorld world;
    Fighter fighter(world);
    world.Lua("send('PLAY_ANIMATION', 'Attack', '2_1')");
    world.Lua("send('PLAY_ANIMATION', 'RunFront', '2_1')");
    EXPECT_EQ(fighter.Current(), "Attack") << "a loop may not cut a one-shot clip short";
    world.Frames(20);  // the attack ends, idle follows
    world.Lua("send('PLAY_ANIMATION', 'RunFront', '2_1')");
    EXPECT_EQ(fighter.Current(), "RunFront") << "a loop after a loop plays";

    world.Lua("send('PLAY_SKILL_ANIMATION', 'Slash', '2_1')");
    EXPECT_TRUE(fighter.part->playingSkillAnim());
    world.Lua("send('ENTITY_BEING_HIT', nil, '2_1')");
    EXPECT_EQ(fighter.Current(), "Slash") << "a hit does not break a skill";
    // Slash ends within these frames, and with it the protection from hits, so the next hit gets
    // through.
    world.Frames(20);
    world.Lua("send('ENTITY_BEING_HIT', '', '2_1')");
    EXPECT_EQ(fighter.Current(), "Hit");
}

TEST(AnimatePart, APetPlaysALoopOverAOneShotClip) {
    EntityWorld world;
    // The fixture still sends CREATE_MONSTER; only the key differs from the test above, so the key
    // is what makes the part treat this entity as a pet.
    Fighter fighter(world, "11_1");
    world.Lua("send('PLAY_ANIMATION', 'Attack', '11_1')");
    world.Lua("send('PLAY_ANIMATION', 'RunFront', '11_1')");
    EXPECT_EQ(fighter.Current(), "RunFront");
}

TEST(AnimatePart, TheFinishCallbackNamesTheNextClip) {
    // The callback's return value picks the next clip only if it is the name of a clip the player
    // has. An unknown name, a number and nil all lead to idle.
    const struct {
        const char* returned;
        const char* expected;
    } cases[] = {{"'Slash'", "Slash"}, {"'Nothing'", "Idle"}, {"42", "Idle"}, {"nil", "Idle"}};
    for (auto [returned, expected] : cases) {
        // A new world per case keeps callbacks and the recorded names from leaking into the next
        // one.
        EntityWorld world;
        Fighter fighter(world);
        world.Lua(std::string("ended = {} send('ADD_ANIMATION_FINISH_CALLBACK', function(name) ended[#ended + 1] = "
                              "name return ") +
                  returned + " end, '2_1')");
        world.Lua("send('PLAY_ANIMATION', 'Attack', '2_1')");
        // The follow-up is checked early enough: a Slash started at the end of Attack needs
        // another 15 frames and is still current.
        world.Frames(17);  // half a second and one tick
        EXPECT_EQ(world.Eval("ended[1]"), Value("Attack")) << returned;
        EXPECT_EQ(fighter.Current(), expected) << returned;
    }
}

TEST(AnimatePart, SwitchingToAndFromTheRunClipTellsTheMovementPart) {
    EntityWorld world;
    Fighter fighter(world);
    auto* move = static_cast<MovePart*>(world.manager->Find("2_1")->GetPart(0));
    ASSERT_TRUE(move);
    world.Lua("send('PLAY_ANIMATION', 'RunFront', '2_1')");
    EXPECT_TRUE(move->playingRunAnim());
    world.Lua("send('PLAY_ANIMATION', 'Idle', '2_1')");
    EXPECT_FALSE(move->playingRunAnim());
}

TEST(AnimatePart, SkillEventsArePlacedOncePerActionOfEachSkill) {
    EntityWorld world;
    Fighter fighter(world);
    // The hook sits in a shared instance that is not tied to this world. It captures nothing, so
    // calling it after the test has ended touches no dead locals.
    AnimationHooks::Instance().skillEvents = [](const MessageBody& body) -> std::optional<SkillClipEvents> {
        auto* id = body.Get<double>();
        if (!id) return std::nullopt;
        // Twelve times stand for twelve actions, so one skill puts twelve events on its clip.
        return SkillClipEvents{static_cast<int32_t>(*id), std::vector<float>(12, 0.1f)};
    };
    world.Lua("send('ENTITY_ADD_ANIMATE_PART', true, '2_1')");  // a second one resets the first
    auto events = [&] { return fighter.player->GetClip("Slash")->Events(); };
    MonoEntity& entity = *world.manager->Find("2_1");
    // The same skill is sent twice; the second round must add nothing, leaving 12 events and not
    // 24.
    for (int round = 0; round < 2; ++round)
        entity.SendMessageToPart(PartName::Animate,
                                 Message(std::string("ADD_ANIMATE_CALLBACK_BY_ACTION"), 1001.0, std::string("Slash")));
    ASSERT_EQ(events().size(), 12u);
    // The parameter joins skill id and action index, counted from 0, so the last of twelve actions
    // of skill 1001 reads 1001|11.
    EXPECT_EQ(events()[11].stringParameter, "1001|11");
    EXPECT_EQ(events()[0].functionName, "callSkillEventTrigger");
    entity.SendMessageToPart(PartName::Animate,
                             Message(std::string("ADD_ANIMATE_CALLBACK_BY_ACTION"), 1002.0, std::string("Slash")));
    EXPECT_EQ(events().size(), 24u) << "a second skill on the clip gets its own";

    testing::LogCapture logs;
    // A string body makes Get<double> return null, so the hook answers nullopt and the part logs
    // the missing data.
    entity.SendMessageToPart(PartName::Animate, Message(std::string("ADD_ANIMATE_CALLBACK_BY_ACTION"),
                                                        std::string("no skill"), std::string("Slash")));
    EXPECT_TRUE(logs.Contains("skillinfo data is null"));
}

TEST(AnimatePart, ADeathWithoutItsClipIsReportedAndASoundTextOfTooFewFieldsIsRefused) {
    EntityWorld world;
    world.Lua("spawn('CREATE_MONSTER', '2_5', 6)");
    MonoEntity& entity = *world.manager->Find("2_5");
    // Only Idle is given, so the death finds no clip, and the player sits on the entity's own
    // object instead of a child.
    testing::AddClips(entity.sceneObject(), {{"Idle", 1, engine::WrapMode::Loop}});
    testing::LogCapture logs;
    world.Lua(R"lua(
        send("ENTITY_ADD_ANIMATE_PART", nil, "2_5")
        send("ENTITY_DEAD", nil, "2_5")
        send("SET_ANIMATE_SOUND", "Idle|step", "2_5")
    )lua");
    EXPECT_TRUE(logs.Contains("场景对象 2_5 缺少死亡动画 Death"));
    EXPECT_TRUE(logs.Contains("SET_ANIMATE_SOUND设置动画音效参数错误 entity=2_5"));
    EXPECT_FALSE(entity.sceneObject().GetComponent<EntityAnimationHelper>()) << "no relay on the entity's own object";
}

// The callback destroys the entity while its part is still handling the end of the clip, and then
// names a next clip. The part must cope with being removed in the middle of its own tick.
TEST(AnimatePart, AFinishCallbackMayRemoveItsOwnEntity) {
    EntityWorld world;
    Fighter fighter(world);
    world.Lua(R"lua(
        send("ADD_ANIMATION_FINISH_CALLBACK", function(name) send("REMOVE_ENTITY", nil, "2_1") return "Slash" end, "2_1")
        send("PLAY_ANIMATION", "Attack", "2_1")
    )lua");
    // Attack ends around frame 15; the other frames run the world on without the entity.
    world.Frames(30);
    EXPECT_FALSE(world.manager->Find("2_1"));
}

}  // namespace
}  // namespace kv
