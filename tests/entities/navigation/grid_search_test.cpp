/*
 * Checks the grid search against hand-worked cases and against an independent Dijkstra search over
 * the same map description. A TestMap holds cells with links, penalties, areas and tags; the
 * fixture loads it and runs requests. Rules gives the cost of one step, which Dijkstra uses to
 * find the best cost and PathCost uses to price the path returned. Costs are compared instead of
 * node lists, because several paths may be equally cheap.
 */
#include "entities/navigation/astar_path.h"
#include "entities/navigation/test_map.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <random>

namespace kv {
namespace {

using testing::CellCentre;
using testing::LogCapture;
using testing::PathFinderFixture;
using testing::TestMap;

// The index of a direction is also its bit in gridFlags: 0 is -z, 1 is +x, 2 is +z, 3 is -x, and 4
// to 7 are the diagonals. Reordering these tables would break both the link test and the i < 4
// test for straight steps.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDz[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
// Costs in these tests are sums of non-negative numbers, so -1 cannot be mistaken for one.
constexpr int64_t kUnreachable = -1;

/// The rules of a request as the reference search sees them, straight from the map description.
struct Rules {
    // A mask with one bit per tag; -1 sets every bit, so no tag is closed.
    int enabledTags = -1;
    std::vector<int> tagPenalties = std::vector<int>(32, 0);

    // The tag sits in bits 19 to 23 of flags. With enabledTags = ~(1 << 3), a cell of tag 3 shifts
    // the mask's cleared bit into place and is refused.
    bool Enters(const TestMap::Cell& cell) const {
        return cell.block == 0 && ((enabledTags >> ((cell.flags >> 19) & 31)) & 1);
    }
    int64_t Entering(const TestMap::Cell& cell) const { return cell.penalty + tagPenalties[(cell.flags >> 19) & 31]; }
    /// The cost of the step from (x, z) in direction i, or kUnreachable when the map does not allow it.
    int64_t Step(const TestMap& map, int x, int z, int i) const {
        // The link bit comes from the cell being left, while blocking, tag and penalty come from
        // the cell being entered. A link can therefore be open one way and closed the other.
        // Entering a cell of penalty 800 costs 1800 straight on and 2214 diagonally.
        const int nx = x + kDx[i], nz = z + kDz[i];
        // The range check comes first because the lines below look up the target cell.
        if (nx < 0 || nz < 0 || nx >= map.width || nz >= map.depth) return kUnreachable;
        if (((map.at(x, z).gridFlags >> i) & 1) == 0 || !Enters(map.at(nx, nz))) return kUnreachable;
        return (i < 4 ? 1000 : 1414) + Entering(map.at(nx, nz));
    }
};

/// The cheapest cost from the start cell to every cell by plain Dijkstra over the map description.
std::vector<int64_t> Dijkstra(const TestMap& map, const Rules& rules, int sx, int sz) {
    std::vector<int64_t> cost(map.cells.size(), kUnreachable);
    using Entry = std::pair<int64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int start = sz * map.width + sx;
    // The start pays its own entering cost, and PathCost does the same, so the two totals can be
    // compared directly.
    cost[start] = rules.Entering(map.at(sx, sz));
    open.emplace(cost[start], start);
    while (!open.empty()) {
        const auto [c, index] = open.top();
        open.pop();
        // Improving a cell pushes a second entry and leaves the old one queued; an entry whose
        // cost no longer matches is outdated and skipped.
        if (c != cost[index]) continue;
        const int x = index % map.width, z = index / map.width;
        for (int i = 0; i < 8; ++i) {
            const int64_t step = rules.Step(map, x, z, i);
            if (step == kUnreachable) continue;
            const int next = (z + kDz[i]) * map.width + x + kDx[i];
            // The test for kUnreachable is needed because no cost is below -1, so the comparison
            // alone would never reach a new cell.
            if (cost[next] == kUnreachable || c + step < cost[next]) {
                cost[next] = c + step;
                open.emplace(cost[next], next);
            }
        }
    }
    return cost;
}

/// The cost of a found path under the map's rules, or kUnreachable when one of its steps is not allowed.
int64_t PathCost(const TestMap& map, const Rules& rules, const Path& p) {
    if (p.path.empty()) return kUnreachable;
    // Positions are in thousandths of a unit with the centre at +500, so 2500 / 1000 gives cell 2.
    auto cellOf = [](const GridNodeRef& node) { return std::pair{node.position.x / 1000, node.position.z / 1000}; };
    auto [x, z] = cellOf(p.path.front());
    int64_t cost = rules.Entering(map.at(x, z));
    for (size_t n = 1; n < p.path.size(); ++n) {
        const auto [nx, nz] = cellOf(p.path[n]);
        // Stays unreachable when the next node is not one of the eight neighbours, which also
        // rejects a jump or a repeated node.
        int64_t step = kUnreachable;
        for (int i = 0; i < 8; ++i)
            if (x + kDx[i] == nx && z + kDz[i] == nz) step = rules.Step(map, x, z, i);
        if (step == kUnreachable) return kUnreachable;
        cost += step;
        x = nx;
        z = nz;
    }
    return cost;
}

// Cell (2, 2) gives {2500, 30024, 2500}; the height is the 30.024 seen in the vector paths.
Int3 Centre(int x, int z) { return {x * 1000 + 500, 30024, z * 1000 + 500}; }

TEST(GridSearch, CrossesAnOpenMapOnTheDiagonal) {
    PathFinderFixture f;
    const TestMap map(10, 10);
    f.Load(map);
    const auto p = f.Search(CellCentre(0, 0), CellCentre(9, 9));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->CompleteState, PathCompleteState::Complete);
    // Nine diagonal steps join ten nodes, for a cost of 9 * 1414 = 12726.
    ASSERT_EQ(p->path.size(), 10u);
    EXPECT_EQ(PathCost(map, Rules{}, *p), 9 * 1414);
    EXPECT_EQ(p->path.back().position, Centre(9, 9));
    EXPECT_FLOAT_EQ(p->vectorPath.back().x, 9.5f);
    EXPECT_FLOAT_EQ(p->vectorPath.back().y, 30.024f);
}

TEST(GridSearch, EndsAtTheNearestCellOfTheStartsArea) {
    PathFinderFixture f;
    TestMap map(10, 10);
    map.Block(9, 9);
    for (int z = 0; z < 10; ++z) map.at(0, z).flags = 2u << 1;  // column 0 is area 2
    f.Load(map);
    // For the blocked corner, cells (8, 9) and (9, 8) are equally near, and the table pins the
    // second. The other point lies in cell (0, 5), whose nearest neighbour outside column 0 is (1,
    // 5).
    const struct {
        const char* what;
        glm::vec3 end;
        Int3 reached;
    } cases[] = {
        {"end in a blocked cell", CellCentre(9, 9), Centre(9, 8)},
        {"end in another area", {0.2f, 0.0f, 5.5f}, Centre(1, 5)},
    };
    for (const auto& c : cases) {
        const auto p = f.Search(CellCentre(5, 5), c.end);
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->CompleteState, PathCompleteState::Complete) << c.what;
        EXPECT_EQ(p->path.back().position, c.reached) << c.what;
    }
}

