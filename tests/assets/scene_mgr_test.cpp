/*
 * Tests distance culling, terrain materials, lightmap settings and prefab rebuilding with a small
 * engine and a replacement for the renderer. Components from scene data or from AddComponent
 * report to SceneMgr when they start, so a frame must run before their effects are visible.
 * CullingTimer then calls OnUpdate once a second, which shows or hides scenery around MainPlayer.
 * Material and lightmap changes go through the SceneMgrRenderers interface, where FakeRenderers
 * writes them into plain fields that the tests read. AppConst holds the quality and optimisation
 * switches that steer both paths.
 */
#include "assets/scene_mgr.h"
#include "assets/count_manager.h"
#include "assets/scene_components.h"
#include "base/error.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kv {
namespace {

using engine::SceneObject;
using engine::Vector3;
using engine::Vector4;

/// A stand-in for the renderer: a shared material that is only a shader name, an own copy made on demand, and the
/// lightmap settings.
struct FakeMaterial {
    std::string shader;
};
class FakeRenderer final : public engine::Component {
public:
    // Describing the field lets scene JSON set the shader name.
    static void Describe(engine::ComponentTypeBuilder<FakeRenderer>& type) {
        type.Field("shader", &FakeRenderer::shader);
    }
    // The material is made on first use and not in construction, because the shader field is
    // filled from scene data afterwards. Changing that field later has no effect on the material.
    std::shared_ptr<FakeMaterial>& Shared() {
        if (!shared) shared = std::make_shared<FakeMaterial>(FakeMaterial{shader});
        return shared;
    }
    std::string shader;  // of the shared material it starts with
    // own stays null until SetOwnShader is called, so tests can tell from it whether a renderer
    // was given a material of its own.
    std::shared_ptr<FakeMaterial> shared, own;
    // These starting values also mark a renderer whose lightmap was not touched.
    int32_t lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    bool isStatic = true;
};

// Implements the renderer's side on FakeRenderer. Copies are new FakeMaterial objects, so tests
// can tell a copy from its source by comparing pointers.
class FakeRenderers final : public SceneMgrRenderers {
public:
    // Gives null for an object without a FakeRenderer, which is the case of the bare terrain.
    engine::Component* RendererOf(SceneObject& object) override { return object.GetComponent<FakeRenderer>(); }
    Material CopySharedMaterial(engine::Component& renderer) override {
        return std::make_shared<FakeMaterial>(*Of(renderer).Shared());
    }
    void SetSharedMaterialCopyOf(engine::Component& renderer, const Material& material) override {
        // The cast from the untyped handle holds because CopySharedMaterial makes each material
        // handed out here, and it makes a FakeMaterial.
        Of(renderer).shared = std::make_shared<FakeMaterial>(*static_cast<FakeMaterial*>(material.get()));
    }
    std::string SharedShaderName(engine::Component& renderer) override { return Of(renderer).Shared()->shader; }
    void SetSharedShader(engine::Component& renderer, std::string_view shader) override {
        // Changes the shared material in place, so whoever holds the same pointer sees the new
        // shader.
        Of(renderer).Shared()->shader = shader;
    }
    void SetOwnShader(engine::Component& renderer, std::string_view shader) override {
        auto& fake = Of(renderer);
        // The own material starts as a copy of the shared one, so the shared shader is left alone.
        // Later calls reuse the same copy.
        if (!fake.own) fake.own = std::make_shared<FakeMaterial>(*fake.Shared());
        fake.own->shader = shader;
    }
    void SetLightmap(engine::Component& renderer, int32_t index, const Vector4& scaleOffset) override {
        Of(renderer).lightmapIndex = index;
        Of(renderer).lightmapScaleOffset = scaleOffset;
    }
    void ClearStatic(SceneObject& object) override { object.GetComponent<FakeRenderer>()->isStatic = false; }

private:
    // A component of another type makes the reference cast throw, so a wrong renderer fails the
    // test at once.
    static FakeRenderer& Of(engine::Component& renderer) { return dynamic_cast<FakeRenderer&>(renderer); }
};

/// Stands for the game manager's one-second timer, which runs the culling pass.
class CullingTimer final : public engine::Component {
public:
    void OnCreate() override {
        // The first pass comes after one second, which is frame 30 at the fixed step; before that
        // nothing is culled.
        InvokeRepeating(1, 1, [] { SceneMgr::Instance().OnUpdate(); });
    }
};

/// A fixed-step engine with the scene components known by name and the culling pass ticking once a second.
class SceneMgrTest : public ::testing::Test {
protected:
    // The component types are registered before a test loads scene data, which names them by text.
    // The player stands at the origin unless a test moves it, so an object's position gives its
    // distance directly.
    SceneMgrTest() {
        RegisterAssetComponentTypes(engine.Service<engine::ComponentTypes>());
        engine.Service<engine::ComponentTypes>().Register<FakeRenderer>("FakeRenderer");
        SceneObject::Create("GameManager").AddComponent<CullingTimer>();
        player = &SceneObject::Create("Player");
        scenes.MainPlayer = &player->transform();
    }
    /// A scenery object at a place that hides beyond the distance.
    SceneObject& Scenery(Vector3 position, float distance = 20) {
        auto& object = SceneObject::Create("Tree");
        object.transform().SetPosition(position);
        // The distance is set before the next frame runs, so it is in place by the first culling
        // pass.
        object.AddComponent<SceneObjectInfo>().fDisappearDistance = distance;
        return object;
    }
    // The fixed step makes 30 frames one second, so RunSeconds(2) covers two culling passes.
    void RunSeconds(int seconds) { engine.Run(seconds * 30); }

