/*
 * Checks delayed and repeating calls on a component by counting how often each callback has run
 * after a known number of frames. The fixture's engine advances 1/30 s per RunFrame, so a due time
 * in seconds becomes an exact frame number. Calls follow scaled game time, survive exceptions
 * thrown by other calls, and end when they are cancelled or their component is destroyed.
 */
#include "base/error.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

class Host : public Component {};

class InvokeTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_engine.RunFrame();
    }
    Engine m_engine{EngineOptions{.fixedStep = true}};
    // Create takes no engine argument, so m_engine must be constructed first; keep this member
    // below it.
    Host& m_host = SceneObject::Create("host").AddComponent<Host>();
};

TEST_F(InvokeTest, FiresOnScaledTime) {
    const struct {
        float scale, delay;
        int framesBefore;  // frames of 1/30 s that pass without the call; it fires in the next one
    } cases[] = {{1, 1, 29}, {0.5f, 1, 59}, {2, 1, 14}, {1, 0, 0}};
    for (auto [scale, delay, framesBefore] : cases) {
        // At scale 0.5 a frame adds 1/60 s, so a delay of 1 falls due in frame 60, after 59 quiet
        // ones.
        m_engine.time().SetTimeScale(scale);
        int fired = 0;
        m_host.Invoke(delay, [&] { ++fired; });
        Frames(framesBefore);
        EXPECT_EQ(fired, 0) << "scale " << scale;
        Frames(1);
        EXPECT_EQ(fired, 1) << "scale " << scale;
        Frames(40);
        EXPECT_EQ(fired, 1) << "scale " << scale;
    }
}

TEST_F(InvokeTest, RepeatsUntilCancelledAndEndsWithItsComponent) {
    int ticks = 0, other = 0;
    m_host.InvokeRepeating(0, 0.5f, [&] { ++ticks; });
    Frames(90);  // three seconds: at 0, 0.5, ... 3.0
    EXPECT_EQ(ticks, 7);
    EXPECT_TRUE(m_host.IsInvoking());
    m_host.CancelInvoke();
    EXPECT_FALSE(m_host.IsInvoking());
    Frames(30);
    EXPECT_EQ(ticks, 7);

    auto& doomed = SceneObject::Create("doomed").AddComponent<Host>();
    doomed.InvokeRepeating(0, 0.1f, [&] { ++other; });
    // One frame fires the call due at 0. The next is due at 0.1 s, three frames in, and by then
    // the component is gone.
    Frames(1);
    doomed.sceneObject().Destroy();
    Frames(30);
    EXPECT_EQ(other, 1);
    EXPECT_THROW(m_host.InvokeRepeating(0, 0, [] {}), Error);
}

TEST_F(InvokeTest, FailuresAndSelfCancelling) {
    int once = 0, repeats = 0, selfCancel = 0;
    m_host.Invoke(0, [&] {
        ++once;
        throw Error("boom");
    });
    m_host.InvokeRepeating(0, 1.0f / 30, [&] {
        ++repeats;
        throw Error("again");
    });
    // Declared ahead of the call so the lambda can capture it by reference; it holds the real id
    // before a frame first runs the callback.
    InvokeId id = 0;
    id = m_host.InvokeRepeating(0, 1.0f / 30, [&] {
        if (++selfCancel == 2) m_host.CancelInvoke(id);
    });
    auto& other = m_host;
    int chained = 0;
    m_host.Invoke(0, [&] { other.Invoke(0, [&] { ++chained; }); });  // added while firing: the next frame
    Frames(1);
    EXPECT_EQ(chained, 0);
    Frames(4);
    EXPECT_EQ(once, 1);     // a failing call is not fired again
    EXPECT_EQ(repeats, 6);  // due at 0 and at 1/30 s by the first frame, then once a frame
    EXPECT_EQ(selfCancel, 2);
    EXPECT_EQ(chained, 1);
}

}  // namespace
}  // namespace kv::engine
