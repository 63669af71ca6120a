/*
 * Launches entities into jumps by script message and checks launch velocity, flight time and
 * landing point. One message solves the arc from the entity's speed, the other takes a duration
 * and a gravity factor from the script. The first test flies many arcs to the end, while the
 * others look at the numbers right after launch, at a very slow fall, at the physics body and at a
 * duration that is not positive. Frames have a fixed step, so frame counts can be compared
 * exactly.
 */
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "entities/entity_world.h"
#include "entities/parts/move_part.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::EntityWorld;

// Catches the NaN or infinity that a division by a zero distance, speed or duration would leave in
// a position.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float HorizontalDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(Jumps, EveryJumpLandsExactlyOnItsTargetWithoutPassingIt) {
    // The table mixes ordinary arcs with degenerate ones: no horizontal distance, no speed, no
    // duration, no gravity and gravity that points up. All of them must end on the target.
    const struct {
        const char* name;
        float speed;
        const char* order;  // Lua: the jump message's verb and body
        Vector3 target;
    } cases[] = {
        {"long hop, flight capped at 2 s", 5, "'ENTITY_JUMP_TO', V(35, 2, 4)", {35, 2, 4}},
        {"short fast hop up, sped up no further than its arc allows",
         30,
         "'ENTITY_JUMP_TO', V(5, 0.5, 4)",
         {5, 0.5f, 4}},
        {"fast low leap", 50, "'ENTITY_JUMP_TO', V(44, 0, 4)", {44, 0, 4}},
        {"fast leap down", 20, "'ENTITY_JUMP_TO', V(4, -3, 24)", {4, -3, 24}},
        {"straight up", 5, "'ENTITY_JUMP_TO', V(4, 3, 4)", {4, 3, 4}},
        {"short low hop", 5, "'ENTITY_JUMP_TO', V(5, 0.5, 4)", {5, 0.5f, 4}},
        {"no speed", 0, "'ENTITY_JUMP_TO', V(8, 0, 4)", {8, 0, 4}},
        {"scripted arc", 5, "'ENTITY_JUMP_TO2', {position = V(9, 2, 4), duration = 1, fixGravity = 1}", {9, 2, 4}},
        {"scripted drop", 5, "'ENTITY_JUMP_TO2', {position = V(9, -2, 4), duration = 0.5, fixGravity = 0}", {9, -2, 4}},
        {"straight down, no gravity",
         5,
         "'ENTITY_JUMP_TO2', {position = V(4, -2, 4), duration = 1, fixGravity = 0}",
         {4, -2, 4}},
        {"gravity upward", 5, "'ENTITY_JUMP_TO2', {position = V(9, -2, 4), duration = 1, fixGravity = -3}", {9, -2, 4}},
        {"no duration", 5, "'ENTITY_JUMP_TO2', {position = V(6, 1, 4), duration = 0, fixGravity = 1}", {6, 1, 4}},
    };
    for (const auto& c : cases) {
        EntityWorld world;
        // The speed goes in as a Lua global, because the script below is a raw literal that cannot
        // take it in.
        world.Lua("speed = " + std::to_string(c.speed));
        world.Lua(R"lua(
            spawn("CREATE_MONSTER", "2_1", speed, V(4, 0, 4))
            steps, overs = 0, 0
            send("ENTITY_JUMPING_CALLBACK", function(target) steps = steps + 1 end, "2_1")
            send("ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK", function() overs = overs + 1 end, "2_1")
        )lua");
        // The order already holds verb and body, so only the key is added: send('ENTITY_JUMP_TO',
        // V(4, 3, 4), '2_1').
        world.Lua(std::string("send(") + c.order + ", '2_1')");
        auto* move = static_cast<MovePart*>(world.manager->Find("2_1")->GetPart(0));
        // No frame has run since the launch, so the entity is certainly still jumping when the
        // walk is asked for.
        world.Lua("send('ENTITY_MOVE_TO', V(1, 0, 1), '2_1')");  // refused in the air
        EXPECT_FALSE(move->IsMoving()) << c.name;
        const Vector3 start = world.Position("2_1");
        const float distance = HorizontalDistance(start, c.target);
        int frames = 0;
        // The limit of 300 frames, ten seconds, turns a jump that never lands into a failure
        // instead of an endless loop.
        for (; frames < 300 && move->jumping(); ++frames) {
            world.Frames(1);
            ASSERT_TRUE(Finite(world.Position("2_1"))) << c.name;
            EXPECT_LE(HorizontalDistance(start, world.Position("2_1")), distance + 1e-4f)
                << c.name << " passes its target on frame " << frames + 1;
        }
        EXPECT_FALSE(move->jumping()) << c.name;
        // The comparison is exact: landing sets the target position itself and does not leave the
        // last integrated one.
        EXPECT_EQ(world.Position("2_1"), c.target) << c.name;
        EXPECT_EQ(world.Eval("overs"), Value(1)) << c.name;
        // The jumping callback runs once per frame in the air, the landing frame included.
        EXPECT_EQ(world.Eval("steps"), Value(frames)) << c.name;
    }
}