    /// Instantiates the scene of a bundle written from JSON, with a template beside it.
    void LoadScene(std::string sceneJson, std::string templateJson = R"({"name": "Empty"})") {
        // Both assets go into one bundle, so a scene can refer to the template as Rocks without
        // naming a bundle.
        engine::BundleWriter writer("scene/test.ab");
        writer.AddAsset("Forest", "Forest.scene", engine::AssetKind::Scene, std::move(sceneJson));
        writer.AddAsset("Rocks", "Rocks.template", engine::AssetKind::Template, std::move(templateJson));
        bundle = engine::Bundle::Open("scene/test.ab", writer.Write());
        // Wrong field data makes this function throw, which the test of the lightmap lists relies
        // on.
        bundle->LoadAsset<engine::SceneAsset>("Forest")->Instantiate();
    }

    // The engine is declared before scenes because members are initialised in this order and
    // SceneMgr is a service of the running engine.
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    SceneMgr& scenes = SceneMgr::Instance();
    SceneObject* player = nullptr;
    std::shared_ptr<engine::Bundle> bundle;
};

TEST_F(SceneMgrTest, IsOneServiceOfTheRunningEngine) {
    EXPECT_EQ(&SceneMgr::Instance(), engine.FindService<SceneMgr>());
}

TEST_F(SceneMgrTest, ScenerySetFromSceneDataIsCulledOnceASecondAroundThePlayer) {
    // Near is 5 units from the origin, since 3 and 4 are the short sides of a right triangle, and
    // keeps its default distance. Far is 30 units away and sets 25.
    LoadScene(R"({"objects": [
        {"name": "Near", "position": [3, 0, 4], "components": [{"type": "SceneObjectInfo"}]},
        {"name": "Far", "position": [0, 0, 30], "components": [{"type": "SceneObjectInfo",
                                                                "fields": {"fDisappearDistance": 25}}]}]})");
    auto near = engine::Ref<SceneObject>(SceneObject::Find("Near"));
    auto far = engine::Ref<SceneObject>(SceneObject::Find("Far"));
    // The run stops one frame before the second is full: the objects have started and registered,
    // but no pass has run.
    engine.Run(29);
    EXPECT_EQ(scenes.objectCount(), 2u) << "each started object has an id of its own";
    EXPECT_TRUE(far->activeSelf()) << "nothing is culled before the first second";
    engine.Run(1);
    EXPECT_TRUE(near->activeSelf());
    EXPECT_FALSE(far->activeSelf()) << "30 units away is beyond 25";
    // Far is now 20 units from the player, within its 25.
    player->transform().SetPosition({0, 0, 10});
    RunSeconds(1);
    EXPECT_TRUE(far->activeSelf()) << "a hidden object comes back when the player nears it";
}

TEST_F(SceneMgrTest, AnObjectExactlyAtItsDistanceStays) {
    // With the distance of 20 from Scenery, 20 itself still counts as inside and 20.01 is the
    // first case to be hidden.
    const struct {
        float x;
        bool active;
    } cases[] = {{19.f, true}, {20.f, true}, {20.01f, false}, {100.f, false}};
    std::vector<SceneObject*> trees;
    // The trees share one name, so they are kept by pointer instead of being looked up.
    for (auto c : cases) trees.push_back(&Scenery({c.x, 0, 0}));
    RunSeconds(1);
    for (size_t i = 0; i < trees.size(); ++i) EXPECT_EQ(trees[i]->activeSelf(), cases[i].active) << "at " << cases[i].x;
}

