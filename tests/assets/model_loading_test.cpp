// Models, textures, materials and clips of bundles reach the picture through templates and the typed loader.
#include "assets/asset_pool.h"
#include "base/hash.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "loader_game.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kv::testing {
namespace {

using namespace engine;

// Appends the raw bytes of the values without padding, in the machine's own byte order; glTF
// buffers are little-endian, so the result fits on a little-endian machine. T is named at the
// call, as in Put<uint16_t>, because it decides how many bytes a value takes: a plain 0 would
// otherwise go in as an int.
template <class T>
void Put(std::string& bytes, std::initializer_list<T> values) {
    for (T value : values) bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// A figure two units high and one wide, facing glTF's +z: its lower quad follows the joint "Hips" at its feet,
/// its upper quad the joint "Arm" one unit up, and the clip "Wave" slides the arm one unit along glTF's +x in a
/// second. Its material is named "HeroSkin"; u runs across it from left to right.
std::string FigureGltf() {
    // The length of a block fixes where the next one starts, and the bufferViews below repeat
    // these offsets by hand: 8 positions of 12 bytes end at 96, 8 normals at 192, 8 uvs of 8 bytes
    // at 256, 8 joint sets of 4 at 288, 8 weight sets of 16 at 416. Adding a vertex or reordering
    // blocks means changing the views and the accessor counts too.
    std::string bin;
    // The quads meet at y = 1 but share no vertices, so the upper one can slide away without
    // stretching the lower. The corners go lower left, lower right, upper right, upper left.
    for (float y : {0.0f, 1.0f}) Put<float>(bin, {-0.5f, y, 0, 0.5f, y, 0, 0.5f, y + 1, 0, -0.5f, y + 1, 0});
    for (int i = 0; i < 8; ++i) Put<float>(bin, {0, 0, 1});                                         // normals at 96
    // Same corner order as the positions. In glTF v runs down the image, so the lower corners have
    // v = 1.
    for (int quad = 0; quad < 2; ++quad) Put<float>(bin, {0, 1, 1, 1, 1, 0, 0, 0});                 // uvs at 192
    // These numbers index the skin's list of joints, not the nodes: 0 means node 1, "Hips", and 1
    // means node 2, "Arm". With weights of 1, 0, 0, 0 a vertex follows its one joint completely.
    for (int i = 0; i < 8; ++i) Put<uint8_t>(bin, {static_cast<uint8_t>(i < 4 ? 0 : 1), 0, 0, 0});  // joints at 256
    for (int i = 0; i < 8; ++i) Put<float>(bin, {1, 0, 0, 0});                                      // weights at 288
    Put<uint16_t>(bin, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});                                       // indices at 416
    // Matrices are stored column by column, so the last four numbers hold the translation. Hips
    // stands at the origin and gets the identity; Arm stands at y = 1, so its inverse moves by -1,
    // and the rest pose leaves the vertices where they were written.
    Put<float>(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});                              // bind poses at 440
    Put<float>(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
    Put<float>(bin, {0, 1});              // times at 568
    // The channel replaces the node's whole translation, so both keys repeat the arm's height of
    // 1. The first key equals the rest pose; half a second in, the arm is at (0.5, 1, 0).
    Put<float>(bin, {0, 1, 0, 1, 1, 0});  // moves at 576
    // The buffer sits inside the JSON as base64, so one text file is the whole model. The material
    // has a name but no image, so blue and yellow in the picture can come only from the bundle's
    // own material of that name.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1]}],
        "nodes": [{"name": "Body", "mesh": 0, "skin": 0}, {"name": "Hips", "children": [2]},
                  {"name": "Arm", "translation": [0, 1, 0]}],
        "skins": [{"joints": [1, 2], "inverseBindMatrices": 6, "skeleton": 1}],
        "meshes": [{"name": "BodyMesh", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2,
                    "JOINTS_0": 3, "WEIGHTS_0": 4}, "indices": 5, "material": 0}]}],
        "materials": [{"name": "HeroSkin"}],
        "animations": [{"name": "Wave", "samplers": [{"input": 7, "output": 8, "interpolation": "LINEAR"}],
                        "channels": [{"sampler": 0, "target": {"node": 2, "path": "translation"}}]}],
        "buffers": [{"byteLength": )" +
           std::to_string(bin.size()) + R"(, "uri": "data:application/octet-stream;base64,)" + hash::Base64Encode(bin) +
           R"("}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 96}, {"buffer": 0, "byteOffset": 96, "byteLength": 96},
            {"buffer": 0, "byteOffset": 192, "byteLength": 64}, {"buffer": 0, "byteOffset": 256, "byteLength": 32},
            {"buffer": 0, "byteOffset": 288, "byteLength": 128}, {"buffer": 0, "byteOffset": 416, "byteLength": 24},
            {"buffer": 0, "byteOffset": 440, "byteLength": 128}, {"buffer": 0, "byteOffset": 568, "byteLength": 8},
            {"buffer": 0, "byteOffset": 576, "byteLength": 24}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 8, "type": "VEC3", "min": [-0.5, 0, 0], "max": [0.5, 2, 0]},
            {"bufferView": 1, "componentType": 5126, "count": 8, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": 8, "type": "VEC2"},
            {"bufferView": 3, "componentType": 5121, "count": 8, "type": "VEC4"},
            {"bufferView": 4, "componentType": 5126, "count": 8, "type": "VEC4"},
            {"bufferView": 5, "componentType": 5123, "count": 12, "type": "SCALAR"},
            {"bufferView": 6, "componentType": 5126, "count": 2, "type": "MAT4"},
            {"bufferView": 7, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
            {"bufferView": 8, "componentType": 5126, "count": 2, "type": "VEC3"}]})";
}

