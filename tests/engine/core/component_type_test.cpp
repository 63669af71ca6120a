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
    type.FindField("speed")->set(mover, 2.5);
    type.FindField("steps")->set(mover, int64_t{7});
    type.FindField("target")->set(mover, Ref<Object>(object.transform()));
    type.FindHandler("OnEvent")->call(mover, "hit");
    EXPECT_EQ(mover.m_speed, 2.5f);
    EXPECT_EQ(mover.m_steps, 7);
    EXPECT_EQ(mover.m_target.get(), &object.transform());
    EXPECT_EQ(mover.m_lastEvent, "hit");
    EXPECT_EQ(std::get<double>(type.FindField("speed")->get(mover)), 2.5);

    EXPECT_THROW(type.FindField("steps")->set(mover, 1.5), Error);
    EXPECT_THROW(type.FindField("target")->set(mover, Ref<Object>(object)), Error);  // not a transform
    EXPECT_THROW(object.AddComponent("Nothing"), Error);
    EXPECT_THROW(types.Register<Mover>("Mover"), Error);
}

}  // namespace
}  // namespace kv::engine
