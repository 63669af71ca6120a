/*
 * Checks scene objects and their components: handler order, references, hierarchy, pause news and
 * handler masks. Recorder and PauseListener append tagged entries to the shared g_calls, and the
 * tests compare that log with the exact expected sequence after running frames. Creation and
 * activation handlers run at once, whereas start, update, pause and destruction wait for RunFrame.
 */
#include "engine/core/scene_object.h"
#include "base/error.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv::engine {
namespace {

// Global, so it outlives each test's engine; SetUp empties it to keep entries of one test out of
// the next.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    void OnCreate() override { g_calls.push_back(m_tag + ".create"); }
    void OnEnable() override { g_calls.push_back(m_tag + ".enable"); }
    void OnStart() override { g_calls.push_back(m_tag + ".start"); }
    void OnUpdate() override { g_calls.push_back(m_tag + ".update"); }
    void OnLateUpdate() override { g_calls.push_back(m_tag + ".late"); }
    void OnDisable() override { g_calls.push_back(m_tag + ".disable"); }
    void OnDestroy() override { g_calls.push_back(m_tag + ".destroy"); }

private:
    std::string m_tag;
};

class Idle : public Component {};

class Thrower : public Component {
public:
    void OnUpdate() override { throw std::runtime_error("boom"); }
};

class PauseListener : public Component {
public:
    explicit PauseListener(std::string tag) : m_tag(std::move(tag)) {}
    void OnApplicationPause(bool paused) override {
        g_calls.push_back(m_tag + (paused ? ".pause" : ".resume"));
        // Throws only after logging, so the log still shows that the call arrived.
        if (m_tag == "bad") throw std::runtime_error("boom");
    }

private:
    std::string m_tag;
};

class SceneObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine m_engine{EngineOptions{.fixedStep = true}};
};

TEST_F(SceneObjectTest, RunsHandlersInLifecycleOrder) {
    auto& object = SceneObject::Create("hero");
    object.AddComponent<Recorder>("a");
    m_engine.RunFrame();
    object.SetActive(false);
    object.SetActive(true);
    object.Destroy();
    EXPECT_TRUE(Ref<SceneObject>(object));  // destruction waits for the end of the frame
    // Still updates the object before destroying it, which is why the log has a second update and
    // late update. There is no second start: it runs once, not at each activation.
    m_engine.RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late", "a.disable",
                                                 "a.enable", "a.update", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(SceneObjectTest, RefsTurnFalseAndSlotsAreNotConfused) {
    Ref<SceneObject> first = SceneObject::Create("first");
    Ref<Transform> firstTransform = first->transform();
    first->Destroy();
    m_engine.RunFrame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstTransform);
    Ref<SceneObject> second = SceneObject::Create("second");  // reuses the freed slot
    // The stale reference must stay false even though its slot is occupied again; otherwise it
    // would silently point to "second".
    EXPECT_FALSE(first);
    EXPECT_EQ(second->name(), "second");
}

TEST_F(SceneObjectTest, DestroyTakesChildrenAndInactiveParentsSilenceChildren) {
    auto& parent = SceneObject::Create("parent");
    auto& child = SceneObject::Create("child", &parent.transform());
    child.AddComponent<Recorder>("c");
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    m_engine.RunFrame();
    Ref<SceneObject> childRef = child;
    parent.Destroy();
    m_engine.RunFrame();
    EXPECT_FALSE(childRef);
    // The child was inactive before its first frame, so neither start nor update appears. Having
    // been disabled already, it gets no second disable when it is destroyed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.create", "c.enable", "c.disable", "c.destroy"}));
    EXPECT_EQ(m_engine.scene().objectCount(), 0u);
}