TEST_F(SceneMgrTest, WithoutAPlayerOrWithOptimisationOffNothingChanges) {
    auto& far = Scenery({50, 0, 0});
    // This one is near enough to stay visible; it is there to be destroyed later.
    auto& gone = Scenery({1, 0, 0});
    scenes.MainPlayer.reset();
    RunSeconds(1);
    EXPECT_TRUE(far.activeSelf()) << "no player, no culling";

    scenes.MainPlayer = &player->transform();
    AppConst::Instance().OptimizationStatus = false;
    // The object is destroyed while optimisation is off. Its registry entry is dropped by a
    // working pass and not by the destruction, so the count stays at 2 until optimisation is on
    // again.
    gone.Destroy();
    RunSeconds(2);
    EXPECT_TRUE(far.activeSelf());
    EXPECT_EQ(scenes.objectCount(), 2u) << "a pass that does nothing removes nothing";

    AppConst::Instance().OptimizationStatus = true;
    RunSeconds(1);
    EXPECT_FALSE(far.activeSelf());
    EXPECT_EQ(scenes.objectCount(), 1u) << "the destroyed object leaves at the next pass";
}

TEST_F(SceneMgrTest, ShowAllActivatesEveryHiddenObjectWhateverTheStatus) {
    auto& far = Scenery({50, 0, 0});
    auto& farther = Scenery({80, 0, 0});
    RunSeconds(1);
    ASSERT_FALSE(far.activeSelf());
    // ShowAll must work with the switch off, since the passes no longer bring hidden objects back
    // then.
    AppConst::Instance().OptimizationStatus = false;
    scenes.ShowAll();
    EXPECT_TRUE(far.activeSelf());
    EXPECT_TRUE(farther.activeSelf());
    // Two more seconds pass with both objects still beyond their 20 units, so a working pass would
    // hide them again.
    RunSeconds(2);
    EXPECT_TRUE(far.activeSelf()) << "with optimisation off they stay shown";
}

TEST_F(SceneMgrTest, OnDestroyEmptiesTheRegistryAndForgetsTheTerrain) {
    Scenery({50, 0, 0});
    SceneObject::Create("Ground").AddComponent<SceneTerrainInfo>();
    // The scenery and the terrain report themselves when they start, which takes one frame.
    engine.RunFrame();
    ASSERT_TRUE(scenes.terrain());
    // Called directly here, so the effect is seen while the engine and the objects still exist.
    scenes.OnDestroy();
    EXPECT_EQ(scenes.objectCount(), 0u);
    EXPECT_FALSE(scenes.terrain());
}

/// A terrain reported by scene data, with the renderer's side in place.
class TerrainTest : public SceneMgrTest {
protected:
    FakeRenderer& Terrain(const std::string& shader) {
        // The renderer's side is set before the scene exists, because the terrain's material is
        // copied and its shader chosen when the terrain reports itself.
        scenes.SetRenderers(std::make_shared<FakeRenderers>());
        LoadScene(R"({"objects": [{"name": "Ground", "components": [{"type": "SceneTerrainInfo"},
                      {"type": "FakeRenderer", "fields": {"shader": ")" +
                  shader + R"("}}]}]})");
        // The terrain component starts in this frame; before it the renderer still has its first
        // shader.
        engine.RunFrame();
        return *SceneObject::Find("Ground")->GetComponent<FakeRenderer>();
    }
};

TEST_F(TerrainTest, AtHighQualityTheSplatShaderFollowsTheShadersName) {
    // A name with Six or First in it leads to the splat shader, and FirstSixMix, which has both,
    // gets the same one. Plain has neither and keeps its shader.
    const struct {
        const char *shader, *expected;
    } cases[] = {{"Terrain/SixLayers", "ShaderLevel/Terrain/TerrainSixSplatEx"},
                 {"Terrain/FirstSixMix", "ShaderLevel/Terrain/TerrainSixSplatEx"},
                 {"Terrain/FirstLayers", "ShaderLevel/Terrain/TerrainSixSplatEx"},
                 {"Terrain/Plain", "Terrain/Plain"}};
    for (auto c : cases) {
        // The quality is set before the terrain is made: no UpdateQuality call follows, so the
        // choice happens as the terrain starts.
        AppConst::Instance().RenderQuality = SceneMgr::kHighQuality;
        auto& renderer = Terrain(c.shader);
        EXPECT_EQ(renderer.Shared()->shader, c.expected) << c.shader;
        // The old Ground has to be gone before the next round, or the lookup by name could return
        // it again.
        renderer.sceneObject().Destroy();
        engine.RunFrame();
    }
}

