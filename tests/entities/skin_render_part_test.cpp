// Pixels read back from headless drawing of entities with render parts.
#include "entities/parts/skin_render_part.h"
#include "assets/asset_manager.h"
#include "assets/resource_manager.h"
#include "engine/bundles/content_packer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/shader.h"
#include "entities/entity_world.h"
#include "entities/parts/shader_tool.h"
#include "framework/core/app_const.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::Color;
using engine::Vector3;

/// A hit flash of the kind the effect layer makes: every copy glows for 0.35 s.
class TestFlash final : public RenderEffet {
public:
    // Gathers both lists into one, skinned materials first and mesh materials after them. Either
    // pointer may be null and is then skipped. The list holds handles, not copies, so a value
    // written by Glow shows on the renderers that draw with these materials.
    void Init(const MaterialList* meshMats, const MaterialList* skinMats, ShaderType) override {
        if (skinMats) m_materials = *skinMats;
        if (meshMats) m_materials.insert(m_materials.end(), meshMats->begin(), meshMats->end());
    }
    void Start() override { Glow(0.85f); }
    void OnUpdate() override {
        // Time advances by a constant and not by the engine's clock, so the flash lasts a number
        // of updates: ten add up to 0.333, and the eleventh reaches 0.367, passes 0.35 and ends
        // it.
        m_time += 1 / 30.0f;
        if (m_time > 0.35f) End();
    }
    // Sets the glow back to 0 before the base class ends the effect; without this the materials
    // would keep 0.85 after the flash.
    void End() override {
        Glow(0);
        RenderEffet::End();
    }
    eRenderEffectType Type() const override { return eRenderEffectType::BeginHit; }

private:
    // Null entries are passed over, so a renderer without a material does no harm. The hit test
    // reads the same property on the shared template to show that only copies were written to.
    void Glow(float value) {
        for (auto& material : m_materials)
            if (material) material->SetFloat("_AddValue", value);
    }
    MaterialList m_materials;
    float m_time = 0;
};

/// Stands in for the effect layer's material animator, known to the particle switch by its registered name.
class TestMaterialAnimation final : public engine::Component {};