TEST(GridSearch, FailsWithTheReasonWhenNoCellQualifies) {
    PathFinderFixture f;
    // Only column 0 keeps its default area, so the end at x 250 is about 250 cells from the
    // nearest cell that the start could reach.
    TestMap map(300, 3);
    for (int x = 1; x < 300; ++x)
        for (int z = 0; z < 3; ++z) map.at(x, z).flags = 2u << 1;
    f.Load(map);
    const struct {
        const char* what;
        glm::vec3 start, end;
        const char* error;
    } cases[] = {
        {"the start's area lies far away", CellCentre(0, 1), CellCentre(250, 1),
         "Couldn't find a close node to the end point"},
        {"both points are far off the map",
         {-900, 0, -900},
         {-900, 0, 900},
         "Couldn't find close nodes to the start point or the end point"},
    };
    for (const auto& c : cases) {
        const auto p = f.Search(c.start, c.end);
        ASSERT_TRUE(p) << c.what;
        EXPECT_TRUE(p->error()) << c.what;
        EXPECT_EQ(p->errorLog, c.error) << c.what;
    }
}

TEST(GridSearch, AStartAndEndInOneCellGiveAOneNodePath) {
    PathFinderFixture f;
    f.Load(TestMap(4, 4));
    const auto p = f.Search({2.1f, 0, 2.2f}, {2.9f, 0, 2.8f});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->CompleteState, PathCompleteState::Complete);
    ASSERT_EQ(p->path.size(), 1u);
    EXPECT_EQ(p->path[0].position, Centre(2, 2));
}