TEST_F(TerrainTest, BelowHighQualityTheTerrainGetsAFreshCopyOfItsFirstMaterial) {
    AppConst::Instance().RenderQuality = SceneMgr::kHighQuality;
    auto& renderer = Terrain("Terrain/SixLayers");
    // Holding the material keeps its address in use, so the later comparison of pointers cannot be
    // fooled by a new object in the same place.
    auto splatMaterial = renderer.Shared();
    ASSERT_EQ(splatMaterial->shader, "ShaderLevel/Terrain/TerrainSixSplatEx");

    AppConst::Instance().RenderQuality = 1;
    // Changing RenderQuality does nothing by itself; UpdateQuality applies it to the terrain.
    scenes.UpdateQuality();
    // The splat shader was written into the shared material in place, so the first name can return
    // only from the copy taken before that.
    EXPECT_EQ(renderer.Shared()->shader, "Terrain/SixLayers") << "the material as the terrain reported it";
    EXPECT_NE(renderer.Shared(), splatMaterial);
    auto firstCopy = renderer.Shared();
    scenes.UpdateQuality();
    EXPECT_NE(renderer.Shared(), firstCopy) << "each switch makes a new copy";

    AppConst::Instance().RenderQuality = SceneMgr::kHighQuality;
    scenes.UpdateQuality();
    // The kept first material is not the one changed here, as the renderer holds a copy of it.
    EXPECT_EQ(renderer.Shared()->shader, "ShaderLevel/Terrain/TerrainSixSplatEx") << "set on the copy";
}

TEST_F(TerrainTest, ATerrainWithoutARendererOrARendererSideChangesNothing) {
    auto& bare = SceneObject::Create("Bare");
    // The terrain reports itself while no renderer's side is set, and must still be remembered.
    bare.AddComponent<SceneTerrainInfo>();
    engine.RunFrame();
    EXPECT_EQ(scenes.terrain(), &bare);
    scenes.SetRenderers(std::make_shared<FakeRenderers>());
    scenes.UpdateQuality();  // no renderer on the terrain: nothing to change
    bare.Destroy();
    engine.RunFrame();
    scenes.UpdateQuality();  // the terrain is gone
    EXPECT_FALSE(scenes.terrain());
}

TEST_F(SceneMgrTest, LightmapSettingsGoToTheOwnAndTheChildRenderers) {
    scenes.SetRenderers(std::make_shared<FakeRenderers>());
    // The references use object ids, and the children they name appear later in the same data.
    // Three child renderers are listed against two indices and eight numbers, four for each of the
    // first two, so Bare has no settings of its own.
    LoadScene(R"({"objects": [{"id": "rock", "name": "Rock", "components": [
        {"type": "FakeRenderer", "fields": {"shader": "Rock/Lit"}},
        {"type": "LightmapObjs", "fields": {
            "MyMeshRender": {"object": "rock", "component": "FakeRenderer"},
            "MyLightMapIndex": 3, "MyLightmapScaleOffset": [0.5, 0.5, 0.1, 0.2],
            "ChildMeshRenders": [{"object": "moss", "component": "FakeRenderer"},
                                 {"object": "lichen", "component": "FakeRenderer"},
                                 {"object": "bare", "component": "FakeRenderer"}],
            "ChildLightMapIndex": [1, 2], "ChildLightMapScaleOffset": [1, 1, 0, 0, 0.25, 0.25, 0.5, 0.5]}}],
        "children": [{"id": "moss", "name": "Moss", "components": [{"type": "FakeRenderer"}]},
                     {"id": "lichen", "name": "Lichen", "components": [{"type": "FakeRenderer"}]},
                     {"id": "bare", "name": "Bare", "components": [{"type": "FakeRenderer"}]}]}]})");
    engine.RunFrame();
    auto& rock = *SceneObject::Find("Rock");
    auto& own = *rock.GetComponent<FakeRenderer>();
    EXPECT_EQ(own.lightmapIndex, 3);
    EXPECT_EQ(own.lightmapScaleOffset, Vector4(0.5f, 0.5f, 0.1f, 0.2f));
    EXPECT_FALSE(own.isStatic);
    // The lightmap component replaces shaders on the child renderers but not on its own.
    EXPECT_FALSE(own.own) << "the own renderer keeps its shader";

    const struct {
        const char* child;
        int32_t index;
        Vector4 scaleOffset;
    } cases[] = {{"Moss", 1, {1, 1, 0, 0}}, {"Lichen", 2, {0.25f, 0.25f, 0.5f, 0.5f}}, {"Bare", -1, {1, 1, 0, 0}}};
    for (auto c : cases) {
        auto& child = *rock.transform().Find(c.child)->sceneObject().GetComponent<FakeRenderer>();
        ASSERT_TRUE(child.own) << c.child;
        EXPECT_EQ(child.own->shader, "ShaderLevel/Moblie/DiffuseColor") << c.child;
        EXPECT_FALSE(child.isStatic) << c.child;
        EXPECT_EQ(child.lightmapIndex, c.index) << c.child << ": a renderer past the lists keeps its settings";
        EXPECT_EQ(child.lightmapScaleOffset, c.scaleOffset) << c.child;
    }
}

