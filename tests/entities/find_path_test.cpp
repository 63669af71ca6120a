#include "base/text.h"
#include "entities/entity_world.h"
#include "entities/parts/find_path_part.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::EntityWorld;
using testing::TestMap;

/// A world whose navigation map has a wall along x 10 from z 0 to z 12, loaded by a script; one monster with a
/// movement part and a path-following part whose callbacks the script records.
struct PathWorld {
    PathWorld() {
        TestMap map(EntityWorld::kSide, EntityWorld::kSide);
        for (int z = 0; z <= 12; ++z) map.Block(10, z);
        world.WriteNavigationMap("walled", map);
        world.Lua(R"lua(
            send("CREATE_ASTAR", "walled")
            spawn("CREATE_MONSTER", "2_1", 5, V(2.5, 0, 2.5))
            reached, paths, waypoints, overs = {}, {}, 0, 0
            send("ENTITY_ADD_FINDPATH_PART", {speed = 30, callback = function(reason) reached[#reached + 1] = reason end}, "2_1")
            send("ENTITY_COMPLETE_FINDPATH", function(text) paths[#paths + 1] = text or "failed" end, "2_1")
            send("ENTITY_MOVING_CALLBACK", function(x, z) waypoints = waypoints + 1 end, "2_1")
            send("ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK", function() overs = overs + 1 end, "2_1")
        )lua");
    }
    /// Runs frames until the walk ends, checking that no frame moves more than half a unit or goes through the wall.
    int WalkToTheEnd() {
        Vector3 previous = world.Position("2_1");
        int frames = 0;
        for (; frames < 600 && world.Eval("#reached") == Value(0); ++frames) {
            world.Frames(1);
            const Vector3 now = world.Position("2_1");
            EXPECT_LE(std::hypot(now.x - previous.x, now.z - previous.z), 0.5f + 1e-4f);
            // The look-ahead cuts corners: at the wall's end the walker may brush its last cell, never more.
            EXPECT_TRUE(Util::CheckWalkPoint(now) || now.z >= 12) << now.x << ", " << now.z;
            previous = now;
        }
        return frames;
    }
    EntityWorld world;
};

size_t Fields(const Value& text) { return text::Split(text.ToString(), '|').size(); }

float DistanceTo(Vector3 at, float x, float z) { return std::hypot(at.x - x, at.z - z); }

TEST(PathFollowing, AStraightPathShrinksToItsEndsAndIsWalkedToTheEnd) {
    PathWorld w;
    w.world.Lua(R"lua(send("ENTITY_AUTO_MOVETO", "8.5|2.5", "2_1"))lua");
    w.WalkToTheEnd();
    EXPECT_EQ(Fields(w.world.Eval("paths[1]")), 4u);  // x and z of the two ends
    EXPECT_EQ(w.world.Eval("reached[1]"), Value(0));
    EXPECT_EQ(w.world.Eval("#reached"), Value(1));
    EXPECT_EQ(w.world.Eval("overs"), Value(1));
    EXPECT_EQ(w.world.Eval("waypoints"), Value(1));  // the first waypoint of the new path
    EXPECT_LE(DistanceTo(w.world.Position("2_1"), 8.5f, 2.5f), 0.2f + 1e-4f);
}

TEST(PathFollowing, APathAroundAWallKeepsItsCornerAndNeverCrossesTheWall) {
    PathWorld w;
    w.world.Lua(R"lua(send("ENTITY_AUTO_MOVETO", "14.5|2.5", "2_1"))lua");
    w.WalkToTheEnd();
    EXPECT_GE(Fields(w.world.Eval("paths[1]")), 6u);  // at least one corner past the wall's end
    EXPECT_EQ(w.world.Eval("reached[1]"), Value(0));
    EXPECT_LE(DistanceTo(w.world.Position("2_1"), 14.5f, 2.5f), 0.2f + 1e-4f);
    EXPECT_GE(w.world.Eval("waypoints").ToNumber(), 2);
}

TEST(PathFollowing, CancellingStopsAFollowerAndDropsAPendingPath) {
    PathWorld w;
    w.world.Lua(R"lua(send("ENTITY_CANCEL_AUTO_MOVETO", nil, "2_1"))lua");  // idle: nobody hears of it
    EXPECT_EQ(w.world.Eval("#reached + overs"), Value(0));
    w.world.Lua(R"lua(send("ENTITY_AUTO_MOVETO", "8.5|20.5", "2_1"))lua");
    w.world.Frames(5);
    w.world.Lua(R"lua(send("ENTITY_CANCEL_AUTO_MOVETO", nil, "2_1"))lua");
    EXPECT_EQ(w.world.Eval("reached[1]"), Value(1));
    EXPECT_EQ(w.world.Eval("overs"), Value(1));
    const Vector3 stopped = w.world.Position("2_1");
    w.world.Frames(5);
    EXPECT_EQ(w.world.Position("2_1"), stopped);
    // A cancel while the request is pending drops its path when it comes back.
    w.world.Lua(R"lua(
        send("ENTITY_AUTO_MOVETO", "8.5|2.5", "2_1")
        send("ENTITY_CANCEL_AUTO_MOVETO", nil, "2_1")
    )lua");
    w.world.Frames(5);
    EXPECT_EQ(w.world.Eval("#paths"), Value(1));
    EXPECT_EQ(w.world.Position("2_1"), stopped);
    EXPECT_EQ(w.world.Eval("pcall(send, 'ENTITY_AUTO_MOVETO', 'here|there', '2_1')"), Value(false));
}

TEST(PathFollowing, TheReachCallbackMayRemoveItsOwnEntity) {
    PathWorld w;
    w.world.Lua(R"lua(
        spawn("CREATE_MONSTER", "2_2", 5, V(20.5, 0, 20.5))
        send("ENTITY_ADD_FINDPATH_PART", {callback = function() send("REMOVE_ENTITY", nil, "2_2") end}, "2_2")
        send("ENTITY_AUTO_MOVETO", "24.5|20.5", "2_2")
    )lua");
    w.world.Frames(120);
    EXPECT_EQ(w.world.manager->Find("2_2"), nullptr);
    EXPECT_EQ(w.world.manager->TickOrder(), (std::vector<std::string>{"2_1"}));
}

TEST(PathFollowing, SteeringByVelocitySlowsWhereItFacesAwayOrNearsTheEnd) {
    PathWorld w;
    auto* part = static_cast<FindPathPart*>(w.world.manager->Find("2_1")->GetPart(6));
    ASSERT_TRUE(part);
    w.world.Lua(R"lua(send("ENTITY_AUTO_MOVETO", "8.5|2.5", "2_1"))lua");
    for (int frames = 0; frames < 30 && !part->following(); ++frames) w.world.Frames(1);
    ASSERT_TRUE(part->following());
    auto& body = w.world.manager->Find("2_1")->transform();
    const float y = body.position().y;
    EXPECT_EQ(part->GetFeetPosition(), body.position());

    // Speed 30 at the fixed step: at most half the way to the look-ahead point a frame, and slower within 0.6 of it.
    const struct {
        float x, yaw;
        Vector3 velocity;
    } cases[] = {
        {5.0f, 90, {15, 0, 0}},      // the look-ahead point 1 ahead: 30, limited to 1 / (2 / 30)
        {8.2f, 90, {4.5f, 0, 0}},    // 0.3 before the end: half the speed, limited to 0.3 / (2 / 30)
        {5.0f, 270, {-1.5f, 0, 0}},  // facing away: the least share of the speed, along its own forward
    };
    for (const auto& c : cases) {
        body.SetRotation(engine::EulerToQuaternion({0, c.yaw, 0}));
        const Vector3 velocity = part->CalculateVelocity({c.x, y, 2.5f});
        EXPECT_NEAR(glm::length(velocity - c.velocity), 0, 1e-3f) << c.x << " facing " << c.yaw;
    }
    EXPECT_EQ(w.world.Eval("#reached"), Value(0));
    EXPECT_EQ(part->CalculateVelocity({8.5f, y, 2.5f}), Vector3(0.0f)) << "at the end";
    EXPECT_FALSE(part->following());
    EXPECT_EQ(w.world.Eval("reached[1]"), Value(0));

    part->OnSearchPathError();  // what a failed request does, also when not moving
    EXPECT_EQ(w.world.Eval("paths[#paths]"), Value("failed"));
    EXPECT_EQ(w.world.Eval("reached[2]"), Value(2));
    EXPECT_EQ(FindPathPart::XZSqrMagnitude({1, 5, 2}, {4, -7, 6}), 25.0f) << "height is left out";
}

TEST(PathFollowing, ShortcutsAreRefusedWhereTheLineTouchesABlockedCell) {
    EntityWorld world;
    TestMap map(8, 8);
    map.Block(2, 2);
    const std::string bytes = map.Bytes();
    Util::PathFinding().CreateAStar().initMapdata(&bytes);
    world.Lua(R"lua(spawn("CREATE_MONSTER", "2_1") send("ENTITY_ADD_FINDPATH_PART", {}, "2_1"))lua");
    auto* part = static_cast<FindPathPart*>(world.manager->Find("2_1")->GetPart(6));
    const struct {
        int sx, sy, ex, ey;
        bool barrier;
    } cases[] = {
        {0, 0, 5, 0, false},  // along a free row
        {0, 2, 5, 2, true},   // through the blocked cell
        {0, 0, 4, 4, true},   // a diagonal whose samples fall on the corners around it
        {0, 3, 4, 1, true},   // a line whose samples touch the cell
        {3, 0, 3, 5, true},   // a column whose left neighbour is blocked between the ends
        {4, 0, 4, 5, false}, {1, 1, 1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(part->hasBarrier(c.sx, c.sy, c.ex, c.ey), c.barrier)
            << c.sx << "," << c.sy << " to " << c.ex << "," << c.ey;
}

}  // namespace
}  // namespace kv