/// An entity world that draws: the built-in shaders, a camera looking at the origin from behind and above, a
/// sun, a grey ground, and a bundle manager and typed loader that find the fake shadow's template.
struct DrawnWorld : testing::EntityWorld {
    // The order matters: the shaders are loaded before Material looks any of them up by name, and
    // the template is in the content folder before that folder is served. KV_SOURCE_DIR must be
    // set in the environment, since the shader folder is found below it.
    DrawnWorld() {
        engine.Service<engine::ShaderLibrary>().LoadFolder(std::filesystem::path(std::getenv("KV_SOURCE_DIR")) /
                                                           "content/base/bundles/shaders.ab");
        engine::RegisterRenderTypes(engine.Service<engine::ComponentTypes>());
        content.Write("game/bundles/model/others/fake_shadow.ab/fake_shadow.template", R"({"name": "fake_shadow"})");
        ServePackage(content.path(), true);

        auto& cameraObject = engine::SceneObject::Create("cam");
        // From here the camera sees the faces at z = -0.5 of blocks standing near the origin,
        // which is where the tests sample their pixels.
        cameraObject.transform().SetPosition({0, 4, -7});
        cameraObject.transform().LookAt(Vector3(0, 0.5f, 0));
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        // The manager learns of the camera through the message that scripts use too, so it holds
        // the same current camera as the tests' own pointer.
        manager->OnMessage(Message(std::string("CREATE_MAIN_CAMERA"), engine::Ref<engine::Object>(&cameraObject)));
        auto& sun = engine::SceneObject::Create("sun").AddComponent<engine::Light>();
        sun.transform().SetEulerAngles({30, -90, 0});  // low, from +x: shadows fall towards -x
        sun.shadows = engine::LightShadows::Hard;
        auto& ground = engine::SceneObject::Create("ground");
        ground.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Plane(30, 4);
        ground.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
            Material("ShaderLevel/Moblie/DiffuseColor", {0.8f, 0.8f, 0.8f, 1}));
        // One material shared by the blocks that Spawn makes. A part that wrote to it instead of
        // to a copy would change every block at once.
        template_ = Material("ShaderLevel/SL_Charactor/AlphaTest", {0.5f, 0.1f, 0.1f, 1});
        // The maker sits in a shared instance and stays there after this world is gone, so the
        // lambda captures nothing. Kinds other than BeginHit get null, which means no effect
        // object.
        RenderEffectMakers::Instance().make = [](eRenderEffectType type) -> std::unique_ptr<RenderEffet> {
            if (type == eRenderEffectType::BeginHit) return std::make_unique<TestFlash>();
            return nullptr;
        };
    }

    // The shader is found by name, so this needs the library that the constructor loads. The
    // shader's name also becomes the material's name.
    static engine::MaterialPtr Material(const char* shader, Color color) {
        auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader), shader);
        material->SetColor(color);
        return material;
    }

    /// A monster or player whose model is a skinned block with one bone, made by the scripts' messages.
    MonoEntity& Spawn(const std::string& verb, const std::string& key, Vector3 position, int shaderType) {
        // The call is put together as script text: key and verb go between single quotes and must
        // not contain one. Only x and z of the position are used, and the height is 0; x = -1.5 is
        // written as -1.500000.
        Lua("spawn('" + verb + "', '" + key + "', nil, V(" + std::to_string(position.x) + ", 0, " +
            std::to_string(position.z) + "))");
        // The lookup is dereferenced unchecked, so the verb has to be one that creates an entity
        // under this key.
        MonoEntity& entity = *manager->Find(key);
        auto& body = engine::SceneObject::Create("body", &entity.transform());
        auto mesh = engine::Mesh::Cube(1);
        // Every vertex follows bone 0 with weight 1, so the block moves stiffly with the entity,
        // whose own transform is that bone. The list needs one entry for each vertex.
        mesh->SetBoneWeights(
            std::vector<engine::BoneWeight>(mesh->vertices().size(), engine::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
        mesh->SetBindposes(
            {glm::translate(engine::Matrix4(1), Vector3(0, 0.5f, 0))});  // the block stands on the ground
        auto& skin = body.AddComponent<engine::SkinnedMeshRenderer>();
        skin.sharedMesh = mesh;
        skin.bones = {engine::Ref<engine::Transform>(entity.transform())};
        skin.SetSharedMaterial(template_);
        // The part is added last, when the skinned renderer and its material already hang below
        // the entity. Renderers attached later need ENTITY_UPDATE_RENDERER_PART, as the weapon
        // test shows.
        Lua("send('ENTITY_ADD_RENDER_PART', " + std::to_string(shaderType) + ", '" + key + "')");
        return entity;
    }
    // Unchecked at both steps: the entity must exist and must already have its render part.
    SkinRenderPart& Part(const std::string& key) {
        return *static_cast<SkinRenderPart*>(manager->Find(key)->GetPart(static_cast<int32_t>(PartName::SkinRender)));
    }
    // Projects a world point to the screen and reads the single pixel there, scaled from 0..255 to
    // 0..1. If nothing comes back, the channels are -1, which no drawn pixel can have. What is
    // read is the nearest surface at that spot, so the point must not be hidden from the camera.
    Color PixelAt(Vector3 world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        auto image = engine::RenderSystem::Get().ReadPixels(nullptr, {screen.x, screen.y, 1, 1});
        if (image.pixels.size() < 4) return {-1, -1, -1, -1};
        return {image.pixels[0] / 255.0f, image.pixels[1] / 255.0f, image.pixels[2] / 255.0f, 1};
    }
    // Plain mean of the three channels, alpha left out: the template's colour (0.5, 0.1, 0.1)
    // would give 0.233 before lighting.
    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

    testing::ContentFolder content;
    engine::Camera* camera = nullptr;
    engine::MaterialPtr template_;
};

TEST(SkinRenderPart, AHitFlashLightsOnlyTheMonsterThatWasHit) {
    DrawnWorld world;
    // AppConst is one instance shared by the tests, and another test turns this switch on, so it
    // is set here explicitly.
    AppConst::Instance().OptimizationStatus = false;
    world.Spawn("CREATE_MONSTER", "2_1", {-1.5f, 0, 0}, 2);
    world.Spawn("CREATE_MONSTER", "2_2", {1.5f, 0, 0}, 2);
    world.Frames(2);
    // Points on the blocks' front faces: each block is 1 wide around its entity, so its front lies
    // at z = -0.5, and 0.6 is a little above the middle of its height.
    const Vector3 left(-1.5f, 0.6f, -0.5f), right(1.5f, 0.6f, -0.5f);
    const float before = world.Brightness(world.PixelAt(left));
    EXPECT_NEAR(before, world.Brightness(world.PixelAt(right)), 0.02f);
    // Compares the handles, not the contents: two equal materials would pass only if they are
    // separate objects.
    EXPECT_NE(world.Part("2_1").skinMaterials()[0], world.Part("2_2").skinMaterials()[0]) << "each has its copy";

    world.Lua("send('ENTITY_BEING_HIT', nil, '2_1')");
    world.Frames(1);
    EXPECT_GT(world.Brightness(world.PixelAt(left)), before + 0.3f);
    EXPECT_NEAR(world.Brightness(world.PixelAt(right)), before, 0.02f) << "the other monster does not flash";
    EXPECT_EQ(world.template_->GetFloat("_AddValue"), 0) << "the shared material is untouched";
    // Together with the frame above, 16 frames have gone by since the hit, more than the 11
    // updates the flash takes.
    world.Frames(15);
    EXPECT_NEAR(world.Brightness(world.PixelAt(left)), before, 0.02f) << "the flash is over";
    EXPECT_EQ(world.Part("2_1").currentEffect().Type(), eRenderEffectType::Normal);
}

TEST(SkinRenderPart, RealShadowsFallOnTheGroundAndFakeOnesReplaceThem) {
    DrawnWorld world;
    AppConst::Instance().OptimizationStatus = false;
    AppConst::Instance().RenderQuality = 2;
    MonoEntity& player = world.Spawn("CREATE_OTHER_PLAYER", "1_7", {0, 0, 0}, 7);
    world.Frames(2);
    // Where the sun's ray past the block's shaded side meets the ground, and a patch nearer the camera.
    engine::Light* sun = engine::SceneObject::Find("sun")->GetComponent<engine::Light>();
    const Vector3 down = sun->transform().forward();
    const Vector3 side(-0.5f, 0.8f, 0);
    // Follows the sunlight from a point on the block's side down to height 0. The sun's direction
    // is about (-0.866, -0.5, 0), so side.y / down.y is 0.8 / -0.5 = -1.6 and the ray lands near
    // (-1.89, 0, 0). The open patch is 2.5 nearer the camera, outside the block's shadow, and
    // gives the brightness to compare with.
    const Vector3 shadowed = side - down * (side.y / down.y), open = shadowed + Vector3(0, 0, -2.5f);
    const float lit = world.Brightness(world.PixelAt(open));
    EXPECT_LT(world.Brightness(world.PixelAt(shadowed)), lit * 0.7f) << "a real shadow";
    EXPECT_FALSE(world.Part("1_7").fakeShadow());
    EXPECT_EQ(world.Part("1_7").skinMaterials()[0]->shader(), ShaderTool::SimpleRimAlphaTest());

    AppConst::Instance().RenderQuality = 0;
    // The size arrives while there is no fake shadow yet; the part has to keep it and apply it
    // once the template has loaded.
    world.Lua("send('ENTITY_SET_FAKE_SHADOW_SIZE', 2.5, '1_7')");
    world.manager->ResetRenderQualityToAllEntity();
    world.manager->ResetRenderQualityToAllEntity();  // a second request while the first loads
    world.Frames(3);
    // The same ground pixel that was dark before. The fake shadow's template holds nothing but a
    // name, so it draws nothing that could darken this spot.
    EXPECT_NEAR(world.Brightness(world.PixelAt(shadowed)), lit, 0.05f) << "the block casts no shadow any more";
    engine::SceneObject* shadow = world.Part("1_7").fakeShadow();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->transform().parent(), &player.transform());
    EXPECT_EQ(shadow->transform().localScale(), Vector3(2.5f));
    int shadows = 0;
    // The comparison adds 0 or 1, so this counts the children with the shadow's name. It would
    // find 2 if each of the two requests had made its own object.
    for (auto* child : player.transform().children()) shadows += child->sceneObject().name() == "fake_shadow";
    EXPECT_EQ(shadows, 1) << "never two fake shadows";
    // The quality picks the shader as well: the rim version at 2, the plain alpha test at 0.
    EXPECT_EQ(world.Part("1_7").skinMaterials()[0]->shader(), ShaderTool::AlphaTest());

    AppConst::Instance().RenderQuality = 2;
    world.manager->ResetRenderQualityToAllEntity();
    world.Frames(1);
    EXPECT_FALSE(world.Part("1_7").fakeShadow()) << "real shadows drop the fake one";
}

