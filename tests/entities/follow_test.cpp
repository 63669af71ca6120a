/*
 * Checks that a following entity takes its target's position plus an offset on every tick, and
 * moves to the origin once the target is destroyed. The leader is spawned first and ticks first,
 * so the follower shows no lag of a frame.
 */
#include "entities/entity_world.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::EntityWorld;

TEST(Following, AFollowerSitsOnItsTargetEveryFrameAndAtTheOriginWithoutOne) {
    EntityWorld world;
    world.Lua(R"lua(
        leader = spawn("CREATE_MONSTER", "2_1", 12, V(3, 0, 3))
        spawn("CREATE_PET", "11_1", nil, V(9, 9, 9))
        send("ENTITY_ADD_FOLLOW_PART", leader, "11_1")
        send("ENTITY_MOVE_TO", V(20, 0, 3), "2_1")
    )lua");
    for (int frame = 0; frame < 20; ++frame) {
        world.Frames(1);
        EXPECT_EQ(world.Position("11_1"), world.Position("2_1")) << frame;  // ticked after its leader
    }
    // An offset change moves the follower at once.
    auto* follower = world.manager->Find("11_1");
    follower->SendMessageToPart(PartName::Follow,
                                Message(std::string("FOLLOW_PART_CHANGE_RELATIVE_POS"), Vector3(0, 2, -1)));
    EXPECT_EQ(world.Position("11_1"), world.Position("2_1") + Vector3(0, 2, -1));
    // A number is no scene object, so the message raises a script error, which pcall turns into
    // false.
    EXPECT_EQ(world.Eval("pcall(send, 'FOLLOW_PART_CHANGE_TARGET', 7, '11_1')"), Value(false));
    world.Lua(R"lua(leader:Destroy())lua");
    world.Frames(2);
    // Without a target the offset is not applied either.
    EXPECT_EQ(world.Position("11_1"), Vector3(0, 0, 0));
    world.Lua(R"lua(
        other = Engine.SceneObject.New("post")
        other.transform.position = V(5, 1, 5)
        send("FOLLOW_PART_CHANGE_TARGET", other, "11_1")
    )lua");
    world.Frames(1);
    // The offset outlives the change of target: (5, 1, 5) plus (0, 2, -1).
    EXPECT_EQ(world.Position("11_1"), Vector3(5, 3, 4));
    EXPECT_EQ(world.Eval("pcall(send, 'ENTITY_ADD_FOLLOW_PART', other, '11_1')"), Value(false));  // one per kind
}

}  // namespace
}  // namespace kv