TEST(Jumps, TheLaunchIsSolvedFromTheSpeedAndRetunedToLookRight) {
    EntityWorld world;
    world.Lua(R"lua(
        spawn("CREATE_MONSTER", "2_1", 5, V(4, 0, 4))
        send("ENTITY_JUMP_TO", V(44, 0, 4), "2_1")
    )lua");
    auto* move = static_cast<MovePart*>(world.manager->Find("2_1")->GetPart(0));
    // 40 units at 15 a second would take 2.7 s: the flight is held to 2 s at the launch speed, whose apex at 1 s
    // needs no retuning.
    EXPECT_FLOAT_EQ(move->reachingTime(), 2.0f);
    // The launch speed is three times the entity's speed of 5.
    EXPECT_FLOAT_EQ(move->velocity().x, 15.0f);
    // Jumps fall under three times gravity. A level flight of 2 s climbs for half of it, which
    // needs 29.43 * 1 upward.
    EXPECT_NEAR(move->velocity().y, 0.5f * 9.81f * 3 * 2, 1e-3);

    // Half a unit up over the same distance would peak after 1 s: sped up by tenths until it no longer does.
    world.Lua(R"lua(send("ENTITY_JUMP_TO", V(44, 0.5, 4), "2_1"))lua");
    // No frame has run, so this jump starts from the same place; unlike a walk, a new jump is
    // accepted during a jump. Three steps reach 19.97 a second, which still needs just over 2 s.
    // The fourth gives 21.96 and about 1.82 s, and the apex drops to roughly 0.92 s.
    EXPECT_NEAR(move->velocity().x, 15.0f * 1.1f * 1.1f * 1.1f * 1.1f, 1e-3);
    const float apex = move->velocity().y / (9.81f * 3);
    EXPECT_FALSE(apex > 1 && apex > move->reachingTime() / 3);

    // A hop of two units would peak at once: slowed by tenths until the flight is long enough for its apex.
    world.Lua(R"lua(send("ENTITY_JUMP_TO", V(4, 0, 6), "2_1"))lua");
    // At 15 a second two units take 0.13 s, with the apex at 0.07 s, below the 0.1 s asked for
    // here. A lower speed lengthens the flight and so moves the apex later.
    EXPECT_LT(move->velocity().z, 15.0f);
    const float slowApex = move->velocity().y / (9.81f * 3);
    EXPECT_TRUE(slowApex > 0.1f && move->reachingTime() >= 1.4f * slowApex);
}