// Shader type 2 differs here from the type 7 player above, whose fake shadow goes away at quality
// 2.
TEST(SkinRenderPart, AnAlphaTestMonsterKeepsItsFakeShadowAtTheHighestQualityAndHidesItWhenDead) {
    DrawnWorld world;
    AppConst::Instance().RenderQuality = 2;
    world.Spawn("CREATE_MONSTER", "2_1", {0, 0, 0}, 2);
    world.Frames(3);
    engine::SceneObject* shadow = world.Part("2_1").fakeShadow();
    ASSERT_TRUE(shadow);
    world.Lua("send('ENTITY_DEAD', nil, '2_1')");
    // Checked without running a frame, so the message must take effect at once. The object is
    // switched off and not destroyed, which lets the same pointer serve to the end of the test.
    EXPECT_FALSE(shadow->activeSelf());
    world.Lua("send('ENTITY_REALIVE', nil, '2_1')");
    EXPECT_FALSE(shadow->activeSelf()) << "only the end of a jump shows it again";
    // Sent from C++ straight to the part, with true as the body that asks for the shadow to be
    // shown.
    world.manager->Find("2_1")->SendMessageToPart(PartName::SkinRender,
                                                  Message(std::string("ENTITY_UPDATE_FAKE_SHADOW"), true));
    EXPECT_TRUE(shadow->activeSelf());
}

