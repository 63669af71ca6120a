/*
 * Checks when TimerManager ticks its entries and how remove, stop and resume marks act on them.
 * Time is simulated by running fixed-step engine frames, thirty to a second, so tick counts are
 * exact and do not depend on the machine's speed. The tests count TimerUpdate calls on small
 * components that sit beside the manager, and the last one drives the manager from Lua.
 */
#include "framework/core/timer_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/core_bindings.h"
#include "script/engine/engine_bindings.h"
#include "script/state.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct Ticked : engine::Component, ITimerBehaviour {
    int ticks = 0;
    void TimerUpdate() override { ++ticks; }
};

class TimerManagerTest : public ::testing::Test {
protected:
    // Rounds to whole frames: 2.9 seconds is 87 frames. The tests stop a little short of, or past,
    // a full second so that rounding cannot decide whether a tick falls inside.
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i) m_engine.RunFrame();
    }
    // The entry points at the component without owning it. It is shared because the manager's
    // calls recognise an entry by the object that was added.
    std::shared_ptr<TimerInfo> Entry(Ticked& target) { return std::make_shared<TimerInfo>("Ticked", &target); }

    engine::Engine m_engine{engine::EngineOptions{.fixedStep = true}};
    engine::SceneObject& m_host = engine::SceneObject::Create("GameManager");
    TimerManager& m_timer = m_host.AddComponent<TimerManager>();
    Ticked& m_a = m_host.AddComponent<Ticked>();
    Ticked& m_b = m_host.AddComponent<Ticked>();
};

TEST_F(TimerManagerTest, TicksOnceASecondFromItsStart) {
    auto entry = Entry(m_a);
    m_timer.AddTimerEvent(entry);
    m_timer.AddTimerEvent(entry);  // listed once
    RunSeconds(2.9f);
    // Adding the same entry twice must not double its ticks; otherwise this would be 6.
    EXPECT_EQ(m_a.ticks, 3);  // at the start, after one and after two seconds
    EXPECT_EQ(entry->tick, 3);
    EXPECT_FLOAT_EQ(m_timer.Interval(), 1.0f);
}

TEST_F(TimerManagerTest, RestartingAtHalfASecondTicksTwiceASecond) {
    m_timer.AddTimerEvent(Entry(m_a));
    m_engine.RunFrame();
    m_timer.StopTimer();
    RunSeconds(2);
    EXPECT_EQ(m_a.ticks, 1);
    m_timer.StartTimer(0.5f);
    RunSeconds(2.9f);
    // One tick came before the stop and none during the two stopped seconds. After the restart,
    // ticks fall at 0, 0.5, 1, 1.5, 2 and 2.5 seconds, which makes six.
    EXPECT_EQ(m_a.ticks, 1 + 6);
}

TEST_F(TimerManagerTest, RemoveStopAndResumeMarks) {
    auto removedThenResumed = Entry(m_a), stopped = Entry(m_b);
    m_timer.AddTimerEvent(removedThenResumed);
    m_timer.AddTimerEvent(stopped);
    m_engine.RunFrame();  // the first tick
    // Removing only marks the entry until the next run, so a resume that comes before that run
    // cancels the removal.
    m_timer.RemoveTimerEvent(removedThenResumed);
    m_timer.ResumeTimerEvent(removedThenResumed);
    m_timer.StopTimerEvent(stopped);
    m_timer.ResumeTimerEvent(stopped);  // does not take the stop mark back
    RunSeconds(2.9f);
    EXPECT_EQ(m_a.ticks, 3);
    EXPECT_EQ(m_b.ticks, 1);

    m_timer.RemoveTimerEvent(removedThenResumed);
    // This run drops the marked entry without ticking it. The resume after it finds nothing to
    // bring back, so the count stays at 3.
    m_timer.Run();
    m_timer.ResumeTimerEvent(removedThenResumed);  // gone from the list: no effect
    m_timer.Run();
    EXPECT_EQ(m_a.ticks, 3);
}

TEST_F(TimerManagerTest, AnEntryWhoseObjectIsGoneIsPassedOver) {
    auto entry = Entry(m_a);
    m_timer.AddTimerEvent(entry);
    // The entry still refers to the destroyed component. The frame completes the destruction, and
    // the following run must pass over the entry rather than call into it.
    m_a.Destroy();
    m_engine.RunFrame();
    EXPECT_NO_THROW(m_timer.Run());
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST_F(TimerManagerTest, ScriptsHandBackEntriesTheyWereGivenAndNothingElse) {
    script::State state;
    script::OpenEngine(state);
    BindView(state);
    BindTimerManager(state);
    state.Global().Set("timers", script::Value(&m_timer));
    state.Global().Set("entry", script::Value(Entry(m_a)));
    state.DoString("timers:AddTimerEvent(entry)");
    RunSeconds(1.1f);
    // In 1.1 seconds there is a tick at the start and one after a full second.
    EXPECT_EQ(m_a.ticks, 2);
    // A plain table or nil is not an entry, and the binding raises an error instead of passing it
    // on.
    EXPECT_THROW(state.DoString("timers:AddTimerEvent({})"), script::ScriptError);
    EXPECT_THROW(state.DoString("timers:StopTimerEvent(nil)"), script::ScriptError);
}

}  // namespace
}  // namespace kv
