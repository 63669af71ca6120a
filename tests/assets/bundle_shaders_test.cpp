// Shaders reach the engine's library from the bundles the bundle manager takes in, and the built-in bundle of
// shaders and materials loads with the manifest.
#include "base/files.h"
#include "engine/bundles/builtin_assets.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "packed_game.h"

#include <algorithm>

namespace kv::testing {
namespace {

using namespace engine;

// Counts lines, not occurrences, so a line that holds the fragment twice adds one. The errors are
// copied into a local first because begin and end must come from the same container.
size_t ErrorsNaming(const LogCapture& log, std::string_view fragment) {
    auto errors = log.Errors();
    return std::count_if(errors.begin(), errors.end(),
                         [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

class BundleShaders : public PackedGame {
protected:
    /// A bundle whose shader NAME takes in a shared part that sorts after it (giving _Glow its default), beside a
    /// source without a name.
    void WriteShaderBundle(const std::string& folder, const std::string& name, int glow) {
        // The file names are the same in each bundle and only the _Glow default differs. A part
        // picked up from another bundle therefore shows as a wrong number, not as a missing
        // shader.
        content.Write(folder + "/a_glow.glsl", "//! name: " + name + "\n#include \"zz_glow\"\nvoid main() {}\n");
        content.Write(folder + "/zz_glow.glsl",
                      "//! include: zz_glow\n//! property: _Glow float " + std::to_string(glow) + "\n");
        // Costs its bundle one error line on loading, which the test below counts.
        content.Write(folder + "/broken.glsl", "void main() {}\n");
    }
};

TEST_F(BundleShaders, EveryBundleTakenInAddsItsShadersUnderTheirHeaderNames) {
    WriteShaderBundle("game/bundles/look/now.ab", "Test/Now", 2);
    WriteShaderBundle("game/bundles/look/later.ab", "Test/Later", 3);
    // Sits in a third bundle that is loaded last, after the shader it names has entered the
    // library.
    content.Write("game/bundles/look/paint.ab/Paint.material", R"({"shader": "Test/Later", "properties": {}})");
    Start();
    LoadManifest();

    const struct {
        // One bundle goes through the direct call and one through the asynchronous call; both must
        // leave the library in the same state.
        std::string bundle, shader;
        bool async;
        float glow;
    } cases[] = {{"look/now.ab", "Test/Now", false, 2}, {"look/later.ab", "Test/Later", true, 3}};
    for (auto& c : cases) {
        // A new capture for each pass keeps the first bundle's error out of the second bundle's
        // count.
        LogCapture log;
        if (c.async) {
            Answers answers;
            manager->AsyncLoadAssetBundle(c.bundle, answers.For("load"));
            RunFrames(3);
            // The callback must have come exactly once within the three frames; the shader checks
            // below rely on the load being finished.
            ASSERT_EQ(answers.list.size(), 1u);
        } else {
            ASSERT_TRUE(manager->LoadAssetBundle(c.bundle));
        }
        auto shader = Shader::Find(c.shader);
        ASSERT_TRUE(shader) << c.shader << " is there before any asset of its bundle is asked for";
        ASSERT_TRUE(shader->FindProperty("_Glow")) << "the part that sorts after it is taken in";
        // Now expects 2 and Later expects 3. Had Later's include resolved to the zz_glow of the
        // bundle loaded before it, this would read 2.
        EXPECT_EQ(shader->FindProperty("_Glow")->value.x, c.glow) << "its own bundle's part, not an earlier one";
        // Compares pointers: loading the asset must hand out the object the library already holds,
        // not a second shader compiled from the same source.
        EXPECT_EQ(manager->bundles[c.bundle]->LoadAsset("a_glow", AssetKind::Shader), shader)
            << "the asset's form is the library's shader";
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(ErrorsNaming(log, c.bundle + "/broken"), 1u) << "the broken source, named once";
    }
    auto paint = std::dynamic_pointer_cast<Material>(manager->LoadAssetBundle("look/paint.ab")->LoadAsset("Paint"));
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->shader(), Shader::Find("Test/Later")) << "a material finds a shader of another bundle by name";
}

TEST_F(BundleShaders, TheBuiltinBundleLoadsWithTheManifestAndGivesItsMaterialsByName) {
    content.Write("game/bundles/shaders.ab/grey.glsl", "//! name: Test/Grey\n//! property: _Color color 1 1 1 1\n");
    // Gives three numbers for a colour of four; the test expects the alpha to come out as 1.
    content.Write("game/bundles/shaders.ab/UIGrey.material",
                  R"({"shader": "Test/Grey", "properties": {"_Color": [0.5, 0.5, 0.5]}})");
    Start();
    EXPECT_EQ(LoadBuiltinAsset("UIGrey", AssetKind::Material), nullptr) << "nothing before the manifest";
    LoadManifest();
    ASSERT_TRUE(Shader::Find("Test/Grey")) << "in the library once the manifest is";
    auto grey = std::dynamic_pointer_cast<Material>(LoadBuiltinAsset("UIGrey", AssetKind::Material));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->shader(), Shader::Find("Test/Grey"));
    EXPECT_EQ(grey->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(LoadBuiltinAsset("UIGrey", AssetKind::Material), grey) << "made once";
    // The name exists in the bundle, but as a shader, so the kind asked for must match as well as
    // the name.
    EXPECT_EQ(LoadBuiltinAsset("grey", AssetKind::Material), nullptr) << "a shader is no material";
    EXPECT_EQ(LoadBuiltinAsset("UIModelTexture", AssetKind::Material), nullptr);
    // The lookups above that answered null must not have logged an error either.
    EXPECT_TRUE(logs.Errors().empty());
}

TEST_F(BundleShaders, AMissingOrDamagedBuiltinBundleIsLoggedAndTheManifestStillLoads) {
    const struct {
        bool damaged;
        const char* line;
    } cases[] = {{false, "the package holds no bundle shaders.ab"}, {true, "bundle shaders.ab cannot be loaded"}};
    // The order of the cases matters. The first pass runs before grey.glsl is written, so there is
    // no shaders.ab; the second pass writes it, and then the packed file is spoiled.
    for (auto& c : cases) {
        if (c.damaged) content.Write("game/bundles/shaders.ab/grey.glsl", "//! name: Test/Grey\n");
        LogCapture log;
        Start();
        // Has to fall between Start and LoadManifest: the package must exist before it can be
        // overwritten, and the built-in bundle is read along with the manifest.
        if (c.damaged) files::WriteReplacing(PackagePath("shaders.ab"), "not a bundle");
        LoadManifest();
        EXPECT_TRUE(manager->manifest) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_EQ(Shader::Find("Test/Grey"), nullptr);
        // Ends this pass's engine so that the next Start sets up a fresh one.
        engine.reset();
    }
}

}  // namespace
}  // namespace kv::testing