TEST(SkinRenderPart, AMountsEffectMaterialsTakeTheMountShaderOnTheirOwnInstances) {
    DrawnWorld world;
    world.Spawn("CREATE_MAIN_PLAYER", "1_1", {0, 0, 0}, 5);
    auto& mount = engine::SceneObject::Create("horse");
    auto& saddle =
        engine::SceneObject::Create("saddle", &mount.transform()).AddComponent<engine::SkinnedMeshRenderer>();
    auto& glow = engine::SceneObject::Create("mane", &mount.transform()).AddComponent<engine::SkinnedMeshRenderer>();
    auto plain = DrawnWorld::Material("ShaderLevel/SL_Charactor/AlphaTest", {1, 1, 1, 1});
    // A copy with the same shader and colour but another name, so the shader cannot be what tells
    // the mane's material from the saddle's.
    auto effect = std::make_shared<engine::Material>(*plain, "mane_effect");
    saddle.SetSharedMaterial(plain);
    glow.SetSharedMaterial(effect);
    world.manager->Find("1_1")->OnMessage(
        Message(std::string("ENTITY_SET_MOUNT_EFFECT_SHADER"), engine::Ref<engine::Object>(&mount)));
    // The renderer now holds a different material object: its shader has changed while the one on
    // `effect` has not.
    EXPECT_EQ(glow.sharedMaterial()->shader(), ShaderTool::MainPlayerEffectMount());
    EXPECT_EQ(effect->shader()->name(), "ShaderLevel/SL_Charactor/AlphaTest") << "the asset is not changed";
    EXPECT_EQ(saddle.sharedMaterial(), plain);
    testing::LogCapture logs;
    // Without a body there is no mount to work on, which is reported in the log.
    world.manager->Find("1_1")->OnMessage(Message(std::string("ENTITY_SET_MOUNT_EFFECT_SHADER")));
    EXPECT_TRUE(logs.Contains("no this main player amount gameobject err"));
}

