/*
 * Effects are loaded for an entity from a real package, placed in the scene and handed back to
 * their pools, with the scripts told on the way. The world at the top builds all of this: it packs
 * the effect, ticks the pools and creates a monster that knows one skill. The tests then ask that
 * monster for an effect, run frames, and search the scene for an object that is active and not
 * pooled. Loading is spread over frames, so each result depends on how many have run and on what
 * happened to the entity meanwhile.
 */
#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "assets/render_layers.h"
#include "assets/resource_manager.h"
#include "combat/combat_bindings.h"
#include "combat/skill_part.h"
#include "engine/bundles/content_packer.h"
#include "entities/clip_fixture.h"
#include "entities/entity_world.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;

/// A world with the skill layer, the typed loader and a package holding the effect "Blast" of "effect/fight.ab";
/// the pools are ticked each frame as the game manager does.
struct EffectWorld : testing::EntityWorld {
    // The order matters: the effect is written before the package is served, and the script tables
    // exist before the messages that may call them. The monster comes first, then its skill part,
    // then the skill that part holds.
    EffectWorld() : EntityWorld(RegisterCombat) {
        content.Write("game/bundles/effect/fight.ab/Blast.template", R"({"name": "Blast"})");
        ServePackage(content.path(), true);
        engine.AddFrameHook(engine::Engine::FramePoint::AfterUpdate, [] { AssetPool::Instance().OnUpdate(); });
        Lua(R"lua(
            playing = {}
            EntityMgr = {EntitySkillEffectPlaying = function(id, skill, effect) playing[#playing + 1] = id .. ":" .. skill .. ":" .. effect.name end}
            BattleMgr = {SkillBeginCallBack = function() end, SkillOverCallBack = function() end}
            spawn("CREATE_MONSTER", "2_1", nil, V(5, 0, 5))
            send("ENTITY_ADD_SKILL_PART", nil, "2_1")
            send("ENTITY_ADD_SKILL", SkillInfo.New({_id = 1001, _ani_name = "Slash"}), "2_1")
        )lua");
        entity = manager->Find("2_1");
        // A quarter turn makes the entity's own axes differ from the world's, so an offset applied
        // in world space would land elsewhere: local (0, 1, 2) becomes (2, 1, 0) from the entity.
        entity->transform().SetEulerAngles({0, 90, 0});
        // Set so that the effect can be seen to take over the entity's layer.
        entity->sceneObject().SetLayer(RenderLayers::Entity);
    }
    /// Whether the object hangs under the kept root of the pools.
    static bool Pooled(const engine::SceneObject& object) {
        // Climbs to the topmost ancestor and goes by its name, so an object at any depth below the
        // pool root counts as pooled.
        const engine::Transform* top = &object.transform();
        while (top->parent()) top = top->parent();
        return top->sceneObject().name() == "AssetPool";
    }
    /// The effect showing now outside the pools.
    engine::SceneObject* Blast() {
        std::vector<engine::Transform*> open(engine.scene().roots().begin(), engine.scene().roots().end());
        // The list grows while it is walked, so the loop goes by index; an iterator would not
        // survive an insertion that reallocates.
        for (size_t i = 0; i < open.size(); ++i) {
            engine::SceneObject& object = open[i]->sceneObject();
            // Leaving here also skips the children, so nothing below an inactive or pooled object
            // is searched.
            if (!object.activeInHierarchy() || Pooled(object)) continue;
            if (object.name() == "Blast") return &object;
            open.insert(open.end(), open[i]->children().begin(), open[i]->children().end());
        }
        return nullptr;
    }

    testing::ContentFolder content;
    MonoEntity* entity = nullptr;
};

TEST(EntityEffects, ASkillEffectAppearsAfterItsDelayInTheEntitysSpaceAndTellsTheScripts) {
    EffectWorld world;
    // The cast makes 1001 the current skill, and that number has to turn up in what the script
    // callback records below.
    world.Lua("send('ENTITY_CAST_SKILL', '1001', '2_1')");
    MonoEntity::EffectPlacement placement;
    placement.delayTime = 0.2f;
    placement.deltaPos = {0, 1, 2};
    placement.scaleSize = {2, 2, 3};
    placement.rotate_y = 30;
    placement.destroyTime = 0.5f;
    world.entity->LoadSkillEffect("effect/fight.ab", "Blast", placement);
    // The two waits lie on either side of the 0.2 s delay: nothing after four frames, the effect
    // after eight.
    world.Frames(4);
    EXPECT_FALSE(world.Blast()) << "not before its delay";
    world.Frames(4);
    engine::SceneObject* blast = world.Blast();
    ASSERT_TRUE(blast);
    EXPECT_LT(glm::distance(blast->transform().position(), world.entity->transform().TransformPoint({0, 1, 2})), 1e-4f);
    EXPECT_EQ(blast->transform().localScale(), Vector3(2, 2, 3));
    EXPECT_EQ(blast->layer(), RenderLayers::Entity);
    EXPECT_EQ(world.Eval("playing[1]"), Value("2_1:1001:Blast"));
    world.Frames(40);  // the pools look at their returns once a second
    EXPECT_FALSE(world.Blast()) << "back in its pool after its time";
}

TEST(EntityEffects, AnEffectForAGoneOrHiddenEntityIsNotPlaced) {
    EffectWorld world;
    MonoEntity::EffectPlacement placement;
    // The entity still exists but is inactive, which is enough to stop a plain effect.
    world.entity->sceneObject().SetActive(false);
    world.entity->LoadEffect("effect/fight.ab", "Blast", placement);
    world.Frames(3);
    EXPECT_FALSE(world.Blast()) << "an inactive entity starts no plain effect";

    world.entity->sceneObject().SetActive(true);
    testing::LogCapture logs;
    world.entity->LoadSkillEffect("effect/fight.ab", "Blast", placement);
    world.Frames(1);  // the routine asks for the bundle; the entity goes before it arrives
    // The world's entity pointer is not used from here on, as the message removes what it points
    // to.
    world.Lua("send('REMOVE_ENTITY', nil, '2_1')");
    world.Frames(3);
    EXPECT_FALSE(world.Blast()) << "the late effect goes straight back to its pool";
    EXPECT_TRUE(logs.Contains("###############################"));
}

}  // namespace
}  // namespace kv
