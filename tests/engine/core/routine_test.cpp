/*
 * Drives coroutines attached to a component and checks in which frame each step runs. A routine
 * runs at once up to its first wait, and RunFrame then resumes it when that wait is over. Traces
 * and tick counters live in the test and are reached by pointer, so they must outlive the
 * routines. A routine ends by finishing, by being stopped, or with its owner.
 */
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv::engine {
namespace {

class Host : public Component {};

struct Flag {
    bool done = false;
    bool IsDone() const { return done; }
};

Routine Inner(std::vector<int>* trace) {
    trace->push_back(2);
    co_await NextFrame{};
    trace->push_back(3);
}

// The numbers pushed here and in Inner give the expected order of execution. The shared pointer is
// held by value, which keeps the flag alive while the routine is suspended.
Routine Outer(std::vector<int>* trace, std::shared_ptr<Flag> flag) {
    trace->push_back(1);
    co_await Inner(trace);
    trace->push_back(4);
    co_await Seconds{1.0f};
    trace->push_back(5);
    co_await flag;
    trace->push_back(6);
}

TEST(Routine, WaitsForFramesSecondsChildrenAndPendingWork) {
    Engine engine(EngineOptions{.fixedStep = true});
    auto& host = SceneObject::Create("host").AddComponent<Host>();
    std::vector<int> trace;
    auto flag = std::make_shared<Flag>();
    auto handle = host.StartRoutine(Outer(&trace, flag));
    // Starting runs both routines synchronously up to Inner's NextFrame.
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));
    engine.RunFrame();
    // Inner's end resumes Outer within the same frame, so 3 and 4 arrive together and the
    // one-second wait begins here.
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4}));
    for (int frame = 0; frame < 29; ++frame) engine.RunFrame();
    EXPECT_EQ(trace.size(), 4u);  // 29 frames of 1/30 s are not yet a second
    engine.RunFrame();
    EXPECT_EQ(trace.back(), 5);
    engine.RunFrame();
    EXPECT_TRUE(handle.IsRunning());
    flag->done = true;
    engine.RunFrame();
    EXPECT_EQ(trace.back(), 6);
    EXPECT_FALSE(handle.IsRunning());
}

Routine Forever(int* ticks) {
    while (true) {
        ++*ticks;
        co_await NextFrame{};
    }
}

TEST(Routine, EndsWithItsOwner) {
    Engine engine(EngineOptions{.fixedStep = true});
    auto& object = SceneObject::Create("host");
    int ticks = 0;
    auto handle = object.AddComponent<Host>().StartRoutine(Forever(&ticks));
    engine.RunFrame();
    object.Destroy();
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_FALSE(handle.IsRunning());
    // One tick at the start and one in the first frame; the bound leaves room for one more in the
    // frame that carries out the destruction.
    EXPECT_LE(ticks, 3);
}

Routine StopsItself(Component* owner, int* ticks) {
    ++*ticks;
    co_await NextFrame{};
    owner->StopAllRoutines();  // ends when it next suspends
    ++*ticks;
    co_await NextFrame{};
    ++*ticks;
}

Routine Fails() {
    co_await NextFrame{};
    throw std::runtime_error("bad routine");
}

TEST(Routine, StopFromInsideAndFailuresEndOnlyThatRoutine) {
    Engine engine(EngineOptions{.fixedStep = true});
    auto& host = SceneObject::Create("host").AddComponent<Host>();
    int ticks = 0, others = 0;
    host.StartRoutine(StopsItself(&host, &ticks));
    host.StartRoutine(Fails());
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(ticks, 2);
    auto other = host.StartRoutine(Forever(&others));
    engine.RunFrame();
    EXPECT_TRUE(other.IsRunning());
    // Routines that have ended leave the engine's list, so only Forever is counted.
    EXPECT_EQ(engine.routines().size(), 1u);
}

}  // namespace
}  // namespace kv::engine
