// What scripts see of the picture, driven from real Lua.
#include "engine/core/component_type.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "script_fixture.h"

namespace kv::testing {
namespace {

using script::Value;

// A running script engine that also has the shaders loaded and the render components registered,
// with readers that turn the first result of a chunk into a C++ value.
struct PictureScripts : ScriptEngine {
    PictureScripts() {
        // Without the environment variable the path is taken from the working directory, so the
        // tests must then run from the source root.
        const char* source = std::getenv("KV_SOURCE_DIR");
        engine.Service<engine::ShaderLibrary>().LoadFolder(std::filesystem::path(source ? source : ".") /
                                                           "content/base/bundles/shaders.ab");
        // Scripts add components by name, so the render types have to be registered before a chunk
        // asks for "Camera" or "MeshRenderer".
        engine::RegisterRenderTypes(engine.Service<engine::ComponentTypes>());
    }
    // The code needs its own return statement: a chunk that returns nothing makes at(0) throw and
    // fails the test.
    double Number(std::string_view code) {
        auto results = Run(code);
        return Num(results.at(0));
    }
    // A value that isn't a double becomes -12345, a number no test here expects, so a nil or a
    // wrong type fails the comparison instead of passing as 0.
    static double Num(const Value& value) {
        auto* number = value.Get<double>();
        return number ? *number : -12345;
    }
    // Strict about the type: a nil, a number or a string counts as false here, even where Lua
    // would treat it as true.
    bool Truth(std::string_view code) {
        auto results = Run(code);  // held: the values point into it
        auto* flag = results.at(0).Get<bool>();
        return flag && *flag;
    }
    std::string Text(std::string_view code) {
        auto results = Run(code);
        auto* text = results.at(0).Get<std::string>();
        return text ? *text : "";
    }
};

TEST(RenderBindings, ScriptsPlaceCamerasAndConvertPoints) {
    PictureScripts fixture;
    // The camera stands 10 in front of the origin with a 90 degree field of view, so at that depth
    // half the view height is 10 * tan(45°) = 10. The point (0, 10, 0) therefore lies at the
    // middle of the top edge: x 640, y 720, depth 10.
    auto results = fixture.Run(R"(
        local object = Engine.SceneObject.New("eye")
        object.tag = "MainCamera"
        object.transform.position = Engine.Vector3.New(0, 0, -10)
        local camera = object:AddComponent("Camera")
        camera.fieldOfView = 90
        camera.cullingMask = -1
        local screen = Engine.Camera.main:WorldToScreenPoint(Engine.Vector3.New(0, 10, 0))
        local ray = camera:ScreenPointToRay(Engine.Vector3.New(640, 360, 0))
        return screen.x, screen.y, screen.z, ray.direction.z, object:GetComponent("Camera").fieldOfView, camera.cullingMask
    )");
    ASSERT_EQ(results.size(), 6u);
    EXPECT_NEAR(PictureScripts::Num(results[0]), 640, 1e-3);  // the default screen is 1280 by 720
    EXPECT_NEAR(PictureScripts::Num(results[1]), 720, 1e-3);
    EXPECT_NEAR(PictureScripts::Num(results[2]), 10, 1e-4);
    // The pixel (640, 360) is the screen's centre, so its ray runs straight along the view
    // direction, +z.
    EXPECT_NEAR(PictureScripts::Num(results[3]), 1, 1e-5);
    EXPECT_EQ(PictureScripts::Num(results[4]), 90);
    // The mask must come back as the signed -1, not as the unsigned 4294967295 with the same bits.
    EXPECT_EQ(PictureScripts::Num(results[5]), -1) << "all layers";
}

TEST(RenderBindings, ScriptsChangeTheirOwnMaterialCopies) {
    PictureScripts fixture;
    // Both renderers start on one shared material. Writing through a.material must give that
    // renderer a copy of its own, leaving the shared one and the other renderer as they were.
    fixture.Run(R"(
        local shader = Engine.Shader.Find("ShaderLevel/SL_Charactor/AlphaTest")
        shared = Engine.Material.New(shader)
        local a = Engine.SceneObject.New("a"):AddComponent("MeshRenderer")
        local b = Engine.SceneObject.New("b"):AddComponent("MeshRenderer")
        a.sharedMaterial = shared
        b.sharedMaterial = shared
        a.material:SetFloat("_AddValue", 0.5)
        a.material.color = Engine.Color.New(1, 0, 0, 1)
        own = a.material
        sameShared = b.sharedMaterial == shared
        flash = a.material:GetFloat("_AddValue")
        untouched = shared:GetFloat("_AddValue")
        shaderName = a.material.shader.name
        missing = Engine.Shader.Find("No/Such/Shader")
    )");
    EXPECT_EQ(fixture.Number("return flash"), 0.5);
    EXPECT_EQ(fixture.Number("return untouched"), 0);
    EXPECT_TRUE(fixture.Truth("return sameShared"));
    // Reading sharedMaterial gives back the same object, so the handles compare equal, while the
    // renderer's own copy must compare unequal to its source.
    EXPECT_TRUE(fixture.Truth("return own ~= shared"));
    EXPECT_EQ(fixture.Text("return shaderName"), "ShaderLevel/SL_Charactor/AlphaTest");
    // An unknown shader name gives nil rather than an error, so scripts can test for it.
    EXPECT_TRUE(fixture.Truth("return missing == nil"));
}

TEST(RenderBindings, ScriptsSetFogQualityAndResolutionAndReadPixels) {
    PictureScripts fixture;
    // The scene holds nothing but the camera, so every pixel it renders shows the background
    // colour. ReadPixels copies from the active render texture, hence target is made active before
    // the copy and released afterwards.
    fixture.Run(R"(
        Engine.RenderSettings.fog = true
        Engine.RenderSettings.fogStartDistance = 5
        Engine.RenderSettings.fogEndDistance = 30
        Engine.QualitySettings.SetQualityLevel(0, true)
        Engine.Screen.SetResolution(64, 32, false)
        local camera = Engine.SceneObject.New("eye"):AddComponent("Camera")
        camera.clearFlags = 2
        camera.backgroundColor = Engine.Color.New(0, 1, 0, 1)
        local target = Engine.RenderTexture.New(8, 8)
        camera.targetTexture = target
        camera:Render()
        Engine.RenderTexture.active = target
        local copy = Engine.Texture2D.New(8, 8)
        copy:ReadPixels(0, 0, 8, 8, 0, 0)
        Engine.RenderTexture.active = nil
        green = copy:GetPixel(3, 3).g
    )");
    // Reads the settings from the render system itself, which shows that the Lua assignments
    // reached the engine and not just a table.
    auto& picture = engine::RenderSystem::Get();
    EXPECT_TRUE(picture.settings().fog);
    EXPECT_EQ(picture.settings().fogEndDistance, 30);
    EXPECT_EQ(picture.quality().level(), 0);
    EXPECT_EQ(fixture.Number("return Engine.QualitySettings.GetQualityLevel()"), 0);
    // Quality levels count from 0, but the names are a Lua list counted from 1, so index 6 belongs
    // to level 5.
    EXPECT_EQ(fixture.Text("return Engine.QualitySettings.names[6]"), "Fantastic");
    EXPECT_EQ(fixture.Number("return Engine.Screen.width"), 64);
    EXPECT_EQ(fixture.Number("return green"), 1);
}

}  // namespace
}  // namespace kv::testing