TEST_F(SceneObjectTest, DestroyingAnObjectAndItsAncestorInOneFrameDestroysEachOnce) {
    auto& root = SceneObject::Create("root");
    auto& middle = SceneObject::Create("middle", &root.transform());
    auto& leaf = SceneObject::Create("leaf", &middle.transform());
    leaf.AddComponent<Recorder>("l");
    // The leaf is queued by its own call and also falls under both ancestors. Handling it once per
    // request would log "l.destroy" more than once.
    leaf.Destroy();
    root.Destroy();
    middle.Destroy();
    m_engine.RunFrame();
    EXPECT_EQ(m_engine.scene().objectCount(), 0u);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "l.destroy"), 1);
}

TEST_F(SceneObjectTest, AFailingHandlerDoesNotStopTheFrame) {
    SceneObject::Create("bad").AddComponent<Thrower>();
    SceneObject::Create("good").AddComponent<Recorder>("g");
    m_engine.RunFrame();
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "g.update"), g_calls.end());
}

TEST_F(SceneObjectTest, KeepsWorldPlacementWhenReparented) {
    auto& parent = SceneObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    auto& child = SceneObject::Create("child");
    child.transform().SetPosition({1, 2, 3});
    // The child's local position has to change to keep its world position. With the parent at x =
    // 10 and turned by 90 degrees, world (1, 2, 3) becomes local (-3, 2, -9). Keeping the local
    // values instead would move the child to (13, 2, -1).
    child.transform().SetParent(&parent.transform());
    EXPECT_NEAR(glm::distance(child.transform().position(), Vector3(1, 2, 3)), 0, 1e-4f);
    EXPECT_EQ(parent.transform().Find("child"), &child.transform());
    // The child is already below the parent, so this would close a loop in the hierarchy; it is
    // refused with an error.
    EXPECT_THROW(parent.transform().SetParent(&child.transform()), Error);
    // Forward of a 90 degree yaw is +x in a left-handed, y-up space.
    EXPECT_NEAR(glm::distance(parent.transform().forward(), Vector3(1, 0, 0)), 0, 1e-5f);
}

TEST_F(SceneObjectTest, PauseAndResumeReachActiveListenersAtTheNextFrameOncePerChange) {
    SceneObject::Create("bad").AddComponent<PauseListener>("bad");
    SceneObject::Create("a").AddComponent<PauseListener>("a");
    auto& asleep = SceneObject::Create("off").AddComponent<PauseListener>("off");
    asleep.SetEnabled(false);
    SceneObject::Create("plain").AddComponent<Recorder>("r");
    // Gets the one-time start call out of the way, so that after the clear each frame adds just an
    // update and a late update for "r".
    m_engine.RunFrame();
    g_calls.clear();

    auto& input = m_engine.input();
    input.SetPaused(true);
    EXPECT_TRUE(g_calls.empty()) << "news waits for the frame";
    m_engine.RunFrame();
    EXPECT_TRUE(input.paused());
    // Pause news comes before the updates of the same frame, and updates go on while paused.
    const std::vector<std::string> paused = {"bad.pause", "a.pause", "r.update", "r.late"};
    EXPECT_EQ(g_calls, paused) << "a listener that throws stops no other; a disabled one hears nothing";
    input.SetPaused(true);
    m_engine.RunFrame();
    // Setting the same state again adds only "r.update" and "r.late", taking the log from four
    // entries to six.
    EXPECT_EQ(g_calls.size(), paused.size() + 2) << "no news, no call";
    g_calls.clear();
    input.SetPaused(false);
    m_engine.RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"bad.resume", "a.resume", "r.update", "r.late"}));
}

TEST_F(SceneObjectTest, IdleComponentsAreInNoFramePass) {
    EXPECT_EQ(FrameHandlersOf<Idle>(), kNoFrameHandler);
    // The mask covers handlers run by frame passes. Recorder also overrides the create, enable,
    // disable and destroy handlers, but these set no bit.
    EXPECT_EQ(FrameHandlersOf<Recorder>(), kUpdateHandler | kLateUpdateHandler | kStartHandler);
    EXPECT_EQ(FrameHandlersOf<PauseListener>(), kApplicationPauseHandler);
}

}  // namespace
}  // namespace kv::engine