TEST_F(SceneMgrTest, LightmapListsOfTheWrongShapeAreRefusedWithTheField) {
    // Three numbers do not make a whole group of four.
    EXPECT_THROW(LoadScene(R"({"objects": [{"name": "Rock", "components": [{"type": "LightmapObjs",
                               "fields": {"ChildLightMapScaleOffset": [1, 1, 0]}}]}]})"),
                 Error);
    // An index has to be a whole number, so 1.5 is refused and not rounded.
    EXPECT_THROW(LoadScene(R"({"objects": [{"name": "Rock", "components": [{"type": "LightmapObjs",
                               "fields": {"ChildLightMapIndex": [1.5]}}]}]})"),
                 Error);
    EXPECT_FALSE(SceneObject::Find("Rock")) << "nothing is left behind";
}

TEST_F(SceneMgrTest, CopyOriginalPrefabRebuildsTheChildrenFromTheTemplate) {
    // The template's root lies at x 100, far from the camp, so a root offset that slipped into the
    // children's positions would show at once.
    LoadScene(R"({"objects": [{"name": "Camp", "components": [
                     {"type": "NestedPrefab", "fields": {"originalPrefab": {"asset": "Rocks"}}}],
                   "children": [{"name": "Stale1"}, {"name": "Stale2"}]}]})",
              R"({"name": "Rocks", "position": [100, 0, 0], "children": [
                     {"name": "Big", "position": [1, 0, 0]}, {"name": "Small", "position": [2, 0, 0]}]})");
    auto& camp = *SceneObject::Find("Camp");
    camp.transform().SetPosition({0, 0, 5});
    // The Ref follows the old child, which leaves the camp's child list at once but is destroyed
    // later.
    auto stale = engine::Ref<SceneObject>(camp.transform().GetChild(0)->sceneObject());

    ASSERT_EQ(camp.SendMessage("CopyOriginalPrefab"), 1u) << "it is called by name";
    ASSERT_EQ(camp.transform().childCount(), 2u);
    EXPECT_EQ(camp.transform().GetChild(0)->sceneObject().name(), "Big");
    EXPECT_EQ(camp.transform().GetChild(1)->sceneObject().name(), "Small");
    // Small sits at 2, 0, 0 under a camp at 0, 0, 5, which gives 2, 0, 5; the root's 100 is not
    // added.
    EXPECT_EQ(camp.transform().GetChild(1)->position(), Vector3(2, 0, 5)) << "local placement is kept";
    EXPECT_FALSE(SceneObject::Find("Rocks")) << "the temporary copy is out of the scene at once";
    EXPECT_FALSE(SceneObject::Find("Camp/Stale1"));
    // Destruction finishes within this frame, so the Ref is checked only after it.
    engine.RunFrame();
    EXPECT_FALSE(stale) << "the old children are destroyed";

    camp.GetComponent<NestedPrefab>()->originalPrefab.reset();
    // The missing template is noticed before the old children are cleared, so Big and Small stay.
    camp.GetComponent<NestedPrefab>()->CopyOriginalPrefab();
    EXPECT_EQ(camp.transform().childCount(), 2u) << "without a template nothing happens";
}

}  // namespace
}  // namespace kv