/// An 8 by 8 image, blue on its left half and yellow on its right.
std::string SkinPng() {
    // The colour depends on x alone, so the order in which rows are stored does not matter to the
    // tests, while a figure mirrored left to right would swap blue and yellow.
    Texture2D image("skin", 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image.SetPixel(x, y, x < 4 ? Color{0, 0, 1, 1} : Color{1, 1, 0, 1});
    return image.EncodeToPNG();
}

// The trailing slash lets a file name be appended directly. The script asks for "Role" and
// "Figure", which appear here in lower case as role/figure.ab.
constexpr std::string_view kBundle = "game/bundles/model/role/figure.ab/";

/// The packed game with a bundle of a textured, skinned figure and a template that places it playing its clip,
/// drawn headless by a camera that looks at the figure's middle from its front.
class ModelLoading : public LoaderGame {
protected:
    // PackedGame::Start packs the content folder and then builds the engine from engineOptions, so
    // files and options both have to be complete before a test starts the game.
    ModelLoading() {
        engineOptions.headless = true;
        engineOptions.width = 320;
        engineOptions.height = 240;
        content.Write(std::string(kBundle) + "hero_body.gltf", FigureGltf());
        content.Write(std::string(kBundle) + "hero_skin.png", SkinPng());
        // The file name equals the name of the glTF material, and the first test checks that the
        // renderer ends up with it. The texture is named without a bundle because it lies in this
        // one; Frame.material of PackedGame names the other bundle it takes its texture from.
        content.Write(std::string(kBundle) + "HeroSkin.material",
                      R"({"shader": "ShaderLevel/Moblie/DiffuseColor",
                          "properties": {"_MainTex": {"asset": "hero_skin", "kind": "texture"}}})");
        // The "part" picks the clip out of the model file, which holds the mesh, the skin and the
        // clip under one asset name.
        content.Write(std::string(kBundle) + "Figure.template",
                      R"({"name": "Figure", "model": {"asset": "hero_body"},
                          "components": [{"type": "ClipPlayer",
                                          "fields": {"clip": {"asset": "hero_body", "part": "Wave"}}}]})");
    }

    // The order matters: the engine must exist before its services are used, and the component
    // types must be registered before a template that names them, such as one with a ClipPlayer,
    // is loaded.
    void StartDrawing() {
        StartLoader();
        auto& types = engine->Service<ComponentTypes>();
        RegisterRenderTypes(types);
        RegisterAnimationComponents(types);
        // The shaders are read from the source tree, not from the packed game. Without the
        // variable the path is relative to the working directory, which then has to be the root of
        // the sources.
        const char* source = std::getenv("KV_SOURCE_DIR");
        engine->Service<ShaderLibrary>().LoadFolder(std::filesystem::path(source ? source : ".") /
                                                    "content/base/bundles/shaders.ab");
        LoadManifest();
        auto& eye = SceneObject::Create("camera");
        // The camera stands at the height it looks at, so the centre of the 320 by 240 picture,
        // pixel (160, 120), shows the seam between the two quads. Moving the camera or changing
        // the picture size means choosing new pixels in the tests.
        eye.transform().SetPosition({0, 1, 4});
        eye.transform().LookAt({0, 1, 0});
        auto& camera = eye.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0, 0, 0, 1};
        auto& sun = SceneObject::Create("sun");
        sun.transform().SetEulerAngles({0, 180, 0});
        sun.AddComponent<Light>().color = {1, 1, 1, 1};
    }

    /// Loads the figure as the scripts do and waits for it to be spawned.
    SceneObject* LoadFigure() {
        // The load is asynchronous: its callback stores the object in the script global "figure",
        // which is looked up before each frame. The wait ends with the frame that brings the
        // object, or after ten frames with null, so the caller has to check the result.
        Run(R"(assets:Load(30, "Role", "Figure", function(model) figure = model end))");
        for (int frame = 0; frame < 10 && !ScriptObject(*lua, "figure"); ++frame) RunFrames(1);
        return ScriptObject(*lua, "figure");
    }

    // Reads a rectangle of one pixel and scales its bytes from 0..255 to 0..1. The alpha byte is
    // not used; the answer has an alpha of 1. Rows count from the bottom: the tests find the upper
    // quad at row 150 and the lower one at row 95.
    Color Pixel(int x, int y) {
        PixelImage image =
            RenderSystem::Get().ReadPixels(nullptr, {static_cast<float>(x), static_cast<float>(y), 1, 1});
        if (image.pixels.size() < 4) return {-1, -1, -1, -1};
        return {image.pixels[0] / 255.0f, image.pixels[1] / 255.0f, image.pixels[2] / 255.0f, 1};
    }
    // The pictures are there to be looked at; no test compares them, but failing to write one
    // fails the test.
    void SavePicture(const std::string& name) {
        const char* binary = std::getenv("KV_BINARY_DIR");
        EXPECT_TRUE(RenderSystem::Get().SaveScreenshot(std::filesystem::path(binary ? binary : ".") / "pictures" /
                                                       (name + ".png")));
    }
};

