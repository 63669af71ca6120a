/*
 * Checks the enter and leave events of trigger colliders, through both ways a component can hear
 * them: overriding TriggerReceiver or declaring named handlers. A gate with a box trigger stands
 * at the origin, and the tests bring other objects into it by falling, by kinematic moves and by
 * setting the transform. Listeners append a sentence to one shared list, and comparing the whole
 * list checks the wording, the number and the order of events at once.
 */
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_receiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv::engine {
namespace {

// Global because the engine creates the components, which leaves no place to hand them a list. It
// outlives a single test, so SetUp clears it.
std::vector<std::string> g_heard;

/// Hears triggers as virtual calls.
class Sentry : public Component, public TriggerReceiver {
public:
    void OnTriggerEnter(Collider& other) override { g_heard.push_back(name() + " saw " + other.name() + " enter"); }
    void OnTriggerExit(Collider& other) override { g_heard.push_back(name() + " saw " + other.name() + " leave"); }
};

/// Hears triggers through the named handlers.
class Listener : public Component {
public:
    static void Describe(ComponentTypeBuilder<Listener>& type) {
        // These strings are the names the events are looked up by. The handlers get the other
        // object's name, not its collider.
        type.Handler("OnTriggerEnter", &Listener::Enter).Handler("OnTriggerExit", &Listener::Exit);
    }
    void Enter(std::string_view other) { g_heard.push_back(name() + " entered " + std::string(other)); }
    void Exit(std::string_view other) { g_heard.push_back(name() + " left " + std::string(other)); }
};

/// Disables its own collider when it enters anything.
class Shy : public Component, public TriggerReceiver {
public:
    // The collider is switched off from inside the event, so the code that delivers events has to
    // cope with the pair changing under it.
    void OnTriggerEnter(Collider&) override { sceneObject().GetComponent<Collider>()->SetEnabled(false); }
};

class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        g_heard.clear();
        // Listener is heard through its declared handlers, so its type must be registered; the
        // classes with virtual calls are used without that.
        engine.Service<ComponentTypes>().Register<Listener>("Listener");
        auto& box = gate.AddComponent<BoxCollider>();
        box.size = Vector3(2);
        box.isTrigger = true;
        gate.AddComponent<Sentry>();
    }
    void RunSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30 + 0.5f); ++frame) engine.RunFrame();
    }

    Engine engine{EngineOptions{.fixedStep = true}};
    // Without a rigid body the gate stays where it is, so at least one partner must have a body
    // for an event to occur.
    SceneObject& gate = SceneObject::Create("gate");
};

TEST_F(Triggers, AFallingBodyEntersAndLeavesOnceEach) {
    auto& stone = SceneObject::Create("stone");
    stone.transform().SetPosition(Vector3(0, 4, 0));
    stone.AddComponent<SphereCollider>().radius = 0.25f;
    stone.AddComponent<Rigidbody>();
    stone.AddComponent<Listener>();
    // The stone touches the gate when its centre reaches 1.25, after about 0.75 s, and is clear at
    // -1.25, after about 1.03 s. In each pair of events the gate's component hears first.
    RunSeconds(2);  // falls through the gate and on
    EXPECT_EQ(g_heard, (std::vector<std::string>{"gate saw stone enter", "stone entered gate", "gate saw stone leave",
                                                 "stone left gate"}));
    EXPECT_LT(stone.transform().position().y, -5);  // a trigger stops nothing
}

TEST_F(Triggers, KinematicMovesEnterStaticTriggersAndStaticPairsReportNothing) {
    auto& wall = SceneObject::Create("wall");
    wall.AddComponent<BoxCollider>();  // overlaps the gate, but neither moves under physics
    auto& carrier = SceneObject::Create("carrier");
    carrier.transform().SetPosition(Vector3(-5, 0, 0));
    carrier.AddComponent<CapsuleCollider>();
    auto& body = carrier.AddComponent<Rigidbody>();
    body.isKinematic = true;
    RunSeconds(0.2f);
    EXPECT_TRUE(g_heard.empty());
    // From -5 the capsule was clear of the gate, which reaches from -1 to 1; at the origin it lies
    // inside.
    body.MovePosition(Vector3(0, 0, 0));
    RunSeconds(0.2f);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"gate saw carrier enter"}));
    // Leaving has to be noticed for a body placed through its transform too, not just for one
    // moved by MovePosition.
    carrier.transform().SetPosition(Vector3(5, 0, 0));  // moved by code
    RunSeconds(0.2f);
    EXPECT_EQ(g_heard.back(), "gate saw carrier leave");
    // With the two events already checked, the count shows that staying inside for several frames
    // added none.
    EXPECT_EQ(g_heard.size(), 2u);
}

TEST_F(Triggers, AHandlerThatDisablesAColliderCrashesNothing) {
    auto& stone = SceneObject::Create("stone");
    stone.transform().SetPosition(Vector3(0, 3, 0));
    stone.AddComponent<SphereCollider>();
    stone.AddComponent<Rigidbody>();
    stone.AddComponent<Shy>();
    RunSeconds(2);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"gate saw stone enter"}));  // gone without a word
    // The gate goes while its former partner still exists with its collider off. Nothing is
    // asserted after this: the test passes by getting through the remaining frames.
    gate.Destroy();
    RunSeconds(0.5f);
}

}  // namespace
}  // namespace kv::engine
