/*
 * Checks that components can be driven by name through their registered type: created, their
 * fields read and set, their handlers called. The first part works on one component through its
 * ComponentType. The second sends messages through a small tree and counts the handlers reached.
 * Types have to be registered with the engine's ComponentTypes before a name can be resolved.
 */
#include "engine/core/component_type.h"
#include "base/error.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

class Mover : public Component {
public:
    static void Describe(ComponentTypeBuilder<Mover>& type) {
        type.Field("speed", &Mover::m_speed).Field("steps", &Mover::m_steps).Field("target", &Mover::m_target);
        type.Handler("OnEvent", &Mover::OnEvent);
    }
    void OnEvent(std::string_view argument) { m_lastEvent = argument; }

    float m_speed = 1;
    int m_steps = 0;
    Ref<Transform> m_target;
    std::string m_lastEvent;
};

TEST(ComponentTypes, AddsByNameAndSetsDeclaredFields) {
    Engine engine;
    auto& types = engine.Service<ComponentTypes>();
    types.Register<Mover>("Mover");
    auto& object = SceneObject::Create("hero");
    auto& mover = dynamic_cast<Mover&>(object.AddComponent("Mover"));
    const ComponentType& type = *types.Of(mover);
    // The value arrives as a double and lands in a float. 2.5 is exact in both, so the comparisons
    // below need no tolerance.
    type.FindField("speed")->set(mover, 2.5);
    type.FindField("steps")->set(mover, int64_t{7});
    // A transform handed over as a general Object reference; the field accepts it because the
    // object really is a Transform.
    type.FindField("target")->set(mover, Ref<Object>(object.transform()));
    type.FindHandler("OnEvent")->call(mover, "hit");
    EXPECT_EQ(mover.m_speed, 2.5f);
    EXPECT_EQ(mover.m_steps, 7);
    EXPECT_EQ(mover.m_target.get(), &object.transform());
    EXPECT_EQ(mover.m_lastEvent, "hit");
    EXPECT_EQ(std::get<double>(type.FindField("speed")->get(mover)), 2.5);

    // A whole number is expected here, so 1.5 is refused rather than cut down to 1.
    EXPECT_THROW(type.FindField("steps")->set(mover, 1.5), Error);
    EXPECT_THROW(type.FindField("target")->set(mover, Ref<Object>(object)), Error);  // not a transform
    EXPECT_THROW(object.AddComponent("Nothing"), Error);
    // A name can be taken only once, even by the same type.
    EXPECT_THROW(types.Register<Mover>("Mover"), Error);
}

}  // namespace
}  // namespace kv::engine

namespace kv::engine {
namespace {

class Listener : public Component {
public:
    static void Describe(ComponentTypeBuilder<Listener>& type) {
        type.Handler("OnEvent", &Listener::OnEvent).Handler("Fail", &Listener::Fail);
    }
    // The view is copied into a string, so the record outlives the argument.
    void OnEvent(std::string_view argument) { heard.emplace_back(argument); }
    void Fail(std::string_view) { throw Error("refused"); }
    std::vector<std::string> heard;
};

// Declares no handlers, so it must be passed over without adding to the counts.
class Deaf : public Component {};

TEST(SendMessage, ReachesEveryHandlerOfActiveObjects) {
    Engine engine;
    auto& types = engine.Service<ComponentTypes>();
    types.Register<Listener>("Listener");
    types.Register<Deaf>("Deaf");
    auto& root = SceneObject::Create("root");
    auto& first = root.AddComponent<Listener>();
    root.AddComponent<Deaf>();
    auto& second = root.AddComponent<Listener>();
    second.SetEnabled(false);  // disabled components still hear messages
    auto& child = SceneObject::Create("child", &root.transform());
    auto& childListener = child.AddComponent<Listener>();
    auto& sleeper = SceneObject::Create("sleeper", &root.transform());
    auto& sleeping = sleeper.AddComponent<Listener>();
    sleeper.SetActive(false);

    // The two listeners on the root answer. The child's does not, as SendMessage stays on one
    // object.
    EXPECT_EQ(root.SendMessage("OnEvent", "a"), 2u);
    EXPECT_EQ(root.SendMessage("Nothing"), 0u);
    // Two on the root and one on the child make 3; the sleeper is inactive and is skipped.
    EXPECT_EQ(root.BroadcastMessage("OnEvent", "b"), 3u);
    EXPECT_EQ(sleeper.SendMessage("OnEvent", "c"), 0u);
    EXPECT_EQ(first.heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(childListener.heard, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(sleeping.heard.empty());

    EXPECT_EQ(root.SendMessage("Fail"), 2u);  // the first failure is logged and the second handler still runs
}

}  // namespace
}  // namespace kv::engine
