/*
 * Drives path requests through PathFinder::Step on a clock the tests control, where 10,000 ticks
 * are one millisecond. A request is queued, searched in slices by the active host and then handed
 * to its callback, all from within Step. Since the clock stands still unless a test moves it, time
 * limits matter only in the tests that set ticksPerRead or change now. The remaining tests disturb
 * this flow with a new host, a new map, a throwing callback or a wrapped path ID, and check that
 * requests still come back once.
 */
#include "entities/navigation/astar_path.h"
#include "entities/navigation/test_map.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using testing::CellCentre;
using testing::LogCapture;
using testing::PathFinderFixture;
using testing::Serpentine;
using testing::TestMap;

// StartPath only queues: the callback has not run before Step, and a single Step both searches and
// returns.
TEST(PathPipeline, ARequestMadeBeforeTheStepComesBackInThatFrame) {
    PathFinderFixture f;
    f.Load(TestMap(10, 10));
    const auto result = f.Request(CellCentre(0, 0), CellCentre(9, 9));
    EXPECT_EQ(result->callbacks, 0);
    f.finder.Step();
    ASSERT_EQ(result->callbacks, 1);
    EXPECT_EQ(result->path->GetState(), PathState::Returned);
    EXPECT_EQ(result->path->ClaimCount(), 0u);  // the host let go after returning it
}

