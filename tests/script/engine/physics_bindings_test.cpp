/*
 * Checks ray casts made from Lua against one box in a real physics scene. The test places the box,
 * registers just enough of SceneObject for a hit's object to have a name, binds physics and calls
 * small Lua wrappers whose results come back as plain values.
 */
#include "script/engine/physics_bindings.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "script/state.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

TEST(PhysicsBindings, ScriptsCastRaysAndReadTheHit) {
    Engine engine{EngineOptions{.fixedStep = true}};
    auto& wall = SceneObject::Create("wall");
    // The box is 2 wide and centred at z = 5, so its near face lies at 5 - 1 = 4. A ray from the
    // origin along +z must report that point, distance 4 and a normal facing back along -z.
    wall.transform().SetPosition(Vector3(0, 0, 5));
    wall.AddComponent<BoxCollider>().size = Vector3(2);
    // Layer 4 is bit 1 << 4 = 16. The mask 1 used below lacks that bit and misses, while -1 has
    // every bit set and hits.
    wall.SetLayer(4);
    script::State state;
    // The engine's own bindings register SceneObject; a stand-in does here.
    state.ModuleAt("Engine").Class<SceneObject>("SceneObject").Property("name", [](const SceneObject& object) {
        return object.name();
    });
    BindPhysics(state);
    state.DoString(R"(
        function Cast(origin, direction, mask)
            local hit = Engine.Physics.Raycast(origin, direction, 100, mask)
            if hit == nil then return "miss" end
            return hit.point, hit.normal, hit.distance, hit.object.name
        end
        function CountAll(origin, direction) return #Engine.Physics.RaycastAll(origin, direction) end
    )");
    // The direction has length 2 on purpose: the distance must still be 4 in world units, not 2
    // multiples of the direction.
    auto hit = state.Call("Cast", Vector3(0), Vector3(0, 0, 2), -1);
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->size(), 4u);
    ASSERT_TRUE((*hit)[0].Is<Vector3>() && (*hit)[1].Is<Vector3>());
    EXPECT_NEAR((*hit)[0].Get<Vector3>()->z, 4, 2e-3f);
    EXPECT_NEAR((*hit)[1].Get<Vector3>()->z, -1, 1e-4f);
    EXPECT_NEAR((*hit)[2].ToNumber(), 4, 2e-3f);
    EXPECT_EQ((*hit)[3], script::Value("wall"));
    EXPECT_EQ(*state.Call("Cast", Vector3(0), Vector3(0, 0, 1), 1), (script::ValueList{"miss"}));
    EXPECT_EQ(*state.Call("CountAll", Vector3(0), Vector3(0, 0, 1)), (script::ValueList{1}));
}

}  // namespace
}  // namespace kv::engine