TEST(SkinRenderPart, HiddenOtherPlayersLoseTheirParticlesAndTheirRenderersOnlyUnderTheOptimisation) {
    // The first two values are the settings, the last two what should remain switched on. Without
    // the optimisation a hidden player keeps the renderers and loses only the particles; with it
    // both go; a team mate keeps both even then.
    const struct {
        bool optimisation, team;
        bool renderersOn, particlesOn;
    } cases[] = {{false, false, true, false}, {true, false, false, false}, {true, true, true, true}};
    for (auto c : cases) {
        DrawnWorld world;
        AppConst::Instance().HideOtherPlayer = true;
        AppConst::Instance().OptimizationStatus = c.optimisation;
        world.Lua("spawn('CREATE_OTHER_PLAYER', '1_3')");
        MonoEntity& player = *world.manager->Find("1_3");
        // The team state is sent before the render part exists, so the part must find it on the
        // entity when it is added.
        if (c.team) world.Lua("send('ENTITY_OTER_PLAYER_TEAM_STATE', true, '1_3')");
        auto& sparks = engine::SceneObject::Create("sparks", &player.transform());
        sparks.AddComponent<engine::ParticleSystem>();
        auto& types = world.engine.Service<engine::ComponentTypes>();
        // The type is registered under the name the particle switch looks for, and only if that
        // name is still free, because the loop comes by here three times.
        if (!types.Find("AnimateForMaterial")) types.Register<TestMaterialAnimation>("AnimateForMaterial");
        auto& aura = engine::SceneObject::Create("aura", &player.transform());
        aura.AddComponent<TestMaterialAnimation>();
        auto& body = engine::SceneObject::Create("body", &player.transform());
        auto& renderer = body.AddComponent<engine::SkinnedMeshRenderer>();
        renderer.SetSharedMaterial(world.template_);
        world.Lua("send('ENTITY_ADD_RENDER_PART', 7, '1_3')");
        world.Frames(2);
        EXPECT_EQ(renderer.enabled(), c.renderersOn) << c.optimisation << c.team;
        EXPECT_EQ(sparks.activeSelf(), c.particlesOn) << c.optimisation << c.team;
        EXPECT_EQ(aura.activeSelf(), c.particlesOn) << "material animations hide with the particles";
    }
}

TEST(SkinRenderPart, WeaponsAreChosenByNameAndShaderAndRemovalGivesEveryMaterialBack) {
    DrawnWorld world;
    MonoEntity& monster = world.Spawn("CREATE_MONSTER", "2_1", {0, 0, 0}, 2);
    // Makes a small cube below the monster with a material of its own, so that a replaced material
    // can be traced to one weapon.
    auto weapon = [&](const char* name, const char* shader) -> engine::MeshRenderer& {
        auto& object = engine::SceneObject::Create(name, &monster.transform());
        object.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Cube(0.2f);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetSharedMaterial(DrawnWorld::Material(shader, {1, 1, 1, 1}));
        return renderer;
    };
    // Each of the other three differs from the sword in one thing that should keep it out: the
    // name fakeShadow, the ending _ignore, or the mount shader.
    auto& sword = weapon("sword", "ShaderLevel/SL_Charactor/AlphaTest");
    auto& flat = weapon("fakeShadow", "ShaderLevel/SL_Charactor/AlphaTest");
    auto& marked = weapon("sword_ignore", "ShaderLevel/SL_Charactor/AlphaTest");
    auto& glow = weapon("wing", "ShaderLevel/MainPlayerSuperMount");
    // The handles are taken before the update, so the checks can tell the very same material from
    // an equal copy.
    const auto flatOwn = flat.sharedMaterial(), markedOwn = marked.sharedMaterial(), glowOwn = glow.sharedMaterial();
    const auto swordOwn = sword.sharedMaterial();
    // The weapons were attached after the part was added, so it has to be told to look again.
    world.Lua("send('ENTITY_UPDATE_RENDERER_PART', nil, '2_1')");
    EXPECT_NE(sword.sharedMaterial(), swordOwn);
    EXPECT_EQ(sword.sharedMaterial()->shader(), ShaderTool::SimpleRimAlphaTest());
    EXPECT_EQ(flat.sharedMaterial(), flatOwn);
    EXPECT_EQ(marked.sharedMaterial(), markedOwn);
    EXPECT_EQ(glow.sharedMaterial(), glowOwn);

    auto* skin = monster.sceneObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    // Destroys the model's renderer behind the part's back. The removal below must then report the
    // lost renderer in the log and still hand the sword its first material.
    skin->sceneObject().Destroy();
    world.Frames(1);
    testing::LogCapture logs;
    monster.RemovePart(PartName::SkinRender);
    EXPECT_EQ(sword.sharedMaterial(), swordOwn);
    EXPECT_TRUE(logs.Contains("m_lstSkinMesh[i] has been destroy"));
}

}  // namespace
}  // namespace kv
