// The shader registry, the particle switches and the small components that finish effects.
#include "combat/effect_finishers.h"
#include "combat/idle_fades.h"
#include "engine/core/component_type.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_fixture.h"
#include "engine/render/renderer.h"
#include "entities/parts/shader_tool.h"

namespace kv::testing {
namespace {

using namespace engine;

class EffectComponents : public RenderTest {
protected:
    // A frame lasts 1/30 second here, so 15 frames make half a second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_engine->RunFrame();
    }
};

// The accessors must give the same shader object at every call, and a failed request must not be
// remembered. The first half checks the former with the shaders loaded, the second the latter with
// an engine that has none.
TEST_F(EffectComponents, ShadersAreFoundOnceAndLoggedWhileMissing) {
    // Both terrain names lead to one shader, the six-splat one, as its name on the next line
    // shows.
    EXPECT_EQ(ShaderTool::TerrainFourSplatEx(), ShaderTool::TerrainSixSplatEx());
    EXPECT_EQ(ShaderTool::TerrainFourSplatEx()->name(), "ShaderLevel/Terrain/TerrainSixSplatEx");
    EXPECT_EQ(ShaderTool::AlphaTest(), ShaderTool::AlphaTest());

    // A fresh client without the built-in shaders: every request logs, until the shader arrives.
    m_engine.reset();
    // The former engine is gone before this one is built, so the two never live side by side. No
    // shader folder has been loaded into the new one, so the lookups below find nothing.
    m_engine = std::make_unique<Engine>(EngineOptions{.headless = true, .fixedStep = true});
    LogCapture log;
    EXPECT_FALSE(ShaderTool::TransparenEx());
    EXPECT_FALSE(ShaderTool::TransparenEx());
    auto errors = log.Errors();
    // Two requests give exactly two messages: a miss is neither cached nor reported only once.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "No this shader :m_shaderGlow, info jqx!"), 2);
    const char* source = std::getenv("KV_SOURCE_DIR");
    // The folder is read from the source tree that KV_SOURCE_DIR names. Loading it after the two
    // misses shows that the next request looks the shader up afresh.
    m_engine->Service<ShaderLibrary>().LoadFolder(std::filesystem::path(source) / "content/base/bundles/shaders.ab");
    EXPECT_TRUE(ShaderTool::TransparenEx());
}

TEST_F(EffectComponents, EffectShadersAreToldApart) {
    // The two answers are independent. The mount shader is no exception for the first question: it
    // counts as a particle shader and as a mount shader at once, while the character shader is
    // neither.
    const struct {
        const char* name;
        bool notParticle, mount;
    } cases[] = {
        {"Particles/Additive", false, false},
        {"ShaderLevel/MainPlayerSuperMount", false, true},
        {"ShaderLevel/ETC1Alpha/AdditiveNoSoft", false, false},
        {"ShaderLevel/SL_Charactor/AlphaTest", true, false},
    };
    for (const auto& c : cases) {
        auto shader = Shader::Find(c.name);
        ASSERT_TRUE(shader) << c.name;
        EXPECT_EQ(ShaderTool::IsNotParticleShader(*shader), c.notParticle) << c.name;
        EXPECT_EQ(ShaderTool::IsMountEffectShader(*shader), c.mount) << c.name;
    }
}

/// Stands in for the keyframed material animator, known to the particle switches by its type name.
class MaterialAnimator final : public Component {};

// Hiding and showing are two separate sweeps, not a save and a restore. Showing turns on particle
// objects that hiding never touched, yet misses an animator that hiding has just turned off.
TEST_F(EffectComponents, ParticlesAreSwitchedOffAndBackOn) {
    // The switches look the animator up under this text, not under the C++ class name, so it has
    // to be registered before the first sweep.
    m_engine->Service<ComponentTypes>().Register<MaterialAnimator>("AnimateForMaterial");
    auto& effect = SceneObject::Create("effect");
    auto& sparks = SceneObject::Create("sparks", &effect.transform());
    sparks.AddComponent<ParticleSystem>();
    auto& hidden = SceneObject::Create("hidden", &effect.transform());
    hidden.AddComponent<ParticleSystem>();
    // Switched off before the first sweep, so the later check can tell whether showing restores
    // the earlier state or simply turns all particle systems on.
    hidden.SetActive(false);
    ParticleTool::HideAllPartices(effect);
    EXPECT_FALSE(sparks.activeSelf());
    ParticleTool::ShowAllPartices(effect);
    EXPECT_TRUE(sparks.activeSelf());
    EXPECT_TRUE(hidden.activeSelf()) << "inactive systems are switched on too";

    // This object has an animator but no particle system, so only the lookup by type name can
    // reach it. Hiding finds it while it is active; showing then passes it by because it is
    // inactive, and it stays off.
    auto& glow = SceneObject::Create("glow", &effect.transform());
    glow.AddComponent<MaterialAnimator>();
    ParticleTool::HideAllPartices(effect);
    EXPECT_FALSE(glow.activeSelf());
    ParticleTool::ShowAllPartices(effect);
    EXPECT_TRUE(sparks.activeSelf());
    EXPECT_FALSE(glow.activeSelf()) << "animators are looked for among active objects only";
}

TEST_F(EffectComponents, LinesRunFromTheEffectToWhereTheTargetWas) {
    auto& effect = SceneObject::Create("chain");
    auto& line = SceneObject::Create("line", &effect.transform()).AddComponent<LineRenderer>();
    // Point 0 is the start at the effect, point 1 the end at the target.
    line.SetPositionCount(2);
    auto& target = SceneObject::Create("target");
    target.transform().SetPosition({4, 0, 0});
    auto& controller = effect.AddComponent<LineEffectControler>();
    // The end is worked out here, once: the target at (4, 0, 0) raised by 1.5 gives (4, 1.5, 0).
    // Both objects move afterwards, so the next frame shows which end is followed.
    controller.SetTarget(Ref<Transform>(target.transform()), 1.5f);
    target.transform().SetPosition({9, 0, 0});
    effect.transform().SetPosition({0, 0, 2});
    Frames(1);
    EXPECT_EQ(line.GetPosition(1), Vector3(4, 1.5f, 0)) << "the end is not followed";
    EXPECT_EQ(line.GetPosition(0), Vector3(0, 0, 2)) << "the start is";

    controller.SetTargetPos({1, 2, 3});
    // No frame has run since the call: a point given directly is written into the line at once.
    EXPECT_EQ(line.GetPosition(1), Vector3(1, 2, 3));
    // An empty reference is reported in the log and switches the effect off, rather than leaving a
    // line to its last end.
    controller.SetTarget({}, 1);
    EXPECT_FALSE(effect.activeSelf());
    EXPECT_TRUE(m_log.Contains("连线特效目标为空！！！！！！！！"));

    // An effect without lines is broken: it says so and goes away, by a target or by a point alike.
    for (bool byPoint : {false, true}) {
        // Each pass needs an object of its own, since the failing call switches it off.
        auto& bare = SceneObject::Create("bare");
        auto& broken = bare.AddComponent<LineEffectControler>();
        if (byPoint)
            broken.SetTargetPos({1, 2, 3});
        else
            broken.SetTarget(Ref<Transform>(target.transform()), 1);
        EXPECT_FALSE(bare.activeSelf()) << (byPoint ? "by a point" : "by a target");
        EXPECT_TRUE(m_log.Contains("连线特效脚本错误 name=bare"));
        Frames(1);
    }
}

// One component follows a target and the other holds its rotation against its parent. In both, the
// bearing has to survive a change around it: a destroyed target, or a parent that turns.
TEST_F(EffectComponents, LookersAndFixedRotationsKeepTheirBearing) {
    auto& target = SceneObject::Create("target");
    target.transform().SetPosition({5, 0, 0});
    auto& looker = SceneObject::Create("looker").AddComponent<ELooker>();
    looker.SetTarget(&target);
    // Checked before any frame runs, so setting the target has to turn the object itself.
    EXPECT_NEAR(glm::distance(looker.transform().forward(), Vector3(1, 0, 0)), 0, 1e-5);
    target.transform().SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_NEAR(glm::distance(looker.transform().forward(), Vector3(0, 0, 1)), 0, 1e-5);
    target.Destroy();
    Frames(2);
    EXPECT_NEAR(glm::distance(looker.transform().forward(), Vector3(0, 0, 1)), 0, 1e-5) << "its last bearing stays";

    auto& parent = SceneObject::Create("rider");
    auto& fixed = SceneObject::Create("banner", &parent.transform());
    fixed.transform().SetLocalPosition({0, 0, 1});
    fixed.AddComponent<FixRotation>();
    // This frame passes before the parent turns, so the bearing to be kept is the unturned one.
    Frames(1);
    parent.transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_NEAR(glm::distance(fixed.transform().forward(), Vector3(0, 0, 1)), 0, 1e-5);
    // Only the rotation is held. The parent's quarter turn carries the local offset (0, 0, 1) to
    // (1, 0, 0) in the world, while the forward axis still points along z.
    EXPECT_NEAR(glm::distance(fixed.transform().position(), Vector3(1, 0, 0)), 0, 1e-5) << "it moves with its parent";

    auto& trail = SceneObject::Create("trail");
    // A layer other than the default is set first, so that the check below proves the component
    // put it back to "Default" with order 1.
    trail.AddComponent<TrailRenderer>().SetSortingLayerName("Effects");
    trail.AddComponent<TrailRendererSortingOrder>();
    Frames(1);
    EXPECT_EQ(trail.GetComponent<TrailRenderer>()->sortingLayerName(), "Default");
    EXPECT_EQ(trail.GetComponent<TrailRenderer>()->sortingOrder, 1);
}

// An effect is over when no particle system below it still plays. One component then switches its
// object off, so it can be used again, and the other destroys it.
TEST_F(EffectComponents, EffectsEndWhenTheirParticlesHaveFinished) {
    auto& bare = SceneObject::Create("bare");
    bare.AddComponent<DeactiveGoWhenParticleOver>();
    auto& doomed = SceneObject::Create("doomed");
    doomed.AddComponent<DestoryParticleWhenOver>();
    Frames(1);
    EXPECT_FALSE(bare.activeSelf()) << "without particles it ends on its first frame";
    EXPECT_EQ(SceneObject::Find("doomed"), nullptr);

    auto& burst = SceneObject::Create("burst");
    auto& smoke = SceneObject::Create("smoke", &burst.transform()).AddComponent<ParticleSystem>();
    auto& flash = SceneObject::Create("flash", &burst.transform()).AddComponent<ParticleSystem>();
    // The flash emits for 0.2 s and its last particles live 0.1 s more, so it is over after about
    // 0.3 s, or 9 frames. After the 30 frames below only the smoke can hold the effect open.
    flash.looping = false;
    flash.duration = 0.2f;
    flash.startLifetime = 0.1f;
    burst.AddComponent<DeactiveGoWhenParticleOver>();
    Frames(30);
    EXPECT_TRUE(burst.activeSelf()) << "the looping smoke still plays";
    smoke.sceneObject().Destroy();
    Frames(2);
    EXPECT_FALSE(burst.activeSelf()) << "a destroyed system no longer counts";
    burst.SetActive(true);  // a pooled effect shown again plays its single run once more
    // Three frames are 0.1 s, well inside the second run of about 0.3 s. The 15 after them bring
    // it to 0.6 s, past the end.
    Frames(3);
    EXPECT_TRUE(burst.activeSelf());
    Frames(15);
    EXPECT_FALSE(burst.activeSelf());
}

// Calling Init alone does not start either fade. The fade-out runs only once its flag is set, so
// the second half fills its fields by hand.
TEST_F(EffectComponents, TheIdleFadesChangeNothingUntilSetUp) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeSun({30, 0, 0}, LightShadows::None);
    auto& body =
        MakeMesh("body", Mesh::Cube(1), MakeMaterial("ShaderLevel/SL_04_TransparentEx", {1, 1, 1, 1}), {0, 0, 0});
    auto material = body.GetComponent<MeshRenderer>()->sharedMaterial();
    // A value that is neither 0 nor 1 shows any write by an idle fade.
    material->SetFloat("_AlphaValue", 0.7f);
    body.AddComponent<FadeIn>().Init(1);
    body.AddComponent<FadeOutDestory>().Init(1);
    // Four seconds, far longer than the one second passed to Init, so a fade that had started
    // would have ended and removed itself by now.
    Frames(120);
    EXPECT_FLOAT_EQ(material->GetFloat("_AlphaValue"), 0.7f);
    EXPECT_TRUE(body.GetComponent<FadeIn>() && body.GetComponent<FadeOutDestory>());
    const float idle = Brightness(Pixel(160, 120));
    EXPECT_GT(idle, 0.1f);

    auto& fade = *body.GetComponent<FadeOutDestory>();
    fade._lstAllNewMats = {material};
    fade._destoryTime = 1;
    fade._init = true;  // what a set-up would do
    Frames(15);
    // The alpha is one minus the elapsed share of the time: 15 frames are 0.5 s of 1 s, giving
    // 0.5. It starts from 1, not from the 0.7 set before, and the four idle seconds do not count.
    // The tolerance leaves room for about one frame, 1/30.
    EXPECT_NEAR(material->GetFloat("_AlphaValue"), 0.5f, 0.04f);
    EXPECT_LT(Brightness(Pixel(160, 120)), idle * 0.85f) << "the body shows fainter";
    // With these the fade has had 35 frames, and it needs 30.
    Frames(20);
    EXPECT_FALSE(body.GetComponent<FadeOutDestory>()) << "it removes itself at the end";
}

}  // namespace
}  // namespace kv::testing