// The clock does not move here, so all three searches fit into one slice and are returned
// together, last finished first.
TEST(PathPipeline, PathsFinishedInOneSliceReturnMostRecentFirst) {
    PathFinderFixture f;
    f.Load(TestMap(10, 10));
    std::vector<int> order;
    std::vector<std::shared_ptr<ABPath>> paths;
    for (int i = 0; i < 3; ++i) {
        paths.push_back(ABPath::Construct(f.finder.active(), CellCentre(0, i), CellCentre(9, i),
                                          [&order, i](const std::shared_ptr<Path>&) { order.push_back(i); }));
        f.finder.StartPath(paths.back());
    }
    f.finder.Step();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST(PathPipeline, ALongSearchIsSlicedAcrossFramesAndTheQueueWaits) {
    PathFinderFixture f;
    f.Load(Serpentine(128));
    f.ticksPerRead = 1'000;  // each clock check finds 0.1 ms gone: a slice ends after about ten checks
    // The target is at the far end of the last open row, so the route winds through 64 rows of 128
    // cells. The short request is queued behind it and must not overtake it.
    const auto longSearch = f.Request(CellCentre(0, 0), CellCentre(0, 126));
    const auto shortSearch = f.Request(CellCentre(0, 0), CellCentre(5, 0));
    int frames = 0;
    while (longSearch->callbacks == 0 && frames < 100) {
        f.finder.Step();
        ++frames;
        if (longSearch->callbacks == 0) {
            EXPECT_EQ(shortSearch->callbacks, 0) << "frame " << frames;
        }
    }
    ASSERT_EQ(longSearch->callbacks, 1);
    const Path& p = *longSearch->path;
    EXPECT_EQ(p.CompleteState, PathCompleteState::Complete);
    // The corridor takes over 8,000 steps and a slice covers about 5,500 cells, so one frame
    // cannot be enough. Each frame gives the search exactly one slice, which is why
    // searchIterations equals the frame count.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(p.searchIterations, frames);
    // A slice stops at the first clock check past its millisecond, so it searches at most about 11 x 500 cells.
    EXPECT_LE(p.searchedNodes, frames * 11 * 501);
    f.Run(shortSearch, 3);
    EXPECT_EQ(shortSearch->callbacks, 1);
}

// Only the callbacks move the clock. Five of them use up exactly 1 ms and a sixth still goes out,
// so the frames return 6, 6 and the last 2, for running totals of 6, 12 and 14.
TEST(PathPipeline, ReturningStopsAfterAMillisecondAndGoesOnNextFrame) {
    PathFinderFixture f;
    f.Load(TestMap(10, 10));
    f.host.maxFrameTime = 1000;  // every request is searched in the first frame
    int returned = 0;
    std::vector<std::shared_ptr<ABPath>> paths;
    for (int i = 0; i < 14; ++i) {
        paths.push_back(ABPath::Construct(f.finder.active(), CellCentre(0, 0), CellCentre(9, i % 10),
                                          [&](const std::shared_ptr<Path>&) {
                                              ++returned;
                                              f.now += 2'000;  // a callback that takes 0.2 ms
                                          }));
        f.finder.StartPath(paths.back());
    }
    const int expected[] = {6, 12, 14};
    for (int frame : expected) {
        f.finder.Step();
        EXPECT_EQ(returned, frame);
    }
}

// IDs are 16 bits wide and 0 is skipped: after 65535 comes 1, the ID the first search already
// used.
TEST(PathPipeline, PathIdsWrapPastZeroAndClearTheSearchRecords) {
    PathFinderFixture f;
    const TestMap map(10, 10);
    f.Load(map);
    ASSERT_EQ(f.Search(CellCentre(0, 0), CellCentre(9, 9))->pathID, 1);
    f.host.nextFreePathID = 65535;
    const auto last = f.Request(CellCentre(9, 0), CellCentre(0, 9));
    // Runs the same route as the first search, so the cells it needs are the very ones that search
    // marked.
    const auto wrapped = f.Request(CellCentre(0, 0), CellCentre(9, 9));
    f.finder.Step();
    EXPECT_EQ(last->path->pathID, 65535);
    ASSERT_EQ(wrapped->path->pathID, 1);
    // Records still marked with ID 1 from the first search would cut this one short.
    ASSERT_EQ(wrapped->path->CompleteState, PathCompleteState::Complete);
    // Nine diagonal steps from (0, 0) to (9, 9) touch 10 cells.
    EXPECT_EQ(wrapped->path->path.size(), 10u);
    EXPECT_GT(wrapped->path->searchedNodes, 1);
}

TEST(PathPipeline, ASearchOverTheNodeLimitFailsOnlyItsOwnRequest) {
    // 1024 x 1024 open cells, with the target cut off by one-way links: the search would cover the whole map.
    TestMap map(1024, 1024);
    // For each direction i, the neighbour from which that step would enter (512, 512) loses the
    // link. With i = 1, +x, that is cell (511, 512) losing bit 1. The target itself stays
    // unblocked, but no cell leads into it, so the search spreads over the other 1,048,575 cells
    // and passes the limit of 1,000,000.
    for (int i = 0; i < 8; ++i) {
        const int dx[8] = {0, 1, 0, -1, 1, 1, -1, -1}, dz[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
        map.at(512 - dx[i], 512 - dz[i]).gridFlags &= static_cast<uint16_t>(~(1u << i));
    }
    PathFinderFixture f;
    f.Load(map);
    LogCapture log;
    const auto runaway = f.Request(CellCentre(0, 0), CellCentre(512, 512));
    const auto next = f.Request(CellCentre(0, 0), CellCentre(3, 3));
    f.Run(next);
    ASSERT_EQ(runaway->callbacks, 1);
    EXPECT_TRUE(runaway->path->error());
    EXPECT_EQ(runaway->path->errorLog, "Probable infinite loop. Over 1,000,000 nodes searched");
    EXPECT_TRUE(log.Contains("Path Failed : Computation Time "));
    ASSERT_EQ(next->callbacks, 1);
    EXPECT_EQ(next->path->CompleteState, PathCompleteState::Complete);
}

// Covers both kinds of unfinished request: one in the middle of its search and one still queued.
// Each comes back exactly once, with an error and without a claim left on it.
TEST(PathPipeline, ANewHostReturnsTheEarlierHostsWaitingRequestsAsFailed) {
    PathFinderFixture f;
    f.Load(Serpentine(128));
    f.ticksPerRead = 1'000;
    const auto searching = f.Request(CellCentre(0, 0), CellCentre(0, 126));
    f.finder.Step();  // the long search is under way
    const auto waiting = f.Request(CellCentre(0, 0), CellCentre(2, 0));
    ASSERT_EQ(searching->callbacks, 0);

    AstarPath& second = f.finder.CreateAStar();
    EXPECT_EQ(f.finder.active(), &second);
    f.Load(TestMap(4, 4));  // onto the original host object, which the fixture still names
    const std::string map = TestMap(10, 10).Bytes();
    second.initMapdata(&map);
    // Request uses the active host, so this runs on the second host's 10 x 10 map; cell (9, 9)
    // does not exist on the 4 x 4 map just loaded into the first.
    const auto fresh = f.Request(CellCentre(0, 0), CellCentre(9, 9));
    f.finder.Step();
    for (const auto& r : {searching, waiting}) {
        ASSERT_EQ(r->callbacks, 1);
        EXPECT_TRUE(r->path->error());
        EXPECT_EQ(r->path->GetState(), PathState::Returned);
        EXPECT_EQ(r->path->ClaimCount(), 0u);
    }
    ASSERT_EQ(fresh->callbacks, 1);
    EXPECT_EQ(fresh->path->CompleteState, PathCompleteState::Complete);
}

// The searches are already done when the first callback replaces the host. The old host must stop
// returning at once, and the two left over keep their Complete state instead of being failed like
// unfinished requests.
TEST(PathPipeline, ACallbackMayReplaceTheHostInTheMiddleOfReturning) {
    PathFinderFixture f;
    f.Load(TestMap(10, 10));
    int calls = 0;
    std::vector<std::shared_ptr<ABPath>> paths;
    for (int i = 0; i < 3; ++i) {
        paths.push_back(
            ABPath::Construct(f.finder.active(), CellCentre(0, 0), CellCentre(9, 9), [&](const std::shared_ptr<Path>&) {
                if (++calls == 1) f.finder.CreateAStar();
            }));
        f.finder.StartPath(paths.back());
    }
    f.finder.Step();
    EXPECT_EQ(calls, 1);
    f.finder.Step();  // the new host hands back the two the old one had not returned yet
    EXPECT_EQ(calls, 3);
    for (const auto& p : paths) EXPECT_EQ(p->CompleteState, PathCompleteState::Complete);
}

// The error passes out of Step to the caller, but the path whose callback threw is already marked
// as returned and released. The next Step goes on with the other path and does not call the first
// one again, hence 2 calls in all.
TEST(PathPipeline, ACallbackThatRaisesAnErrorLosesNoPath) {
    PathFinderFixture f;
    f.Load(TestMap(10, 10));
    int calls = 0;
    std::vector<std::shared_ptr<ABPath>> paths;
    for (int i = 0; i < 2; ++i) {
        paths.push_back(
            ABPath::Construct(f.finder.active(), CellCentre(0, 0), CellCentre(9, 9), [&](const std::shared_ptr<Path>&) {
                if (++calls == 1) throw Error("a script error");
            }));
        f.finder.StartPath(paths.back());
    }
    EXPECT_THROW(f.finder.Step(), Error);
    EXPECT_EQ(paths[1]->GetState(), PathState::Returned);  // the most recent one went first
    EXPECT_EQ(paths[1]->ClaimCount(), 0u);
    f.finder.Step();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(paths[0]->GetState(), PathState::Returned);
}

// The map must not change beneath a running search, so loading first runs that search to its end
// on the old map, whatever the slice limit. The result is not handed out during the load but waits
// for the next Step, and so does the queue.
TEST(PathPipeline, LoadingAMapFinishesTheSearchUnderWayAndReleasesTheQueueNextFrame) {
    PathFinderFixture f;
    f.Load(Serpentine(128));
    f.ticksPerRead = 1'000;
    const auto underWay = f.Request(CellCentre(0, 0), CellCentre(0, 126));
    f.finder.Step();
    ASSERT_TRUE(f.host.Searching());

    f.Load(TestMap(128, 128));  // open: the next search crosses it straight
    const auto afterLoad = f.Request(CellCentre(0, 0), CellCentre(0, 126));
    EXPECT_FALSE(f.host.Searching());
    EXPECT_EQ(underWay->callbacks, 0);
    f.Run(afterLoad);
    ASSERT_EQ(underWay->callbacks, 1);
    EXPECT_EQ(underWay->path->CompleteState, PathCompleteState::Complete);
    EXPECT_GT(underWay->path->path.size(), 8000u);  // found on the serpentine
    ASSERT_EQ(afterLoad->callbacks, 1);
    // A straight line from z = 0 to z = 126 has 127 cells.
    EXPECT_EQ(afterLoad->path->path.size(), 127u);  // found on the open map
}

// A missing map or host is logged and the request is dropped without a callback. Queuing a path
// twice, a null host or a NaN coordinate throws instead.
TEST(PathPipeline, RefusesWhatCannotBeQueued) {
    PathFinderFixture f;
    {
        LogCapture log;
        const auto refused = f.Request(CellCentre(0, 0), CellCentre(1, 1));  // the host has no map yet
        f.finder.Step();
        EXPECT_EQ(refused->callbacks, 0);
        EXPECT_EQ(log.Errors(),
                  (std::vector<std::string>{"There are no graphs in the scene", "There are no graphs in the scene"}));
    }
    f.Load(TestMap(4, 4));
    auto p = ABPath::Construct(f.finder.active(), CellCentre(0, 0), CellCentre(1, 1), nullptr);
    f.finder.StartPath(p);
    EXPECT_THROW(f.finder.StartPath(p), Error);
    EXPECT_THROW(ABPath::Construct(nullptr, {}, {}, nullptr), Error);
    EXPECT_THROW(ABPath::Construct(f.finder.active(), {NAN, 0, 0}, {}, nullptr), Error);

    PathFinder empty;
    LogCapture log;
    // This path is still queued in the other finder, yet nothing is thrown: the missing host is
    // noticed first.
    empty.StartPath(p);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"There is no AstarPath object in the scene"});
}

// Claims decide about reuse, not shared_ptr counts: p still points to the object when Construct
// hands it out again. Whoever keeps a path without a claim can therefore see it turn into another
// request. A holder may claim only once, and only a holder may release.
TEST(PathPipeline, APathGoesBackToThePoolWhenEveryHolderLetsGo) {
    PathFinderFixture f;
    f.Load(TestMap(4, 4));
    const auto result = f.Request(CellCentre(0, 0), CellCentre(3, 3));
    f.Run(result);
    const std::shared_ptr<Path> p = result->path;
    int holder = 0;
    p->Claim(&holder);
    EXPECT_THROW(p->Claim(&holder), Error);
    EXPECT_THROW(p->Release(&f), Error);
    p->Release(&holder);
    const auto reused = ABPath::Construct(f.finder.active(), CellCentre(0, 0), CellCentre(1, 1), nullptr);
    EXPECT_EQ(reused.get(), p.get());
    EXPECT_EQ(reused->GetState(), PathState::Created);
    EXPECT_TRUE(reused->path.empty());
    EXPECT_FALSE(reused->callback);
}

}  // namespace
}  // namespace kv
