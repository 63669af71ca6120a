#include "combat/ghost_part.h"
#include "assets/render_layers.h"
#include "combat/combat_bindings.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "entities/entity_world.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::Color;
using engine::Vector3;
using testing::EntityWorld;

/// Stands in for the after-image component: it writes down what it is asked to spawn.
class TestGhost final : public engine::Component {
public:
    struct Spawned {
        Vector3 velocity;
        std::string time;
        Color colour;
    };
    std::vector<Spawned> spawned;
};

/// An animated effect object that after-images leave alone.
class TestAnimator final : public engine::Component {};

/// A monster "2_1" whose model has a skinned body, a sword, a "fakeShadow" plate, an effect-driven wing, a
/// renderer on the interface layer and a hidden cape, all on the entity layer unless said otherwise.
struct GhostWorld : EntityWorld {
    GhostWorld() : EntityWorld(RegisterCombat) {
        auto& hooks = AfterImageHooks::Instance();
        hooks.equip = [](engine::SceneObject& object) -> engine::Component* {
            auto* ghost = object.GetComponent<TestGhost>();
            return ghost ? ghost : &object.AddComponent<TestGhost>();
        };
        hooks.create = [](engine::Component& ghost, const Vector3& velocity, const std::string& time,
                          const Color& colour) {
            static_cast<TestGhost&>(ghost).spawned.push_back({velocity, time, colour});
        };
        hooks.isAnimatedEffect = [](const engine::SceneObject& object) {
            return object.GetComponent<TestAnimator>() != nullptr;
        };
        Lua(R"lua(
            spawn("CREATE_MONSTER", "2_1")
            ghostly = SkillInfo.New({_id = 7, _ani_name = "Slash", _actions = [[ [
                {"m_type": 7, "m_strData": "1,0,0", "m_strData1": "0.5,0.2", "m_strData2": ""},
                {"m_type": 7, "m_strData": "0,x", "m_strData1": "1", "m_strData2": "1,0,0,0.5"},
                {"m_type": 7, "m_strData": "", "m_strData1": "1", "m_strData2": "1,0"}] ]]})._actionSkillData
        )lua");
        MonoEntity& entity = *manager->Find("2_1");
        entity.sceneObject().SetLayer(RenderLayers::Entity);
        body = &Part("body", true);
        sword = &Part("sword", false);
        Part("fakeShadow", false);
        auto& wing = Part("wing", false);
        wing.sceneObject().AddComponent<TestAnimator>();
        Part("badge", false).sceneObject().SetLayer(RenderLayers::UI);
        cape = &Part("cape", false);
        cape->sceneObject().SetActive(false);
    }
    engine::Renderer& Part(const char* name, bool skinned) {
        MonoEntity& entity = *manager->Find("2_1");
        auto& object = engine::SceneObject::Create(name, &entity.transform());
        object.SetLayer(RenderLayers::Entity);
        if (skinned) return object.AddComponent<engine::SkinnedMeshRenderer>();
        object.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Cube(0.2f);
        return object.AddComponent<engine::MeshRenderer>();
    }
    std::vector<std::string> Equipped() {
        std::vector<std::string> names;
        for (auto* ghost : manager->Find("2_1")->sceneObject().GetComponentsInChildren<TestGhost>(true))
            names.push_back(ghost->sceneObject().name());
        return names;
    }
    engine::Renderer* body = nullptr;
    engine::Renderer* sword = nullptr;
    engine::Renderer* cape = nullptr;
};

TEST(GhostPart, OnlyVisibleMeshesOfTheEntityLayersAreEquipped) {
    GhostWorld world;
    world.Lua("send('ENTITY_ADD_GHOST_PART', nil, '2_1')");
    EXPECT_EQ(world.Equipped(), (std::vector<std::string>{"body", "sword"}));
    world.cape->sceneObject().SetActive(true);
    world.Lua("send('ENTITY_UPDATE_GHOST_PART', nil, '2_1')");
    EXPECT_EQ(world.Equipped(), (std::vector<std::string>{"body", "sword", "cape"}));
    world.Lua("send('ENTITY_UPDATE_GHOST_PART', nil, '2_1')");
    auto* ghost = static_cast<GhostPart*>(world.manager->Find("2_1")->GetPart(static_cast<int32_t>(PartName::Ghost)));
    EXPECT_EQ(ghost->ghostCount(), 3u) << "no component twice";
    EXPECT_THROW(world.Lua("send('ENTITY_ADD_GHOST_PART', nil, '2_1')"), std::exception);
}

TEST(GhostPart, AnActionSpawnsOneAfterImageARendererWithTheVelocityTurnedIntoTheWorld) {
    GhostWorld world;
    world.Lua("send('ENTITY_ADD_GHOST_PART', nil, '2_1')");
    MonoEntity& entity = *world.manager->Find("2_1");
    entity.transform().SetEulerAngles({0, 90, 0});
    entity.transform().SetLocalScale(Vector3(2));
    world.sword->sceneObject().SetActive(false);  // hidden when the action fires: skipped
    world.Lua("for i = 1, 3 do send('ENTITY_CREATE_GHOST', ghostly[i], '2_1') end");
    auto& made = world.body->sceneObject().GetComponent<TestGhost>()->spawned;
    ASSERT_EQ(made.size(), 3u);
    EXPECT_TRUE(world.sword->sceneObject().GetComponent<TestGhost>()->spawned.empty());
    const Vector3 along = entity.transform().TransformDirection({2, 0, 0});
    EXPECT_LT(glm::distance(made[0].velocity, along), 1e-5f) << "the entity's own x, scaled, not world x";
    EXPECT_LT(std::abs(made[0].velocity.x), 1e-5f);
    EXPECT_EQ(made[0].time, "0.5,0.2");
    EXPECT_EQ(made[0].colour, Color(1, 1, 1, 1)) << "no colour text is white";
    EXPECT_EQ(made[1].colour, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(made[1].velocity, Vector3(0)) << "an unparsable field is 0";
    EXPECT_EQ(made[2].colour, Color(1, 0, 0, 0)) << "a missing field is 0";
    EXPECT_THROW(world.Lua("send('ENTITY_CREATE_GHOST', 'fast', '2_1')"), std::exception);
}

}  // namespace
}  // namespace kv