TEST(GridSearch, FollowsOnlyTheLinksTheMapGives) {
    TestMap oneWay(4, 1);
    // Bit 1 is the +x direction. Cell 2 keeps its own link back, so the way from 3 to 0 stays
    // open.
    oneWay.at(1, 0).gridFlags = 0xFF & ~(1u << 1);  // no way from cell 1 to cell 2; back is open
    TestMap wall(4, 1);
    wall.Block(2, 0);  // linked to from both sides, but blocked
    const struct {
        const char* what;
        const TestMap& map;
        int from, to;
        bool found;
    } cases[] = {
        {"against a one-way link", oneWay, 0, 3, false},
        {"along a one-way link", oneWay, 3, 0, true},
        {"into a blocked cell", wall, 0, 3, false},
    };
    for (const auto& c : cases) {
        PathFinderFixture f;
        f.Load(c.map);
        const auto p = f.Search(CellCentre(c.from, 0), CellCentre(c.to, 0));
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->CompleteState, c.found ? PathCompleteState::Complete : PathCompleteState::Error) << c.what;
        if (!c.found) {
            // Start and end are both usable cells, so the failure comes from the search running
            // out of cells and not from looking up the end points.
            EXPECT_EQ(p->errorLog, "No open points, whole area searched") << c.what;
        }
    }
}

TEST(GridSearch, DetoursAroundAPenaltyOnlyWhenThatIsCheaper) {
    // Straight along row 0 costs 8000 plus the penalty; around it by two diagonals costs 8828.
    const struct {
        uint32_t penalty;
        bool detour;
    } cases[] = {{800, false}, {900, true}, {5000, true}};
    for (auto [penalty, detour] : cases) {
        PathFinderFixture f;
        TestMap map(9, 2);
        map.at(4, 0).penalty = penalty;
        f.Load(map);
        const auto p = f.Search(CellCentre(0, 0), CellCentre(8, 0));
        ASSERT_TRUE(p);
        EXPECT_EQ(PathCost(map, Rules{}, *p), detour ? 8828 : 8000 + penalty) << "penalty " << penalty;
    }
}

TEST(GridSearch, APointOnACellBoundaryGoesToTheEvenCell) {
    PathFinderFixture f;
    f.Load(TestMap(8, 8));
    // A boundary belongs to the even one of its two cells, as if x - 0.5 were rounded half to
    // even: 3.0 gives 2.5 and so 2, while 5.01 gives 4.51 and so 5. Points off the map are clamped
    // to the first or last column.
    const struct {
        float x;
        int cell;
    } cases[] = {{2.0f, 2}, {3.0f, 2}, {4.0f, 4}, {5.0f, 4}, {5.01f, 5}, {-3.0f, 0}, {1e9f, 7}};
    for (auto [x, cell] : cases) {
        const NNInfo nearest = f.host.GetNearest({x, 0.0f, 0.5f}, NNConstraint::None());
        // The point lies in row 0, so the node index equals the column.
        EXPECT_EQ(nearest.node, cell) << "x " << x;
    }
}

TEST(GridSearch, ReturnsAPathLongerThan1024NodesWholeWithAWarning) {
    const TestMap map = testing::Serpentine(64);
    PathFinderFixture f;
    f.Load(map);
    LogCapture log;
    const auto p = f.Search(CellCentre(0, 0), CellCentre(0, 62));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->CompleteState, PathCompleteState::Complete);
    // The path passes the 1024 nodes at which the warning is logged, and the cost check below
    // shows that nothing was cut off.
    EXPECT_GT(p->path.size(), 2000u);
    EXPECT_EQ(p->path.front().position, Centre(0, 0));
    EXPECT_EQ(p->path.back().position, Centre(0, 62));
    EXPECT_EQ(PathCost(map, Rules{}, *p), Dijkstra(map, Rules{}, 0, 0)[62 * 64]);
    EXPECT_TRUE(log.Contains("Inifinity loop? >1024 node path"));
}

/// A random map: blocked cells, penalties, tags and one-way links, all in one area.
TestMap RandomMap(uint32_t seed, int width, int depth) {
    // The standard fixes the output of mt19937, and using % instead of a distribution keeps the
    // maps the same on every platform. Adding or reordering a draw changes every map that follows.
    std::mt19937 random(seed);
    TestMap map(width, depth);
    for (TestMap::Cell& cell : map.cells) {
        if (random() % 100 < 22) cell.block = 1;
        if (random() % 100 < 30) cell.penalty = random() % 6000;
        cell.flags = (1u << 1) | ((random() % 4) << 19);
        // Each cell loses links independently, so the neighbour's link back usually remains and
        // the connection becomes one-way.
        for (int i = 0; i < 8; ++i)
            if (random() % 100 < 12) cell.gridFlags &= static_cast<uint16_t>(~(1u << i));
    }
    return map;
}

