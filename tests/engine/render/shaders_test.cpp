// The built-in shaders and materials of content/base: every name the game looks up is there and compiles.
#include "base/files.h"
#include "engine/bundles/json_values.h"
#include "engine/bundles/material_asset.h"
#include "engine/render/render_assets.h"
#include "render_fixture.h"

#include <cstdlib>

namespace kv::testing {
namespace {

using namespace engine;

TEST_F(RenderTest, EveryShaderTheGameNamesLoadsAndCompiles) {
    const char* names[] = {
        "ShaderLevel/SL_Charactor/AlphaTest",
        "ShaderLevel/SL_Charactor/SL_8_DiffuseAlphaTest",
        "ShaderLevel/SL_Charactor/SimpleRim",
        "ShaderLevel/MainPlayerMainLight",
        "ShaderLevel/MainPlayerSuperMount",
        "ShaderLevel/UI/ETC1Alpha/UIGrey",
        "ShaderLevel/Default_GREY",
        "Unlit/Transparent",
        "Unlit/Transparent Cutout",
        "ShaderLevel/SL_04_TransparentEx",
        "ShaderLevel/UI/UIModel",
        "ShaderLevel/Moblie/DiffuseColor",
        "ShaderLevel/Terrain/TerrainSixSplatEx",
        "ShaderLevel/Terrain/TerrainSixSplat",
        "ShaderLevel/SL_More/SL_02_Ghost",
        "ShaderLevel/ETC1Alpha/AdditiveNoSoft",
        "ShaderLevel/ETC1Alpha/AlphaBlendedNoSoft",
        "Particles/Additive",
        "Particles/Alpha Blended",
        "Sprites/Default",
        "UI/Default",
    };
    // A shader compiles when something is drawn with it, so finding it by name is not enough: each
    // gets a sphere of its own in the camera's view.
    MakeCamera({0, 0, -30}, {0, 0, 0});
    MakeSun({40, 20, 0}, LightShadows::Hard);
    int column = 0;
    for (const char* name : names) {
        auto shader = Shader::Find(name);
        ASSERT_TRUE(shader) << name;
        auto material = std::make_shared<Material>(shader, name);
        // Lays the spheres out seven to a row, 3 apart across and 4 apart upwards. Number 8 is in
        // column 1 of row 1, at (-7, 0); the last, number 20, is at (8, 4).
        MakeMesh(name, Mesh::Sphere(1), material, {-10.0f + 3.0f * (column % 7), -4.0f + 4.0f * (column / 7), 0});
        ++column;
    }
    // The colour does not matter here; the call is made to draw the frame.
    Pixel(0, 0);
    // One draw call for each sphere: a sphere that was culled or skipped would make the number too
    // small.
    EXPECT_EQ(system().stats().drawCalls, static_cast<int>(std::size(names)));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.Errors().front();
    SavePicture("every_shader");
}

TEST_F(RenderTest, TheInterfaceModelMaterialLoadsFromItsFile) {
    const char* source = std::getenv("KV_SOURCE_DIR");
    auto bytes = files::Read(std::filesystem::path(source ? source : ".") /
                             "content/base/bundles/shaders.ab/UIModelTexture.material");
    auto document = ParseJson(bytes);
    CheckJsonAsset(AssetKind::Material, document);
    auto asset = MakeJsonAsset(AssetKind::Material, "UIModelTexture", document, nullptr, nullptr, "built-in");
    // The cast to a reference throws std::bad_cast if the file yields another kind of asset, which
    // fails the test.
    auto material = MaterialFromAsset(dynamic_cast<MaterialAsset&>(*asset));
    // Stops the test on a null shader, which the next line would dereference.
    ASSERT_TRUE(material->shader());
    EXPECT_EQ(material->shader()->name(), "UI/Default");
    EXPECT_TRUE(m_log.Errors().empty());
}

}  // namespace
}  // namespace kv::testing
