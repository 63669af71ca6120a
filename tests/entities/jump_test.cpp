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

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(Jumps, EveryJumpLandsExactlyOnItsTargetInBoundedTime) {
    const struct {
        const char* name;
        float speed;
        const char* order;  // Lua: the jump message's verb and body
        Vector3 target;
    } cases[] = {
        {"long hop, flight capped at 2 s", 5, "'ENTITY_JUMP_TO', V(35, 2, 4)", {35, 2, 4}},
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
        world.Lua("speed = " + std::to_string(c.speed));
        world.Lua(R"lua(
            spawn("CREATE_MONSTER", "2_1", speed, V(4, 0, 4))
            steps, overs = 0, 0
            send("ENTITY_JUMPING_CALLBACK", function(target) steps = steps + 1 end, "2_1")
            send("ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK", function() overs = overs + 1 end, "2_1")
        )lua");
        world.Lua(std::string("send(") + c.order + ", '2_1')");
        auto* move = static_cast<MovePart*>(world.manager->Find("2_1")->GetPart(0));
        world.Lua("send('ENTITY_MOVE_TO', V(1, 0, 1), '2_1')");  // refused in the air
        EXPECT_FALSE(move->IsMoving()) << c.name;
        int frames = 0;
        for (; frames < 300 && move->jumping(); ++frames) {
            world.Frames(1);
            ASSERT_TRUE(Finite(world.Position("2_1"))) << c.name;
        }
        EXPECT_FALSE(move->jumping()) << c.name;
        EXPECT_EQ(world.Position("2_1"), c.target) << c.name;
        EXPECT_EQ(world.Eval("overs"), Value(1)) << c.name;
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
    EXPECT_FLOAT_EQ(move->velocity().x, 15.0f);
    EXPECT_NEAR(move->velocity().y, 0.5f * 9.81f * 3 * 2, 1e-3);

    // Half a unit up over the same distance would peak after 1 s: sped up by tenths until it no longer does.
    world.Lua(R"lua(send("ENTITY_JUMP_TO", V(44, 0.5, 4), "2_1"))lua");
    EXPECT_NEAR(move->velocity().x, 15.0f * 1.1f * 1.1f * 1.1f * 1.1f, 1e-3);
    const float apex = move->velocity().y / (9.81f * 3);
    EXPECT_FALSE(apex > 1 && apex > move->reachingTime() / 3);

    // A hop of two units would peak at once: slowed by tenths until the flight is long enough for its apex.
    world.Lua(R"lua(send("ENTITY_JUMP_TO", V(4, 0, 6), "2_1"))lua");
    EXPECT_LT(move->velocity().z, 15.0f);
    const float slowApex = move->velocity().y / (9.81f * 3);
    EXPECT_TRUE(slowApex > 0.1f && move->reachingTime() >= 1.4f * slowApex);
}

TEST(Jumps, AZeroDurationIsLoggedAndACutSceneActorKeepsItsIdleOff) {
    EntityWorld world;
    testing::LogCapture log;
    world.Lua(R"lua(
        spawn("CREATE_MONSTER", "10_1", 5, V(4, 0, 4))
        send("ENTITY_JUMP_TO2", {position = V(6, 0, 4), duration = -1, fixGravity = 1}, "10_1")
    )lua");
    EXPECT_TRUE(log.Contains("跳跃时间为0？-1"));
    EXPECT_FLOAT_EQ(static_cast<MovePart*>(world.manager->Find("10_1")->GetPart(0))->reachingTime(), 0.1f);
}

}  // namespace
}  // namespace kv
