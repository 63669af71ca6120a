/*
 * Plays the effect animators in a running engine and compares materials and transforms with values
 * worked out from their keys. Most tests build an object, switch it off, add an animator and fill
 * its key lists, then switch it on, which starts playback with the keys in place. The fixed step
 * makes a frame one thirtieth of a second, so a frame count stands for an exact time. The last
 * test goes another way and follows sound events from an animation clip into Lua.
 */
#include "camera_world.h"

#include "combat/animate_action_script.h"
#include "combat/animate_for_material.h"
#include "combat/animate_for_transform.h"
#include "engine/animation/clip_player.h"
#include "engine/core/clone.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace kv {
namespace {

using engine::Color;
using engine::Vector3;
using script::Value;

/// A fixed-step client with the effect animators registered and the built-in shaders loaded.
struct AnimatorStage {
    // KV_SOURCE_DIR has to be set in the environment, as the shader folder is found from it.
    // Shaders are loaded here because Effect looks them up by name.
    AnimatorStage() {
        RegisterCombat();
        const char* source = std::getenv("KV_SOURCE_DIR");
        engine.Service<engine::ShaderLibrary>().LoadFolder(std::filesystem::path(source) /
                                                           "content/base/bundles/shaders.ab");
    }
    /// A drawn cube whose material has the shader and a dim grey colour, so that any write shows.
    engine::SceneObject& Effect(const char* shader) {
        auto& object = engine::SceneObject::Create("effect");
        object.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Cube(1);
        auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader), shader);
        material->SetColor(kUntouched);
        // The shaders under test keep their colour in different properties, so both start from the
        // same known value.
        material->SetColor("_TintColor", kUntouched);
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
        return object;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    static constexpr Color kUntouched{0.2f, 0.2f, 0.2f, 0.2f};

    // As a member it is built before the constructor body runs, so its services are there when the
    // shaders are loaded.
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
};

using ColorKey = AnimateForMaterial::AnimateMatColorAction;
using TilingKey = AnimateForMaterial::AniamteMatTitingAction;
using VectorKey = AnimateVectorKey;

TEST(AnimateForMaterial, WaitsForItsFirstKeyFadesAndEndsOnTheLastOne) {
    for (const char* shader : {"Unlit/Transparent", "Particles/Additive"}) {
        AnimatorStage stage;
        auto& object = stage.Effect(shader);
        // The object stays off until the keys are set, so that activation starts the animator with
        // its full key list.
        object.SetActive(false);
        auto& animator = object.AddComponent<AnimateForMaterial>();
        animator.lstTimeKey = {{0.5f, {1, 0.5f, 0, 1}}, {1.0f, {1, 0.5f, 0, 0}}};
        object.SetActive(true);
        const auto& material = *animator._Mat;
        const char* property = std::string(shader).find("Additive") != std::string::npos ? "_TintColor" : "_Color";
        // The additive shader is treated as a particle shader, which decides whether _TintColor or
        // _Color is animated.
        EXPECT_EQ(animator._isParticle, std::string(property) == "_TintColor") << shader;

        stage.Frames(14);  // 0.47 s
        EXPECT_EQ(material.GetColor(property), AnimatorStage::kUntouched) << shader << ": before the first key";
        stage.Frames(10);  // 0.8 s
        // At 24 frames the time is 0.8 s, which is (0.8 - 0.5) / 0.5 = 0.6 of the way between the
        // keys, so alpha has fallen from 1 to 0.4.
        EXPECT_NEAR(material.GetColor(property).a, 0.4f, 0.01f) << shader;
        stage.Frames(10);
        EXPECT_EQ(material.GetColor(property), (Color{1, 0.5f, 0, 0})) << shader << ": the last key exactly";

        // Deactivated it turns transparent black; activated again it waits for its first key again.
        object.SetActive(false);
        EXPECT_EQ(material.GetColor(property), (Color{0, 0, 0, 0})) << shader;
        object.SetActive(true);
        // Ten frames are 0.33 s, still short of the first key at 0.5 s. Had the old time been
        // kept, a key colour would show here.
        stage.Frames(10);
        EXPECT_EQ(material.GetColor(property), (Color{0, 0, 0, 0})) << shader << ": started over";
        // Now 0.67 s have passed since activation, a third of the way through the fade, so alpha
        // is about 0.67.
        stage.Frames(10);
        EXPECT_GT(material.GetColor(property).a, 0.5f) << shader;
    }
}