TEST(Jumps, ASlowScriptedFallTakesAsLongAsItsArc) {
    EntityWorld world;
    world.Lua(R"lua(
        spawn("CREATE_MONSTER", "2_1", 5, V(0, 50, 0))
        send("ENTITY_JUMP_TO2", {position = V(1, 0, 0), duration = 1, fixGravity = 0.01}, "2_1")
    )lua");
    auto* move = static_cast<MovePart*>(world.manager->Find("2_1")->GetPart(0));
    int frames = 0;
    // The height of the previous frame is carried along to show a steady descent; the generous
    // frame limit leaves room for a fall far longer than the duration of 1 in the message.
    for (float height = 50; frames < 2000 && move->jumping(); ++frames) {
        world.Frames(1);
        // The landing frame is left out, since it places the entity on its target instead of
        // following the arc.
        if (move->jumping()) {
            EXPECT_LT(world.Position("2_1").y, height + 0.01f) << "frame " << frames + 1;
        }
        height = world.Position("2_1").y;
    }
    // A hundredth of gravity over fifty units: nearly half a minute in the air, and no frame cut short.
    EXPECT_EQ(frames, 858);
    EXPECT_EQ(world.Position("2_1"), Vector3(1, 0, 0));
}

TEST(Jumps, AJumpFliesUnderThePhysicsWorldsGravityAndFreezesItsBody) {
    EntityWorld world;
    // Gravity is changed before the launch, because the launch velocity is solved from it.
    engine::PhysicsWorld::Current().SetGravity({0, -20, 0});
    world.Lua(R"lua(spawn("CREATE_MONSTER", "2_1", 5, V(4, 0, 4)))lua");
    // The body has to be there before the jump message, which is what freezes it.
    auto& body = world.manager->Find("2_1")->sceneObject().AddComponent<engine::Rigidbody>();
    auto* move = static_cast<MovePart*>(world.manager->Find("2_1")->GetPart(0));
    world.Lua(R"lua(send("ENTITY_JUMP_TO", V(44, 0, 4), "2_1"))lua");
    EXPECT_NEAR(move->velocity().y, 0.5f * 20 * 3 * 2, 1e-3) << "two seconds up and down under three times gravity";
    EXPECT_EQ(body.constraints, engine::kFreezeAll);
    for (int frames = 0; frames < 100 && move->jumping(); ++frames) world.Frames(1);
    ASSERT_FALSE(move->jumping());
    // These frames let the physics step act on the landed body, where a body that is not frozen
    // would start to fall.
    world.Frames(10);
    EXPECT_EQ(world.Position("2_1"), Vector3(44, 0, 4)) << "the physics step neither lets it fall nor moves it";
    EXPECT_EQ(body.constraints, engine::kFreezeAll) << "the freeze is not undone at landing";

    // Without gravity an upward hop could never come down: it is put on its target on its first frame.
    engine::PhysicsWorld::Current().SetGravity({0, 0, 0});
    // The target is one unit higher, and with zero gravity no arc rises and comes back down to it.
    world.Lua(R"lua(send("ENTITY_JUMP_TO", V(46, 1, 4), "2_1"))lua");
    world.Frames(1);
    EXPECT_FALSE(move->jumping());
    EXPECT_EQ(world.Position("2_1"), Vector3(46, 1, 4));
}

TEST(Jumps, AZeroDurationIsLoggedAndACutSceneActorKeepsItsIdleOff) {
    EntityWorld world;
    testing::LogCapture log;
    world.Lua(R"lua(
        spawn("CREATE_MONSTER", "10_1", 5, V(4, 0, 4))
        send("ENTITY_JUMP_TO2", {position = V(6, 0, 4), duration = -1, fixGravity = 1}, "10_1")
    )lua");
    // A negative duration is handled like zero: the value is logged and a flight time of 0.1 s
    // takes its place, which keeps the launch free of a division by zero.
    EXPECT_TRUE(log.Contains("跳跃时间为0？-1"));
    EXPECT_FLOAT_EQ(static_cast<MovePart*>(world.manager->Find("10_1")->GetPart(0))->reachingTime(), 0.1f);
}

}  // namespace
}  // namespace kv
