/*
 * Drives walks, stick steering, rushes and knock-backs through script messages, then checks
 * positions, facing and callback counts after a chosen number of frames. Lua chunks spawn the
 * entities, register callbacks that write to Lua globals and send the move; the C++ side advances
 * the frames and reads those globals back with Eval. Some callbacks fire inside the message and
 * others during a later frame, so where a check stands relative to Frames matters. The expected
 * distances fit 30 frames a second.
 */
#include "entities/entity_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::EntityWorld;
using testing::TestMap;

// Height is left out because the walker follows sloping ground: a step of 0.5 that also climbs
// 0.25 would measure about 0.56 in three dimensions and miss the expected step.
float HorizontalDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(Movement, AWalkFollowsTheGroundAtMostHalfAUnitAFrameAndLandsOnTheTarget) {
    // Speed 6 moves 6 / 30 = 0.2 a frame. Speed 30 would move 1.0, so there the cap of 0.5 shows,
    // and 1e30 checks that the cap also holds for a huge value.
    const struct { float speed, expectedStep; } cases[] = {{6, 0.2f}, {30, 0.5f}, {1e30f, 0.5f}};
    for (auto [speed, expectedStep] : cases) {
        EntityWorld world;
        // std::to_string writes fixed notation, so even 1e30 reaches Lua as a plain run of digits.
        world.Lua("speed = " + std::to_string(speed));
        world.Lua(R"lua(
            moving, over = {}, 0
            spawn("CREATE_MONSTER", "2_1", speed, V(2, 0, 2))
            send("ENTITY_MOVING_CALLBACK", function(x, z) moving[#moving + 1] = {x, z} end, "2_1")
            send("ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK", function() over = over + 1 end, "2_1")
            send("ENTITY_MOVE_TO", V(10.15, 7, 2), "2_1")
        )lua");
        // No frame has run yet: the moving callback fires inside the ENTITY_MOVE_TO message, once
        // for the walk and not once a step.
        EXPECT_EQ(world.Eval("#moving"), Value(1));
        EXPECT_NEAR(world.Eval("moving[1][1] + moving[1][2]").ToNumber(), 12.15, 1e-5);
        Vector3 previous = world.Position("2_1");
        float largest = 0;
        // The slowest case needs 40 steps of 0.2 and one of 0.15. The bound of 200 makes a walk
        // that never ends fail the checks below instead of hanging the test.
        for (int frame = 0; frame < 200 && world.manager->Find("2_1")->IsMoving(); ++frame) {
            world.Frames(1);
            const Vector3 now = world.Position("2_1");
            // The largest step is kept because the final one, 0.15, is shorter than the rest.
            largest = std::max(largest, HorizontalDistance(now, previous));
            EXPECT_FLOAT_EQ(now.y, Util::GetTerrainHeight(now.x, now.z, -1)) << "speed " << speed;
            previous = now;
        }
        EXPECT_NEAR(largest, expectedStep, 1e-4) << "speed " << speed;
        const Vector3 arrived = world.Position("2_1");
        // 8.15 units: whole steps leave 0.15, which the last step covers exactly.
        EXPECT_EQ(arrived.x, 10.15f) << "speed " << speed;
        EXPECT_EQ(arrived.z, 2.0f) << "speed " << speed;
        // The ground rises by half of x: 10.15 / 2 = 5.075 here, and 1.0 at x 2 in the next test.
        EXPECT_NEAR(arrived.y, 5.075f, 1e-3) << "speed " << speed;  // the slope's height, not the target's
        EXPECT_EQ(world.Eval("over"), Value(1));
    }
}

TEST(Movement, NoSpeedOrANegativeOneLeavesTheWalkerStandingWhereItIs) {
    // The huge negative speed would throw the walker far backwards if the step were capped from
    // above only.
    for (float speed : {0.0f, -4.0f, -1e30f}) {
        EntityWorld world;
        world.Lua("speed = " + std::to_string(speed));
        world.Lua(R"lua(
            spawn("CREATE_MONSTER", "2_1", speed, V(2, 1, 2))
            send("ENTITY_MOVE_TO", V(10, 0, 2), "2_1")
        )lua");
        world.Frames(30);
        const Vector3 stood = world.Position("2_1");
        EXPECT_EQ(stood.x, 2.0f) << speed;
        EXPECT_EQ(stood.z, 2.0f) << speed;
        EXPECT_NEAR(stood.y, 1.0f, 1e-3) << speed;  // on the ground
        // The walk is accepted and stays pending although it makes no progress, so it takes an
        // explicit stop message to end it.
        EXPECT_TRUE(world.manager->Find("2_1")->IsMoving());
        world.Lua(R"lua(send("MOVE_PART_STOP_MOVING", nil, "2_1"))lua");
        EXPECT_FALSE(world.manager->Find("2_1")->IsMoving());
    }
}

TEST(Movement, TheStickSteersRelativeToTheCameraAndStopsShortOfWalls) {
    EntityWorld world;
    TestMap map(EntityWorld::kSide, EntityWorld::kSide);
    // The blocked cell spans x 14 to 15 in the row z 4 to 5, the row the player walks along. The
    // map is written before CREATE_ASTAR names it.
    map.Block(14, 4);
    world.WriteNavigationMap("field", map);
    world.Lua(R"lua(
        send("CREATE_ASTAR", "field")
        hero = spawn("CREATE_MAIN_PLAYER", "1_1", 5, V(4.5, 0, 4.5))
        moving = {}
        send("ENTITY_MOVING_CALLBACK", function(x, z) moving[#moving + 1] = {x, z} end, "1_1")
        send("VIRTURAL_STICK_CONTROL", V(0, 0, 1))   -- no camera yet: nothing happens
        camera = Engine.SceneObject.New("camera")
        camera.transform.eulerAngles = V(30, 90, 0)     -- looking down along +x
        send("CREATE_MAIN_CAMERA", camera)
        send("VIRTURAL_STICK_CONTROL", V(0, 0, 1))
    )lua");
    // A single entry shows that the stick message sent before the camera existed started no walk.
    EXPECT_EQ(world.Eval("#moving"), Value(1));
    // Five one-unit probes ahead are free: the target is one probe short of the fifth.
    EXPECT_NEAR(world.Eval("moving[1][1]").ToNumber(), 8.5, 1e-4);
    EXPECT_NEAR(world.Eval("moving[1][2]").ToNumber(), 4.5, 1e-4);
    // Four units at speed 5 take 24 frames, so 30 are enough to arrive.
    world.Frames(30);
    EXPECT_NEAR(world.Position("1_1").x, 8.5f, 1e-4);
    EXPECT_NEAR(world.Position("1_1").z, 4.5f, 1e-4);
    EXPECT_FALSE(world.manager->Find("1_1")->IsMoving());

    // From 11.5 the cell at x 14 blocks the third probe: the walk ends before it.
    world.Lua(R"lua(
        hero.transform.position = V(11.5, 0, 4.5)
        send("VIRTURAL_STICK_CONTROL", V(0, 0, 1))
    )lua");
    // The probes from 11.5 land on 12.5, 13.5 and 14.5; the third is in the blocked cell, so the
    // target is the second.
    EXPECT_NEAR(world.Eval("moving[2][1]").ToNumber(), 13.5, 1e-4);
    // Right against the wall the stick only turns the player; pushed sideways it goes along the camera's right,
    // which is -z while the camera looks along +x, and stops one probe short of the fifth (off the grid's edge).
    world.Lua(R"lua(
        hero.transform.position = V(13.5, 0, 4.5)
        send("VIRTURAL_STICK_CONTROL", V(0, 0, 1))
    )lua");
    EXPECT_EQ(world.Eval("#moving"), Value(2));
    // No frame ran since the walk toward 13.5 began, so the blocked stick message must also have
    // ended that walk.
    EXPECT_FALSE(world.manager->Find("1_1")->IsMoving());
    world.Lua(R"lua(send("VIRTURAL_STICK_CONTROL", V(1, 0, 0)))lua");
    // Lua counts from 1, so this is the z of the third walk. The probes from 4.5 land on 3.5, 2.5,
    // 1.5, 0.5 and -0.5, and the fourth is the target.
    EXPECT_NEAR(world.Eval("moving[3][2]").ToNumber(), 0.5, 1e-4);
}

TEST(Movement, ARushStopsAtAWallAndAKnockBackFacesAwayAndReportsItsEnd) {
    EntityWorld world;
    TestMap map(EntityWorld::kSide, EntityWorld::kSide);
    map.Block(20, 10);
    world.WriteNavigationMap("field", map);
    world.Lua(R"lua(
        send("CREATE_ASTAR", "field")
        spawn("CREATE_MONSTER", "2_1", 5, V(10.5, 0, 10.5))
        rushes, backs = 0, 0
        send("ENTITY_RUSHING_CALLBACK", function(target) rushes = rushes + 1 end, "2_1")
        send("ENTITY_MOVE_ADD_BITBACKOVER_CALLLBACK", function() backs = backs + 1 end, "2_1")
        send("ENTITY_MOVE_RUSH_TO_TARGET", V(25.5, 0, 10.5), "2_1")
    )lua");
    // Six steps of 4/3 take the monster from 10.5 to 18.5. One more step and the extra unit would
    // reach 20.83, inside the blocked cell, so it has stopped well within ten frames.
    world.Frames(10);
    // 40 units a second: a step of 4/3 with a probe of one more unit; it stops where the next probe hits x 20.
    const Vector3 stopped = world.Position("2_1");
    EXPECT_LT(stopped.x, 20.0f);
    EXPECT_GT(stopped.x, 16.0f);
    const Value rushesBefore = world.Eval("rushes");
    world.Frames(3);
    // A stopped rush is over and not merely held up: further frames neither move the monster nor
    // fire its callback.
    EXPECT_EQ(world.Position("2_1"), stopped);
    EXPECT_EQ(world.Eval("rushes"), rushesBefore);

    // Knocked back toward -x: it moves, faces +x (away from its travel) and reports the end once.
    world.Lua(R"lua(
        send("ENTITY_DEAD", nil, "2_1")
        send("ENTITY_MOVE_RUSH_TO_TARGET", V(2.5, 0, 10.5), "2_1")   -- the dead do not rush
        send("ENTITY_HIT_BACK_TO_TARGET", V(12.5, 0, 10.5), "2_1")   -- but they are knocked back
    )lua");
    world.Frames(1);
    const float yaw = world.manager->Find("2_1")->transform().eulerAngles().y;
    // A yaw of 90 looks along +x, the same convention as the camera in the stick test.
    EXPECT_NEAR(yaw, 90.0f, 1e-3);
    world.Frames(10);
    EXPECT_NEAR(world.Position("2_1").x, 12.5f, 1e-4);
    EXPECT_EQ(world.Eval("backs"), Value(1));

    // Knocked toward the wall from the cell before it: it stays, but still turns away from where it was thrown.
    world.manager->Find("2_1")->transform().SetPosition({19.5f, 0, 10.5f});
    world.Lua(R"lua(send("ENTITY_HIT_BACK_TO_TARGET", V(25.5, 0, 10.5), "2_1"))lua");
    world.Frames(1);
    // Only x and z are compared, so settling onto the ground's height does not count as movement.
    EXPECT_EQ(HorizontalDistance(world.Position("2_1"), {19.5f, 0, 10.5f}), 0.0f);
    EXPECT_NEAR(world.manager->Find("2_1")->transform().eulerAngles().y, 270.0f, 1e-3);
    // The end is reported even though the knock-back covered no distance.
    EXPECT_EQ(world.Eval("backs"), Value(2));
}

TEST(Movement, ACallbackMayRemoveItsOwnEntityOrCreateOthersMidTick) {
    EntityWorld world;
    world.WriteNavigationMap("field", TestMap(EntityWorld::kSide, EntityWorld::kSide));
    world.Lua(R"lua(
        send("CREATE_ASTAR", "field")
        spawn("CREATE_MONSTER", "2_1", 5, V(1, 0, 1))
        spawn("CREATE_MONSTER", "2_2", 5, V(1, 0, 5))
        steps = 0
        -- The knock-back's callback runs inside the registry's tick: on its second step it removes its own
        -- entity and makes another, which walks off.
        send("ENTITY_RUSHING_CALLBACK", function()
            steps = steps + 1
            if steps == 2 then
                send("REMOVE_ENTITY", nil, "2_1")
                spawn("CREATE_MONSTER", "2_3", 5, V(3, 0, 3))
                send("ENTITY_MOVE_TO", V(9, 0, 3), "2_3")
            end
        end, "2_1")
        send("ENTITY_HIT_BACK_TO_TARGET", V(20, 0, 1), "2_1")
        -- The walker's arrival callback removes it from inside its own walking step.
        send("ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK", function() send("REMOVE_ENTITY", nil, "2_2") end, "2_2")
        send("ENTITY_MOVE_TO", V(1.3, 0, 5), "2_2")
    )lua");
    // The new monster walks 6 units at speed 5, which takes 36 frames after its creation in the
    // second step.
    world.Frames(60);
    // A count that stays at 2 shows that the knock-back of the removed entity makes no further
    // callbacks.
    EXPECT_EQ(world.Eval("steps"), Value(2));
    // The removed entities must leave the tick order too, while the one created during the tick
    // must have joined it.
    EXPECT_EQ(world.manager->TickOrder(), (std::vector<std::string>{"2_3"}));
    EXPECT_EQ(world.Eval("Engine.SceneObject.Find('2_1') == nil and Engine.SceneObject.Find('2_2') == nil"),
              Value(true));
    EXPECT_NEAR(world.Position("2_3").x, 9.0f, 0.1f);

    // Inside a message too: the walk's first callback and a landing's callback remove their entities.
    world.Lua(R"lua(
        spawn("CREATE_MONSTER", "2_4", 5, V(3, 0, 8))
        send("ENTITY_MOVING_CALLBACK", function() send("REMOVE_ENTITY", nil, "2_4") end, "2_4")
        send("ENTITY_MOVE_TO", V(9, 0, 8), "2_4")
        spawn("CREATE_MONSTER", "2_5", 5, V(3, 0, 9))
        send("ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK", function() send("REMOVE_ENTITY", nil, "2_5") end, "2_5")
        send("ENTITY_JUMP_TO", V(5, 0, 9), "2_5")
    )lua");
    // The frames let the jump land, which triggers the removal of 2_5; 2_4 was already removed
    // inside its own ENTITY_MOVE_TO message.
    world.Frames(60);
    EXPECT_EQ(world.manager->TickOrder(), (std::vector<std::string>{"2_3"}));
}

}  // namespace
}  // namespace kv
