/*
 * Checks how Util probes for walkable ground, with a small grid and with none. The grid lives in
 * the path finder that Util hands out, so loading order decides the answers: the last test asks
 * first without a Grid, then creates one and asks again.
 */
#include "entities/entity_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace kv {
namespace {

using engine::Vector3;
using testing::TestMap;

/// A client with a 32 x 32 grid loaded, one cell blocked where a test says.
struct Grid {
    explicit Grid(int blockedX = -1, int blockedZ = -1) {
        TestMap map(32, 32);
        if (blockedX >= 0) map.Block(blockedX, blockedZ);
        const std::string bytes = map.Bytes();
        Util::PathFinding().CreateAStar().initMapdata(&bytes);
    }
    // Members are built before the constructor body runs, so the engine exists by the time the map
    // is loaded.
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
};

TEST(WalkPoint, ProbesWholeUnitsAndStopsOneStepShort) {
    // From x 10.5 the probes fall on 11.5, 12.5 and so on. With cell 13 blocked the third probe,
    // 13.5, fails and the point is 12.5. Unblocked, distance 5 ends at 15.5 and gives 14.5.
    const struct {
        const char* name;
        int blockedX;
        float distance;
        bool result;
        Vector3 point;
    } cases[] = {
        {"free", -1, 5, true, {14.5f, 0, 10.5f}},
        {"third probe blocked", 13, 5, true, {12.5f, 0, 10.5f}},
        {"first probe blocked", 11, 5, false, {10.5f, 0, 10.5f}},
        {"under two units", -1, 1.5f, true, {10.5f, 0, 10.5f}},
        {"under one unit", -1, 0.9f, false, {10.5f, 0, 10.5f}},
        {"not a number", -1, NAN, false, {10.5f, 0, 10.5f}},
        {"off the grid and far", -1, 1e30f, true, {10.5f + 1e30f, 0, 10.5f}},
    };
    for (const auto& c : cases) {
        Grid grid(c.blockedX, 10);
        Vector3 point;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Util::GetWalkPoint({10.5f, 0, 10.5f}, {1, 0, 0}, c.distance, point), c.result) << c.name;
        // At 1e30 a float no longer changes when one is added, so stepping by units cannot reach
        // such a distance.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
            << c.name << ": a probe without end";
        EXPECT_EQ(point, c.point) << c.name;
    }
}

TEST(WalkPoint, WithoutAGridNothingIsWalkableAndTheProbeStaysPut) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    Vector3 point;
    EXPECT_FALSE(Util::GetWalkPoint({1, 0, 1}, {1, 0, 0}, 5, point));
    EXPECT_EQ(point, Vector3(1, 0, 1));
    EXPECT_FALSE(Util::CheckWalkPoint({1, 0, 1}));
    EXPECT_EQ(Util::GetTerrainHeight(1, 1, 7.5f), 7.5f);
    Grid grid(3, 4);
    EXPECT_TRUE(Util::CheckWalkPoint({1.5f, 0, 1.5f}));
    EXPECT_FALSE(Util::CheckWalkPoint({3.5f, 0, 4.5f}));
    EXPECT_FALSE(Util::CheckWalkPoint({-0.5f, 0, -3.5f}));
}

}  // namespace
}  // namespace kv
