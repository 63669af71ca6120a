/*
 * Builds a monster with several kinds of child renderer and checks which of them receive a
 * GhostMotionBlur, and what after-images a skill action then spawns from its text fields. The
 * tests send Lua messages: one adds the ghost part to the entity, later ones refresh it or fire an
 * action at it. The results are read straight from the components on the child objects, through
 * Equipped for the set of renderers and SpawnedBy for the images of one renderer.
 */
#include "combat/ghost_part.h"
#include "assets/render_layers.h"
#include "combat/animate_for_transform.h"
#include "combat/combat_bindings.h"
#include "combat/ghost_motion_blur.h"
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

/// What the after-images of one renderer were spawned with: velocity, life and moving time, colour.
struct Spawned {
    Vector3 velocity;
    // In seconds. An action text with a single number gives both the same value.
    float life, moving;
    Color colour;
};

/// A monster "2_1" whose model has a skinned body, a sword, a "fakeShadow" plate, an effect-driven wing, a
/// renderer on the interface layer and a hidden cape, all on the entity layer unless said otherwise.
struct GhostWorld : EntityWorld {
    // The base class is built first, so the Lua state and the entity manager are ready for the
    // body. The global ghostly keeps the three parsed actions for the tests to fire: a complete
    // one, one with an unreadable velocity field, and one with no velocity and a short colour.
    GhostWorld() : EntityWorld(RegisterCombat) {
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
        wing.sceneObject().AddComponent<AnimateForTransform>();
        Part("badge", false).sceneObject().SetLayer(RenderLayers::UI);
        // The pointer is kept so that a test can show the cape later and see it picked up by an
        // update.
        cape = &Part("cape", false);
        cape->sceneObject().SetActive(false);
    }
    // Hangs a new object under the monster and returns its renderer. A skinned renderer holds its
    // mesh itself, while a plain one takes it from a MeshFilter on the same object.
    engine::Renderer& Part(const char* name, bool skinned) {
        MonoEntity& entity = *manager->Find("2_1");
        auto& object = engine::SceneObject::Create(name, &entity.transform());
        object.SetLayer(RenderLayers::Entity);
        if (skinned) {
            auto& renderer = object.AddComponent<engine::SkinnedMeshRenderer>();
            renderer.sharedMesh = engine::Mesh::Cube(0.5f);
            return renderer;
        }
        object.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Cube(0.2f);
        return object.AddComponent<engine::MeshRenderer>();
    }
    // Inactive objects are searched too, so a name missing from the list means that the object has
    // no component, not merely that it is hidden.
    std::vector<std::string> Equipped() {
        std::vector<std::string> names;
        for (auto* ghost : manager->Find("2_1")->sceneObject().GetComponentsInChildren<GhostMotionBlur>(true))
            names.push_back(ghost->sceneObject().name());
        return names;
    }
    // Gives the images in the order in which the component lists them and skips references whose
    // ghost is gone. A renderer without the component and one that has spawned nothing both give
    // an empty list.
    static std::vector<Spawned> SpawnedBy(const engine::Renderer& renderer) {
        std::vector<Spawned> made;
        if (auto* blur = renderer.sceneObject().GetComponent<GhostMotionBlur>())
            for (const auto& ghost : blur->m_oActiveGhosts)
                if (ghost) made.push_back({ghost->velocity, ghost->lifeTime, ghost->moveTime, ghost->initCol});
        return made;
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
    // The cast is unchecked and relies on the part having been added under PartName::Ghost at the
    // start of the test.
    auto* ghost = static_cast<GhostPart*>(world.manager->Find("2_1")->GetPart(static_cast<int32_t>(PartName::Ghost)));
    EXPECT_EQ(ghost->ghostCount(), 3u) << "no component twice";
    // An entity takes only one ghost part; adding a second is an error that comes out of the Lua
    // call as an exception.
    EXPECT_THROW(world.Lua("send('ENTITY_ADD_GHOST_PART', nil, '2_1')"), std::exception);
}

// The first action's velocity is 1,0,0 in the entity's own axes. The scale of 2 makes it 2,0,0 and
// the turn of 90 degrees about y leaves almost nothing on world x.
TEST(GhostPart, AnActionSpawnsOneAfterImageARendererWithTheVelocityTurnedIntoTheWorld) {
    GhostWorld world;
    world.Lua("send('ENTITY_ADD_GHOST_PART', nil, '2_1')");
    MonoEntity& entity = *world.manager->Find("2_1");
    entity.transform().SetEulerAngles({0, 90, 0});
    entity.transform().SetLocalScale(Vector3(2));
    world.sword->sceneObject().SetActive(false);  // hidden when the action fires: skipped
    // The actions fire in list order, so made[0] to made[2] below belong to ghostly[1] to
    // ghostly[3].
    world.Lua("for i = 1, 3 do send('ENTITY_CREATE_GHOST', ghostly[i], '2_1') end");
    const auto made = GhostWorld::SpawnedBy(*world.body);
    // Stops the test here on a wrong count, since the lines below index all three entries.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_TRUE(GhostWorld::SpawnedBy(*world.sword).empty());
    const Vector3 along = entity.transform().TransformDirection({2, 0, 0});
    EXPECT_LT(glm::distance(made[0].velocity, along), 1e-5f) << "the entity's own x, scaled, not world x";
    EXPECT_LT(std::abs(made[0].velocity.x), 1e-5f);
    EXPECT_EQ(made[0].life, 0.5f);
    EXPECT_EQ(made[0].moving, 0.2f);
    EXPECT_EQ(made[1].moving, 1.0f) << "one time is both";
    EXPECT_EQ(made[0].colour, Color(1, 1, 1, 1)) << "no colour text is white";
    EXPECT_EQ(made[1].colour, Color(1, 0, 0, 0.5f));
    // In "0,x" the second field is no number and the third is missing; both become 0.
    EXPECT_EQ(made[1].velocity, Vector3(0)) << "an unparsable field is 0";
    // The text "1,0" leaves out blue and alpha, so the image is fully transparent, unlike the
    // opaque white that an empty text gives.
    EXPECT_EQ(made[2].colour, Color(1, 0, 0, 0)) << "a missing field is 0";
    EXPECT_THROW(world.Lua("send('ENTITY_CREATE_GHOST', 'fast', '2_1')"), std::exception);
}

}  // namespace
}  // namespace kv
