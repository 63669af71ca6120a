// The combat layer's pieces as the entity parts reach them once it has registered: the render part's hit flash
// and fades, and the sound events that the animation part puts on clips.
#include "combat/animate_action_script.h"
#include "combat/combat_bindings.h"
#include "combat/render_effect.h"
#include "engine/animation/animation_clip.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "entities/clip_fixture.h"
#include "entities/entity_world.h"
#include "entities/parts/skin_render_part.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// An entity world with one monster, "2_1", that already has a skinned body below it. The body is
// built before a test adds the render part, so the part has a mesh and a material to work on.
struct CombatPartsWorld : testing::EntityWorld {
    CombatPartsWorld() : EntityWorld(RegisterCombat) {
        Lua("spawn('CREATE_MONSTER', '2_1')");
        entity = manager->Find("2_1");
        auto& body = engine::SceneObject::Create("body", &entity->transform());
        auto& skin = body.AddComponent<engine::SkinnedMeshRenderer>();
        skin.sharedMesh = engine::Mesh::Cube(1);
        skin.SetSharedMaterial(std::make_shared<engine::Material>(nullptr, "skin"));
    }
    // Not owned here; valid while the monster lives.
    MonoEntity* entity = nullptr;
};

TEST(CombatParts, TheRenderPartPlaysTheHitFlashAndTheFadesOfTheCombatLayer) {
    CombatPartsWorld world;
    world.Lua("send('ENTITY_ADD_RENDER_PART', 2, '2_1')");
    // The cast relies on the message above having added a part of exactly this kind.
    auto& part = *static_cast<SkinRenderPart*>(world.entity->GetPart(static_cast<int32_t>(PartName::SkinRender)));
    const struct {
        const char* verb;
        eRenderEffectType type;
    } cases[] = {{"ENTITY_BEING_HIT", eRenderEffectType::BeginHit},
                 {"ENTITY_RENDERPART_FADE_OUT", eRenderEffectType::FadeOut},
                 {"ENTITY_RENDERPART_FADE_IN", eRenderEffectType::FadeIn}};
    // No frame runs between message and check, so each verb must switch the effect at once, even
    // while the one before it is still playing.
    for (auto [verb, type] : cases) {
        world.Lua(std::string("send('") + verb + "', nil, '2_1')");
        EXPECT_EQ(part.currentEffect().Type(), type) << verb;
    }
    // The fade-in is current at this point, so the hit is sent again to start a fresh flash. After
    // 3 frames it is bright; after 15 it is over and `_AddValue` is back at 0.
    world.Lua("send('ENTITY_BEING_HIT', nil, '2_1')");
    world.Frames(3);
    ASSERT_TRUE(dynamic_cast<const BeginHitEffect*>(&part.currentEffect()));
    EXPECT_GT(part.skinMaterials()[0]->GetFloat("_AddValue"), 0.3f) << "the flash shows on the entity's copy";
    world.Frames(12);
    EXPECT_EQ(part.currentEffect().Type(), eRenderEffectType::Normal) << "an ended effect gives way to the plain one";
    EXPECT_EQ(part.skinMaterials()[0]->GetFloat("_AddValue"), 0.0f);
}

TEST(CombatParts, AClipSoundIsAnEventOfTheClipThatTheSoundComponentPlays) {
    CombatPartsWorld world;
    // The clips come first, because a sound is stored as an event on the clip that its message
    // names.
    testing::AddFighterClips(world.entity->sceneObject());
    world.Lua(R"lua(
        heard = {}
        AudioManager = {Play = function(key) heard[#heard + 1] = key end}
        send('ENTITY_ADD_ANIMATE_PART', nil, '2_1')
        send('SET_ANIMATE_SOUND', 'Attack|swing|0.1', '2_1')
        send('SET_ANIMATE_SOUND', 'Attack|swing|0.1', '2_1')
    )lua");
    ASSERT_TRUE(world.entity->sceneObject().GetComponent<AnimateActionScript>());
    auto clip = world.entity->sceneObject().GetComponent<engine::ClipPlayer>()->GetClip("Attack");
    ASSERT_EQ(clip->events().size(), 1u) << "the same event is put on once";
    // The second field of the message, the sound's key, travels in the event's text parameter and
    // comes out in the stubbed `AudioManager.Play`.
    EXPECT_EQ(clip->events()[0]->stringParameter, "swing");
    world.Lua("send('PLAY_ANIMATION', 'Attack', '2_1')");
    world.Frames(6);
    EXPECT_EQ(world.Eval("heard[1]"), script::Value("swing"));
}

}  // namespace
}  // namespace kv
