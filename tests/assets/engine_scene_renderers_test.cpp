// The scene manager's terrain and lightmap work on the engine's own renderers.
#include "assets/engine_scene_renderers.h"
#include "assets/scene_components.h"
#include "assets/scene_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "framework/core/app_const.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::SceneObject;

// Members are built in the order they are declared: the engine comes first, so it exists when the
// scene manager is fetched and when the constructor body loads shaders into its library.
class EngineSceneRenderersTest : public ::testing::Test {
protected:
    EngineSceneRenderersTest() {
        // Loads the shader bundle from the content folder instead of sources written for the test,
        // so the names checked below must exist in that content.
        engine.Service<engine::ShaderLibrary>().LoadFolder(std::filesystem::path(KV_CONTENT_BASE) /
                                                           "bundles/shaders.ab");
    }
    // Makes a cube with a material of its own, named after the object. Two calls with the same
    // shader give two materials, so a change to one object's material cannot reach another through
    // sharing.
    engine::MeshRenderer& Drawn(const char* name, const char* shader) {
        auto& object = SceneObject::Create(name);
        object.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Cube();
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find(shader), name));
        return renderer;
    }
    // Reads the material the renderer points at now, which may be the first one or a copy put in
    // its place; both the material and its shader must be set.
    static std::string ShaderOf(const engine::Renderer& renderer) {
        return renderer.sharedMaterial()->shader()->name();
    }

    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    SceneMgr& scenes = SceneMgr::Instance();
    testing::LogCapture log;
};

TEST_F(EngineSceneRenderersTest, EveryShaderTheSceneComponentsSetIsBuiltIn) {
    for (auto name : {SceneMgr::TerrainSixSplatEx, SceneMgr::TerrainFourSplatEx, LightmapObjs::MobileDiffuseColor})
        EXPECT_TRUE(engine::Shader::Find(name)) << name;
}

TEST_F(EngineSceneRenderersTest, TheTerrainSwitchesBetweenItsSplatShaderAndACopyOfItsFirstMaterial) {
    // Set before the frame in which the terrain component does its work, so the terrain starts out
    // in high quality.
    AppConst::Instance().RenderQuality = SceneMgr::kHighQuality;
    auto& terrain = Drawn("Ground", "ShaderLevel/Terrain/TerrainSixSplat");
    // Kept so that the checks can tell a change to this very material from a replacement by a
    // copy.
    auto first = terrain.sharedMaterial();
    // A colour set by hand, so that the copy made later proves it took over the properties and not
    // just the shader.
    first->SetColor({0.3f, 0.6f, 0.2f, 1});
    terrain.sceneObject().AddComponent<SceneTerrainInfo>();
    engine.RunFrame();
    EXPECT_EQ(terrain.sharedMaterial(), first) << "the shared material itself is changed";
    EXPECT_EQ(ShaderOf(terrain), "ShaderLevel/Terrain/TerrainSixSplatEx");

    AppConst::Instance().RenderQuality = 1;
    // Takes effect within the call; no frame is needed before the checks. The terrain returns to
    // the shader it had before the Ex variant was set.
    scenes.UpdateQuality();
    EXPECT_NE(terrain.sharedMaterial(), first);
    EXPECT_EQ(ShaderOf(terrain), "ShaderLevel/Terrain/TerrainSixSplat") << "as the terrain reported itself";
    EXPECT_EQ(terrain.sharedMaterial()->color(), first->color());
}

TEST_F(EngineSceneRenderersTest, LightmapSettingsReachTheRenderersAndChildrenGetTheDiffuseShaderOnTheirOwnCopy) {
    auto& rock = Drawn("Rock", "ShaderLevel/SL_Charactor/AlphaTest");
    auto& moss = Drawn("Moss", "ShaderLevel/SL_Charactor/AlphaTest");
    // Fetched before the frame, since afterwards the renderer uses another material and the
    // original could not be reached through it.
    const auto mossShared = moss.sharedMaterial();
    auto& settings = rock.sceneObject().AddComponent<LightmapObjs>();
    settings.MyMeshRender = rock;
    settings.MyLightMapIndex = 2;
    settings.MyLightmapScaleOffset = {0.5f, 0.5f, 0, 0.5f};
    // The three child lists run in parallel: entry 0 of each belongs to moss, which gets index 4
    // and the scale and offset given below.
    settings.ChildMeshRenders = {engine::Ref<engine::Object>(moss)};
    settings.ChildLightMapIndex = {4};
    settings.ChildLightMapScaleOffset = {{0.25f, 0.25f, 0.75f, 0}};
    engine.RunFrame();

    EXPECT_EQ(rock.lightmapIndex, 2);
    EXPECT_EQ(rock.lightmapScaleOffset, engine::Vector4(0.5f, 0.5f, 0, 0.5f));
    EXPECT_EQ(ShaderOf(rock), "ShaderLevel/SL_Charactor/AlphaTest") << "the own renderer keeps its shader";
    EXPECT_EQ(moss.lightmapIndex, 4);
    EXPECT_EQ(moss.material()->shader()->name(), LightmapObjs::MobileDiffuseColor);
    EXPECT_EQ(mossShared->shader()->name(), "ShaderLevel/SL_Charactor/AlphaTest") << "others sharing it keep theirs";
}

TEST_F(EngineSceneRenderersTest, AShaderThatIsNotLoadedLeavesTheMaterialAndSaysSo) {
    auto& terrain = Drawn("Ground", "ShaderLevel/Terrain/TerrainSixSplat");
    // Used directly, without the scene manager, to see how single calls answer when something is
    // missing.
    EngineSceneRenderers renderers;
    renderers.SetSharedShader(terrain, "Missing/Shader");
    EXPECT_EQ(ShaderOf(terrain), "ShaderLevel/Terrain/TerrainSixSplat");
    EXPECT_TRUE(log.Contains("Missing/Shader"));
    auto& bare = SceneObject::Create("Bare");
    EXPECT_EQ(renderers.RendererOf(bare), nullptr);
    // The call accepts objects of other types; a transform gives null instead of a failed cast.
    EXPECT_EQ(renderers.CopySharedMaterial(terrain.sceneObject().transform()), nullptr) << "not a renderer";
}

}  // namespace
}  // namespace kv
