/*
 * Drives two per-frame services by hand: a queue of delayed callbacks, and a manager of the
 * engine's time scale. Each fixture's Frame() first advances the engine by a fixed step and then
 * calls the service's onUpdate, so durations can be counted in frames. Both services measure real
 * time, which the tests prove by slowing the scaled clock and checking that delays and temporary
 * scales still end on schedule.
 */
#include "framework/core/delay_call_func_mgr.h"
#include "engine/core/engine.h"
#include "framework/core/time_scale_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kv {
namespace {

class DelayCallTest : public ::testing::Test {
protected:
    /// Runs a frame of the engine and then the pass, as the game manager does first in each frame.
    void Frame() {
        m_engine.RunFrame();
        m_calls.onUpdate();
    }
    // The tag is captured by value and outlives the call, while the fixture is captured by pointer
    // and must outlive the queued callback.
    CallbackFunc Record(std::string tag) {
        return [this, tag](std::span<const std::any>) { m_fired.push_back(tag); };
    }
    engine::Engine m_engine{engine::EngineOptions{.fixedStep = true}};
    DelayCallFuncMgr& m_calls = DelayCallFuncMgr::Instance();
    std::vector<std::string> m_fired;
};

TEST_F(DelayCallTest, CallsFireAfterTheirDelayInRealTimeWhateverTheScale) {
    m_calls.AddCallback({0, Record("now")});
    m_calls.AddCallback({0.5f, Record("half")});
    TimeScaleMgr::Instance().SetTimeScale(0.01f);
    Frame();
    EXPECT_EQ(m_fired, (std::vector<std::string>{"now"}));
    int frames = 1;
    while (m_fired.size() < 2 && frames < 100) Frame(), ++frames;
    EXPECT_EQ(m_fired, (std::vector<std::string>{"now", "half"}));
    // With steps of 1/30 s, half a second is 15 frames, and one more is allowed for rounding.
    // Counted in time scaled by 0.01 the call would need about 1500 frames and run into the loop's
    // limit of 100. The small tolerance covers the float product.
    EXPECT_GE(frames * engine::Time::kFixedStep, 0.5f - 1e-4f);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(m_calls.pendingCount(), 0u);
}

TEST_F(DelayCallTest, ArgumentsAreHandedOverAndEmptyCallbacksAreDropped) {
    std::vector<int> seen;
    m_calls.AddCallback({0,
                         [&](std::span<const std::any> args) {
                             for (auto& arg : args) seen.push_back(std::any_cast<int>(arg));
                         },
                         {std::any(4), std::any(2)}});
    // An empty callback must leave the queue without being invoked, since calling an empty
    // std::function throws.
    m_calls.AddCallback({0, nullptr});
    Frame();
    EXPECT_EQ(seen, (std::vector<int>{4, 2}));
    EXPECT_EQ(m_calls.pendingCount(), 0u);
}

TEST_F(DelayCallTest, DueCallsFireInOrderAndCallsAddedByACallbackJoinThePass) {
    m_calls.AddCallback({0, [this](std::span<const std::any>) {
                             m_fired.push_back("first");
                             // The callback adds to the queue while the pass is walking through
                             // it, so the pass must not rely on iterators or references that an
                             // insertion invalidates. The new call is already due and fires last
                             // in the same pass.
                             m_calls.AddCallback({0, Record("added")});
                         }});
    m_calls.AddCallback({0, Record("second")});
    Frame();
    EXPECT_EQ(m_fired, (std::vector<std::string>{"first", "second", "added"}));
}

TEST_F(DelayCallTest, AFailingCallbackEndsThePassButNothingFiresTwice) {
    m_calls.AddCallback({0, Record("before")});
    m_calls.AddCallback({0, [](std::span<const std::any>) { throw std::runtime_error("callback failed"); }});
    m_calls.AddCallback({0, Record("after")});
    // The frame and the pass are run apart here, so that the expected exception can come from the
    // pass alone.
    m_engine.RunFrame();
    EXPECT_THROW(m_calls.onUpdate(), std::runtime_error);
    EXPECT_EQ(m_fired, (std::vector<std::string>{"before"}));
    Frame();
    // The first extra frame fires the call left behind by the exception. The second shows that
    // nothing is repeated: the throwing callback would fail the test and a recorded one would add
    // a tag.
    Frame();
    EXPECT_EQ(m_fired, (std::vector<std::string>{"before", "after"}));
}

TEST_F(DelayCallTest, OtherThreadsMayAddCalls) {
    std::vector<std::thread> adders;
    for (int t = 0; t < 4; ++t)
        adders.emplace_back([this] {
            // The worker threads just queue calls. The callbacks run inside onUpdate on the test's
            // thread, so m_fired needs no lock.
            for (int i = 0; i < 50; ++i) m_calls.AddCallback({0, Record("x")});
        });
    for (int i = 0; i < 20; ++i) Frame();
    for (auto& adder : adders) adder.join();
    // Calls added after the last loop frame are still waiting, so one more pass follows the joins.
    // Four threads with 50 calls each make 200.
    Frame();
    EXPECT_EQ(m_fired.size(), 200u);
}

class TimeScaleTest : public ::testing::Test {
protected:
    void Frame() {
        m_engine.RunFrame();
        m_scale.onUpdate();
    }
    engine::Engine m_engine{engine::EngineOptions{.fixedStep = true}};
    TimeScaleMgr& m_scale = TimeScaleMgr::Instance();
};

TEST_F(TimeScaleTest, ATemporaryScaleEndsAfterItsRealDuration) {
    m_scale.SetTimeScale(0.1f, 0.2f);
    EXPECT_FLOAT_EQ(m_engine.time().timeScale(), 0.1f);
    int frames = 0;
    while (m_scale.running() && frames < 100) Frame(), ++frames;
    // 0.2 s is six frames of 1/30 s; the restore comes at the next step.
    EXPECT_GE(frames, 6);
    // The upper bound rules out scaled time: at a scale of 0.1, the 0.2 s would last about 60
    // frames.
    EXPECT_LE(frames, 8);
    EXPECT_FLOAT_EQ(m_engine.time().timeScale(), 1.0f);
}

TEST_F(TimeScaleTest, ScaleIsOnTopOfTheBaseAndNonPositiveDurationsAreIgnored) {
    // A duration of zero or less starts nothing, so the factor 0.5 never reaches the engine.
    m_scale.SetTimeScale(0.5f, 0);
    m_scale.SetTimeScale(0.5f, -1);
    EXPECT_FALSE(m_scale.running());
    EXPECT_FLOAT_EQ(m_engine.time().timeScale(), 1.0f);

    m_scale.SetTimeScale(2.0f);
    m_scale.SetTimeScale(0.25f, 0.1f);
    // The engine gets base times factor: 2.0 * 0.25 = 0.5. The next call gives 2.0 * 0.5 = 1.0; if
    // factors piled up it would be 0.25.
    EXPECT_FLOAT_EQ(m_engine.time().timeScale(), 0.5f);
    m_scale.SetTimeScale(0.5f, 0.1f);  // replaces the factor
    EXPECT_FLOAT_EQ(m_engine.time().timeScale(), 1.0f);
    // Ten frames are a third of a second, well past the 0.1 s, and the scale returns to the base
    // of 2.0, not to 1.0.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FLOAT_EQ(m_engine.time().timeScale(), 2.0f);
    EXPECT_FLOAT_EQ(m_scale.TimeScale(), 2.0f);
}

}  // namespace
}  // namespace kv