TEST(GridSearch, FindsTheCheapestPathsOfAReferenceSearch) {
    int compared = 0, unreachable = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        TestMap map = RandomMap(seed, 40 + 7 * seed, 50);
        // The last two maps cost nothing extra anywhere, which the search takes a shorter road for.
        if (seed >= 7)
            for (TestMap::Cell& cell : map.cells) cell.penalty = 0;
        // Even seeds close tag 3, and seeds 3 and 6 make tag 2 expensive. Seeds 7 and 8 get no tag
        // penalty, so those maps really are free of extra costs.
        Rules rules;
        if (seed % 2 == 0) rules.enabledTags = ~(1 << 3);  // tag 3 closed
        if (seed % 3 == 0) rules.tagPenalties[2] = 2500;
        PathFinderFixture f;
        f.Load(map);
        std::mt19937 random(seed * 7919);
        auto randomOpenCell = [&] {
            for (;;) {
                const int x = random() % map.width, z = random() % map.depth;
                // Choosing cells that the rules allow keeps the search from moving an end to a
                // nearby cell, which would make it answer a different question from the reference.
                if (rules.Enters(map.at(x, z))) return std::pair{x, z};
            }
        };
        for (int request = 0; request < 40; ++request) {
            const auto [sx, sz] = randomOpenCell();
            const auto [ex, ez] = randomOpenCell();
            auto result = std::make_shared<PathFinderFixture::Result>();
            // The path is built by hand because its tags and tag penalties have to be set before
            // it is started.
            auto p = ABPath::Construct(f.finder.active(), CellCentre(sx, sz), CellCentre(ex, ez),
                                       [result](const std::shared_ptr<Path>&) { ++result->callbacks; });
            p->enabledTags = rules.enabledTags;
            p->tagPenalties = rules.tagPenalties;
            f.finder.StartPath(p);
            f.Run(result);
            ASSERT_EQ(result->callbacks, 1);
            const int64_t best = Dijkstra(map, rules, sx, sz)[ez * map.width + ex];
            SCOPED_TRACE(::testing::Message()
                         << "seed " << seed << " from (" << sx << ", " << sz << ") to (" << ex << ", " << ez << ")");
            if (best == kUnreachable) {
                EXPECT_TRUE(p->error());
                ++unreachable;
            } else {
                ASSERT_EQ(p->CompleteState, PathCompleteState::Complete) << p->errorLog;
                EXPECT_EQ(PathCost(map, rules, *p), best);
                ++compared;
            }
        }
    }
    // Guards against a test that passes without testing: of the 320 requests, enough must be
    // compared and some must be unreachable.
    EXPECT_GT(compared, 150);
    EXPECT_GT(unreachable, 0);
}

TEST(GridSearch, AnOverestimatingHeuristicStillGivesValidPaths) {
    // Manhattan distance overestimates diagonal moves, so cells are reached again after they were opened and
    // their costs are brought up to date along the tree of cells found from them.
    for (uint32_t seed = 11; seed <= 14; ++seed) {
        const TestMap map = RandomMap(seed, 60, 60);
        PathFinderFixture f;
        // A diagonal step counts as 2000 by this measure but costs 1414.
        f.host.heuristic = Heuristic::Manhattan;
        f.Load(map);
        std::mt19937 random(seed);
        for (int request = 0; request < 30; ++request) {
            const int sx = random() % 60, sz = random() % 60, ex = random() % 60, ez = random() % 60;
            // Skipped requests are not replaced, so fewer than 30 may run for a map.
            if (map.at(sx, sz).block || map.at(ex, ez).block) continue;
            const auto p = f.Search(CellCentre(sx, sz), CellCentre(ex, ez));
            ASSERT_TRUE(p);
            const int64_t best = Dijkstra(map, Rules{}, sx, sz)[ez * 60 + ex];
            if (best == kUnreachable) {
                EXPECT_TRUE(p->error());
                continue;
            }
            ASSERT_EQ(p->CompleteState, PathCompleteState::Complete);
            const int64_t cost = PathCost(map, Rules{}, *p);
            // The cheapest path is not promised here, only one that is no cheaper than the best. A
            // forbidden step makes PathCost return -1, which is below any best cost and fails too.
            EXPECT_GE(cost, best);  // every step is one the map allows
        }
    }
}

}  // namespace
}  // namespace kv
