/*
 * Checks how a seeker hands requests to the path finder and passes results to its listeners.
 * StartPath only queues a request; finder.Step() then searches, runs the modifiers and calls the
 * listeners, so what happens between those two calls decides each outcome. The tests cover
 * replaced requests, modifier order, the claims that let a path return to the pool, and seekers
 * destroyed before or during delivery.
 */
#include "entities/navigation/e_seeker.h"

#include "entities/navigation/astar_path.h"
#include "entities/navigation/test_map.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using testing::CellCentre;
using testing::LogCapture;
using testing::PathFinderFixture;
using testing::TestMap;

// Records each delivered path in heard. The seeker refers to the finder of the fixture base, which
// is constructed before the members and destroyed after them.
class SeekerTest : public ::testing::Test, protected PathFinderFixture {
protected:
    void SetUp() override {
        Load(TestMap(10, 10));
        m_listener = seeker.AddPathCallback([this](const std::shared_ptr<Path>& p) { heard.push_back(p); });
    }

    ESeeker seeker{finder};
    std::vector<std::shared_ptr<Path>> heard;
    // The handle of the recording listener, kept so that a test can remove it and install its own.
    int m_listener = 0;
};

TEST_F(SeekerTest, ANewRequestCancelsThePendingOne) {
    LogCapture log;
    const auto first = seeker.StartPath(CellCentre(0, 0), CellCentre(9, 9));
    const auto second = seeker.StartPath(CellCentre(0, 0), CellCentre(5, 5));
    EXPECT_TRUE(log.Contains("Canceled path because a new one was requested."));
    // One step deals with both requests, but only the second reaches the listener.
    finder.Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], second);
    EXPECT_TRUE(first->error());
    EXPECT_EQ(first->searchedNodes, 0);  // it went through the pipeline without a search
    EXPECT_EQ(first->GetState(), PathState::Returned);
}

TEST_F(SeekerTest, ARequestAfterTheLastFinishedCancelsNothing) {
    seeker.StartPath(CellCentre(0, 0), CellCentre(9, 9));
    finder.Step();
    // The capture starts after the first path has finished, so it covers just the second request.
    LogCapture log;
    seeker.StartPath(CellCentre(0, 0), CellCentre(5, 5));
    finder.Step();
    EXPECT_FALSE(log.Contains("Canceled path"));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[1]->error());
}

TEST_F(SeekerTest, RunsModifiersByPriorityHighestFirst) {
    struct Recorder final : IPathModifier {
        Recorder(int p, std::vector<int>& o) : priority(p), order(o) {}
        int priority;
        std::vector<int>& order;
        int Priority() const override { return priority; }
        void SetPriority(int p) override { priority = p; }
        ModifierData input() const override { return ModifierData::Vector; }
        ModifierData output() const override { return ModifierData::Vector; }
        void ApplyOriginal(Path&) override {}
        // Apply is the only hook that records, so each modifier leaves one entry per path.
        void Apply(Path&, ModifierData) override { order.push_back(priority); }
        void PreProcess(Path&) override {}
        std::string_view TypeName() const override { return "Recorder"; }
    };
    std::vector<int> order;
    Recorder low(1, order), high(5, order);
    // The lower priority is registered first, so plain registration order would give 1, 5 and
    // fail.
    seeker.RegisterModifier(&low);
    seeker.RegisterModifier(&high);
    seeker.StartPath(CellCentre(0, 0), CellCentre(3, 3));
    finder.Step();
    EXPECT_EQ(order, (std::vector<int>{5, 1}));
    // The seeker's own end modifier stays last in the list, behind the registered ones.
    EXPECT_EQ(seeker.modifiers.back(), &seeker.startEndModifier);
}

TEST_F(SeekerTest, MovesTheEndsOfTheFoundPathOntoTheRequestedPoints) {
    seeker.StartPath({0.2f, 0.0f, 0.3f}, {7.9f, 0.0f, 2.6f});
    // This cancels the request above, which is why one path is heard.
    seeker.StartPath({4.2f, 0.0f, 4.3f}, {4.8f, 0.0f, 4.9f});  // within one cell
    finder.Step();
    ASSERT_EQ(heard.size(), 1u);
    const auto& points = heard[0]->vectorPath;
    ASSERT_EQ(points.size(), 2u);  // a one-node path gets its end appended
    EXPECT_FLOAT_EQ(points.front().x, 4.2f);
    EXPECT_FLOAT_EQ(points.front().z, 4.3f);
    EXPECT_FLOAT_EQ(points.back().x, 4.8f);
    EXPECT_FLOAT_EQ(points.back().z, 4.9f);
    // Both requested points have height 0, so this height comes from the grid's cell.
    EXPECT_FLOAT_EQ(points.back().y, 30.024f);
    // The appended end exists only in the vector path; the node path keeps its single node.
    EXPECT_EQ(seeker.lastCompletedNodePath.size(), 1u);
}

TEST_F(SeekerTest, KeepsOneClaimOnTheLastFinishedPath) {
    // The listener claims each path as the path-following part does, and lets the previous one go.
    const void* part = &heard;
    seeker.RemovePathCallback(m_listener);
    std::shared_ptr<Path> followed;
    seeker.AddPathCallback([&](const std::shared_ptr<Path>& p) {
        p->Claim(part);
        // The first delivery has no earlier path to release.
        if (followed) followed->Release(part);
        followed = p;
    });
    const auto first = seeker.StartPath(CellCentre(0, 0), CellCentre(9, 9));
    finder.Step();
    EXPECT_EQ(first->ClaimCount(), 2u);  // the seeker and the part
    const auto second = seeker.StartPath(CellCentre(0, 0), CellCentre(5, 5));
    finder.Step();
    // Delivering the second path makes the seeker and the listener each drop their claim on the
    // first.
    EXPECT_EQ(first->ClaimCount(), 0u);
    EXPECT_EQ(seeker.prevPath, second);
    const auto third = seeker.GetNewPath(CellCentre(0, 0), CellCentre(1, 1));
    // The test still holds a shared_ptr to the first path, so claims, not owners, decide reuse.
    // From here on, first and third are the same object.
    EXPECT_EQ(third.get(), first.get());  // back from the pool
}

TEST_F(SeekerTest, ASeekerGoneBeforeItsPathReturnsIsNotCalled) {
    auto doomed = std::make_unique<ESeeker>(finder);
    int calls = 0;
    doomed->AddPathCallback([&](const std::shared_ptr<Path>&) { ++calls; });
    const auto p = doomed->StartPath(CellCentre(0, 0), CellCentre(9, 9));
    doomed.reset();
    finder.Step();
    EXPECT_EQ(calls, 0);
    // The request still runs through the pipeline to its final state without its seeker.
    EXPECT_EQ(p->GetState(), PathState::Returned);
}

TEST_F(SeekerTest, AListenerMayDestroyTheSeeker) {
    auto owned = std::make_unique<ESeeker>(finder);
    // The seeker goes away while it is still calling its listeners, so it must neither go on to
    // the next one nor touch its own members afterwards.
    owned->AddPathCallback([&](const std::shared_ptr<Path>&) { owned.reset(); });
    owned->AddPathCallback([&](const std::shared_ptr<Path>&) { ADD_FAILURE() << "called after the seeker went"; });
    owned->StartPath(CellCentre(0, 0), CellCentre(9, 9));
    finder.Step();
    EXPECT_FALSE(owned);
}

}  // namespace
}  // namespace kv