TEST(AnimateForMaterial, AWrapOfTheLoopingColourHoldsTheTilingForAFrame) {
    AnimatorStage stage;
    auto& object = stage.Effect("Unlit/Transparent");
    object.SetActive(false);
    auto& animator = object.AddComponent<AnimateForMaterial>();
    // Three frames take 0.1 s and so pass the last key at 0.09 s.
    animator.lstTimeKey = {{0, {1, 1, 1, 1}}, {0.09f, {0, 0, 0, 1}}};  // wraps every third frame
    animator._bIsLoopColor = true;
    animator.lstTimeTitingKey = {{0, {0, 0}, {1, 1}}, {10, {10, 0}, {11, 1}}};  // grows by one a second
    object.SetActive(true);
    stage.Frames(30);
    const auto& material = *animator._Mat;
    // Ten of the 30 frames are wraps in which the tiling time stands still. It has run for 20
    // frames, or 0.67 s, and at one unit a second the scale has grown from 1 to 1.67 and the
    // offset from 0 to 0.67.
    EXPECT_NEAR(material.GetTextureScale("_MainTex").x, 1 + 20.0f / 30, 1e-3f) << "two frames in three";
    EXPECT_NEAR(material.GetTextureOffset("_MainTex").x, 20.0f / 30, 1e-3f);
}

TEST(AnimateForMaterial, AnimatesItsOwnCopyOfAnInterfaceImagesMaterial) {
    AnimatorStage stage;
    auto& object = engine::SceneObject::Create<engine::RectTransform>("icon");
    object.SetActive(false);
    auto& image = object.AddComponent<engine::Image>();
    auto& animator = object.AddComponent<AnimateForMaterial>();
    animator.lstTimeKey = {{0, {1, 1, 1, 1}}, {0.5f, {1, 0, 0, 1}}};
    object.SetActive(true);
    ASSERT_TRUE(animator._Mat);
    // The image has to hold the very material that the animator writes to, or the animation would
    // not show.
    EXPECT_EQ(image.material(), animator._Mat);
    stage.Frames(20);
    EXPECT_EQ(animator._Mat->color(), (Color{1, 0, 0, 1}));
}

TEST(AnimateForTransform, PlaysItsTracksAndEndsThemAsTheyEnd) {
    AnimatorStage stage;
    auto& object = engine::SceneObject::Create("effect");
    object.SetActive(false);
    auto& animator = object.AddComponent<AnimateForTransform>();
    animator.lstTimeScale = {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}};
    animator.lstTimeRot = {{0, {0, 0, 0}}, {0.5f, {0, 90, 0}}};
    animator.lstTimeTranslate = {{0, {0, 0, 0}}, {0.5f, {0, 0, 3}}};
    object.SetActive(true);
    stage.Frames(8);
    // Eight frames are 8/30 s of a 0.5 s track, a fraction of 8/15. That gives a scale of 1.53, a
    // turn of 48 degrees and a shift of 1.6.
    EXPECT_NEAR(object.transform().localScale().x, 1 + 8 / 15.0f, 1e-3f);
    EXPECT_NEAR(object.transform().localEulerAngles().y, 90 * 8 / 15.0f, 1e-2f);
    EXPECT_NEAR(object.transform().localPosition().z, 3 * 8 / 15.0f, 1e-3f);
    stage.Frames(30);
    // A frame changes the scale by 2/30, about 0.067, so a track that stops one step short of its
    // key ends near 1.93.
    EXPECT_GT(object.transform().localScale().x, 1.9f);
    EXPECT_LE(object.transform().localScale().x, 2.0f) << "a scale ends where its last step left it";
    EXPECT_EQ(object.transform().localPosition(), Vector3(0, 0, 3)) << "a translation ends on its last key";
}

// Two keys at one time leave a span of zero length, over which a plain interpolation would divide
// by zero.
TEST(AnimateForTransform, KeysAtOneTimeAndSingleKeysStayFinite) {
    const struct {
        const char* what;
        std::vector<VectorKey> keys;
        bool loop;
        Vector3 end;
    } cases[] = {
        {"two keys at one time",
         {{0, {0, 0, 0}}, {0.2f, {1, 0, 0}}, {0.2f, {5, 0, 0}}, {0.4f, {6, 0, 0}}},
         false,
         {6, 0, 0}},
        {"one key, looping: never written", {{0.1f, {4, 0, 0}}}, true, {7, 7, 7}},
        {"one key: written at its end", {{0.1f, {4, 0, 0}}}, false, {4, 0, 0}},
        {"every key at zero", {{0, {1, 0, 0}}, {0, {2, 0, 0}}}, false, {2, 0, 0}},
    };
    for (const auto& c : cases) {
        AnimatorStage stage;
        auto& object = engine::SceneObject::Create("effect");
        // No key holds this place, so finding it at the end proves that the animator wrote
        // nothing.
        object.transform().SetLocalPosition({7, 7, 7});
        object.SetActive(false);
        auto& animator = object.AddComponent<AnimateForTransform>();
        animator.lstTimeTranslate = c.keys;
        animator._bIsLoopTranslation = c.loop;
        object.SetActive(true);
        // Looking after each frame catches a value that is not finite for a moment, which the
        // final position alone would hide. The 30 frames last 1 s, well past the latest key at 0.4
        // s.
        for (int frame = 0; frame < 30; ++frame) {
            stage.Frames(1);
            const Vector3 at = object.transform().localPosition();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << c.what;
        }
        EXPECT_EQ(object.transform().localPosition(), c.end) << c.what;
    }
}