// Puts one log line on each row, for the messages of failed checks.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& line : lines) all += line + "\n";
    return all;
}

// The limits leave room for shading, yet a colour read from the picture fits at most one of the
// three: blue and yellow disagree about the blue channel, and both are far brighter than the
// background's sum of 0.05.
bool IsBlue(const Color& c) { return c.b > 0.5f && c.r < 0.2f && c.g < 0.2f; }
bool IsYellow(const Color& c) { return c.r > 0.5f && c.g > 0.5f && c.b < 0.2f; }
bool IsBackground(const Color& c) { return c.r + c.g + c.b < 0.05f; }

// Goes the whole way from a script call to pixels: the spawned objects are checked first, then the
// picture before and after the clip has moved the arm.
TEST_F(ModelLoading, AScriptLoadsATexturedSkinnedFigureWhosePoseFollowsItsClip) {
    StartDrawing();
    SceneObject* figure = LoadFigure();
    ASSERT_TRUE(figure) << Joined(logs.Lines());
    auto* body = figure->transform().Find("Body");
    ASSERT_TRUE(body);
    auto* skinned = body->sceneObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    EXPECT_EQ(skinned->bones.size(), 2u);
    ASSERT_TRUE(skinned->sharedMaterial());
    EXPECT_EQ(skinned->sharedMaterial()->name(), "HeroSkin") << "the bundle's material of the glTF material's name";
    ASSERT_TRUE(figure->GetComponent<ClipPlayer>()->clip);
    EXPECT_EQ(figure->GetComponent<ClipPlayer>()->clip->name(), "Wave");

    // The lower quad stands still at the middle; the upper one starts above it and slides to the screen's right.
    const Color lowLeft = Pixel(145, 95), lowRight = Pixel(175, 95), armBefore = Pixel(145, 150);
    SavePicture("model_figure_start");
    // The fixed step is 1/30 s, so this is half a second and the upper quad moves half its width
    // to the right. Its left edge is then near the middle column, 160, which leaves column 145
    // empty, and column 200 falls on its yellow half.
    RunFrames(15);
    const Color armAfter = Pixel(145, 150), armMoved = Pixel(200, 150);
    SavePicture("model_figure_half_way");
    EXPECT_TRUE(IsBlue(lowLeft)) << lowLeft.r << " " << lowLeft.g << " " << lowLeft.b;
    EXPECT_TRUE(IsYellow(lowRight)) << lowRight.r << " " << lowRight.g << " " << lowRight.b;
    EXPECT_TRUE(IsBlue(armBefore)) << armBefore.r << " " << armBefore.g << " " << armBefore.b;
    EXPECT_TRUE(IsBackground(armAfter)) << armAfter.r << " " << armAfter.g << " " << armAfter.b;
    EXPECT_TRUE(IsYellow(armMoved)) << armMoved.r << " " << armMoved.g << " " << armMoved.b;
    EXPECT_TRUE(IsBlue(Pixel(145, 95))) << "the hips hold still";
    EXPECT_TRUE(logs.Errors().empty()) << Joined(logs.Errors());
}