TEST(AnimateForwardMove, FacesTheWayItTravels) {
    AnimatorStage stage;
    auto& object = engine::SceneObject::Create("bolt");
    object.SetActive(false);
    auto& animator = object.AddComponent<AnimateForwardMove>();
    animator.lstTimeTranslate = {{0, {0, 0, 0}}, {0.5f, {5, 0, 0}}, {1, {5, 0, 5}}};
    object.SetActive(true);
    stage.Frames(6);
    // Six frames are 0.2 s of a 0.5 s leg that is 5 long, so the bolt has gone 2 along x.
    EXPECT_NEAR(object.transform().localPosition().x, 2, 1e-3f);
    EXPECT_LT(glm::length(object.transform().forward() - Vector3(1, 0, 0)), 1e-4f);
    // At 18 frames, or 0.6 s, the bolt is on its second leg, which runs along z.
    stage.Frames(12);
    EXPECT_LT(glm::length(object.transform().forward() - Vector3(0, 0, 1)), 1e-4f);
    // At 38 frames the last key at 1 s has passed and there is no more movement to take a
    // direction from.
    stage.Frames(20);
    EXPECT_EQ(object.transform().localPosition(), Vector3(5, 0, 5));
    EXPECT_LT(glm::length(object.transform().forward() - Vector3(0, 0, 1)), 1e-4f) << "facing kept at the end";
}

TEST(EffectAnimators, TakeTheirKeysFromTemplatesAndClones) {
    AnimatorStage stage;
    const auto* type = stage.engine.Service<engine::ComponentTypes>().Find("AnimateForTransform");
    ASSERT_TRUE(type);
    auto& object = engine::SceneObject::Create("effect");
    object.SetActive(false);
    auto& animator = object.AddComponent<AnimateForTransform>();
    // Keys come as a flat list with four numbers to a key, the time and then x, y and z. These
    // eight make the keys 0 s at the origin and 0.5 s at z = 3.
    type->FindField("lstTimeTranslate")->set(animator, std::vector<double>{0, 0, 0, 0, 0.5, 0, 0, 3});
    type->FindField("_bIsLoopTranslation")->set(animator, true);
    // Three numbers do not fill one key, so the setter throws.
    EXPECT_THROW(type->FindField("lstTimeScale")->set(animator, std::vector<double>{0, 1, 1}), Error);
    auto& copy = engine::Instantiate(object);
    copy.SetActive(true);
    stage.Frames(10);
    // Ten frames are 0.33 s, two thirds of the way to z = 3.
    EXPECT_NEAR(copy.transform().localPosition().z, 2, 1e-3f) << "the copy plays the template's keys";
}

TEST(AnimateActionScript, PutsEachSoundEventOnceAndPlaysItThroughTheScripts) {
    testing::CameraWorld world;
    world.Lua("AudioManager = {Play = function(key, at) calls[#calls + 1] = {key, at} end}");
    auto& hero = engine::SceneObject::Create("hero");
    hero.transform().SetPosition({1, 2, 3});
    auto& player = hero.AddComponent<engine::ClipPlayer>();
    // With automatic play off, the explicit Play below is the run whose calls are counted.
    player.playAutomatically = false;
    auto clip = std::make_shared<engine::AnimationClip>("Attack");
    clip->SetLength(1);
    player.AddClip(clip, "Attack");
    auto& sounds = hero.AddComponent<AnimateActionScript>();
    sounds.AddPlaySoundEvent("Attack", "swing", 0.3f);
    // The same clip, sound and time again adds nothing, while the next line differs in time and
    // counts as a new event. The unknown clip after that is passed over without an error, which
    // leaves two events.
    sounds.AddPlaySoundEvent("Attack", "swing", 0.3f);
    sounds.AddPlaySoundEvent("Attack", "swing", 0.6f);
    sounds.AddPlaySoundEvent("Missing", "swing", 0.3f);
    EXPECT_EQ(clip->Events().size(), 2u);

    player.Play("Attack");
    world.Frames(40);
    EXPECT_EQ(world.Eval("#calls"), Value(2));
    // The script gets the sound key and the position of the hero, whose 1, 2 and 3 are joined to
    // 123.
    EXPECT_EQ(world.Eval("calls[1][1] .. ' ' .. calls[1][2].x .. calls[1][2].y .. calls[1][2].z"), Value("swing 123"));
}

}  // namespace
}  // namespace kv