// One template refers to good and damaged assets side by side, so the test shows that a failed
// reference is left out on its own: the object, its child, the good clip, the mesh and the
// material still arrive.
TEST_F(ModelLoading, DamagedOrMissingModelsTexturesAndClipsLogALineEachAndTheRestLoads) {
    constexpr std::string_view broken = "game/bundles/model/role/broken.ab/";
    content.Write(std::string(broken) + "good_body.gltf", FigureGltf());
    // Keeps the first sixteen bytes of the image that PackedGame packs as Face.png and then breaks
    // off into text, so the file begins like an image but cannot be decoded.
    content.Write(std::string(broken) + "bad_skin.png", std::string(kPngBytes.substr(0, 16)) + "not an image");
    content.Write(
        std::string(broken) + "BadSkin.material",
        R"({"shader": "ShaderLevel/Moblie/DiffuseColor", "properties": {"_MainTex": {"asset": "bad_skin"}}})");
    // Well-formed JSON whose primitive has no attributes and so no positions to build a mesh from.
    content.Write(std::string(broken) + "bad_body.gltf",
                  R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {}}]}]})");
    // Parses as JSON too, but "curves" is a number where sway.clip has a list.
    content.Write(std::string(broken) + "bad_wave.clip", R"({"curves": 5})");
    content.Write(std::string(broken) + "sway.clip",
                  R"({"name": "Sway", "length": 1,
                      "curves": [{"path": "Kept", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})");
    // Four references fail: the model bad_body, the clip bad_wave, the part "Nope" of a model that
    // is otherwise fine, and, by way of the material BadSkin, the texture bad_skin.
    content.Write(std::string(broken) + "Broken.template",
                  R"({"name": "Broken", "model": {"asset": "bad_body"},
                      "components": [
                          {"type": "ClipPlayer", "fields": {"clip": {"asset": "bad_wave"},
                              "clips": [{"asset": "sway"}, {"asset": "good_body", "part": "Nope"}]}},
                          {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "good_body", "part": "BodyMesh"}}},
                          {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "BadSkin"}]}}],
                      "children": [{"name": "Kept"}]})");
    StartDrawing();
    Run(R"(assets:Load(30, "Role", "Broken", function(model) figure = model end))");
    for (int frame = 0; frame < 10 && !ScriptObject(*lua, "figure"); ++frame) RunFrames(1);
    SceneObject* made = ScriptObject(*lua, "figure");
    ASSERT_TRUE(made) << Joined(logs.Errors());
    EXPECT_TRUE(made->transform().Find("Kept"));
    EXPECT_EQ(made->transform().childCount(), 1u) << "the damaged model placed nothing";
    auto* player = made->GetComponent<ClipPlayer>();
    EXPECT_FALSE(player->clip);
    EXPECT_TRUE(player->HasClip("Sway")) << "a clip of its JSON form";
    // Of the two entries in "clips" sway alone counts; the missing part does not add an empty
    // clip.
    EXPECT_EQ(player->GetClipCount(), 1u);
    EXPECT_EQ(made->GetComponent<MeshFilter>()->sharedMesh->name(), "BodyMesh") << "a mesh picked out of a model";
    // The material is made with its shader although its texture could not be read.
    auto material = made->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader()->name(), "ShaderLevel/Moblie/DiffuseColor");

    const auto errors = logs.Errors();
    // The total and the counts by name work together: the total catches an error about something
    // else, and a count of 1 catches one that is logged again.
    EXPECT_EQ(errors.size(), 4u) << Joined(errors);
    // The search minds upper and lower case, so a line that mentions the material "BadSkin" is not
    // taken for one about the texture "bad_skin".
    for (const char* named : {"bad_skin", "bad_body", "bad_wave", "'Nope'"}) {
        const auto count = std::count_if(errors.begin(), errors.end(), [&](const std::string& line) {
            return line.find(named) != std::string::npos;
        });
        EXPECT_EQ(count, 1) << named << "\n" << Joined(errors);
    }
}

}  // namespace
}  // namespace kv::testing
