// glTF models in the engine's left-handed space: a model that is not symmetric shows the right way round.
#include "engine/render/gltf_model.h"
#include "base/hash.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "render_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace kv::testing {
namespace {

using namespace engine;

// Values are copied as they lie in memory, and glTF buffers are little-endian, so this needs a
// little-endian host. T is named at each call because it sets the width of an element:
// Put<uint16_t> writes two bytes a number.
template <class T>
void Put(std::string& bytes, std::initializer_list<T> values) {
    for (T value : values) bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// Two quads facing glTF's +z (the front of a model), wound counter-clockwise as glTF has it: a red one on +x,
/// the model's own left, and a green one on -x. Skinned, every vertex follows one joint placed at +1 on x whose
/// bind pose undoes that, so the skinned model rests where the plain one stands.
std::string TwoQuads(bool skinned, bool greenHasNormals = true) {
    std::string bin;
    // The quads span 0.2 to 1.2 and -1.2 to -0.2, which leaves a gap of 0.4 around the centre.
    // Eight vertices of 12 bytes fill the first 96 bytes.
    for (float x0 : {0.2f, -1.2f}) Put<float>(bin, {x0, -0.5f, 0, x0 + 1, -0.5f, 0, x0 + 1, 0.5f, 0, x0, 0.5f, 0});
    for (int i = 0; i < 8; ++i) Put<float>(bin, {0, 0, 1});              // normals at 96
    // The first six indices are the red quad and the next six the green one. They share one buffer
    // view, and the second accessor starts 12 bytes in.
    Put<uint16_t>(bin, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});            // indices at 192
    for (int i = 0; i < 8; ++i) Put<uint8_t>(bin, {0, 0, 0, 0});         // joints at 216
    for (int i = 0; i < 8; ++i) Put<float>(bin, {1, 0, 0, 0});           // weights at 248
    // glTF stores matrices column by column, so the last four numbers are the translation: -1 on
    // x, which cancels the joint's +1.
    Put<float>(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1});  // bind pose at 376
    const std::string skinAttributes = skinned ? R"(, "JOINTS_0": 4, "WEIGHTS_0": 5)" : "";
    const std::string primitive = R"({"attributes": {"POSITION": 0, "NORMAL": 1)" + skinAttributes +
                                  R"(}, "indices": INDEX, "material": MATERIAL})";
    // Fills in one primitive from the template. Index accessors 2 and 3 go with materials 0 and 1.
    // The 13 characters taken out are exactly the NORMAL entry with its leading comma, so a change
    // to the template's spacing must be matched here.
    auto with = [&](int index, int material) {
        std::string p = primitive;
        if (material == 1 && !greenHasNormals) p.replace(p.find(R"(, "NORMAL": 1)"), 13, "");
        p.replace(p.find("INDEX"), 5, std::to_string(index));
        p.replace(p.find("MATERIAL"), 8, std::to_string(material));
        return p;
    };
    std::string nodes = skinned
                            ? R"([{"name": "body", "mesh": 0, "skin": 0}, {"name": "joint", "translation": [1, 0, 0]}])"
                            : R"([{"name": "body", "mesh": 0}])";
    // The views' offsets and lengths are written by hand to match the order of the Put calls and
    // end at 376 + 64 = 440 bytes. The joints, weights and skin are present in the plain model
    // too, but nothing there refers to them.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": )" +
           std::string(skinned ? "[0, 1]" : "[0]") + R"(}], "nodes": )" + nodes +
           R"(, "skins": [{"joints": [1], "inverseBindMatrices": 6}],
        "meshes": [{"name": "quads", "primitives": [)" +
           with(2, 0) + ", " + with(3, 1) + R"(]}],
        "materials": [{"name": "red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}},
                      {"name": "green", "pbrMetallicRoughness": {"baseColorFactor": [0, 1, 0, 1]}}],
        "buffers": [{"byteLength": )" +
           std::to_string(bin.size()) + R"(, "uri": "data:application/octet-stream;base64,)" + hash::Base64Encode(bin) +
           R"("}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 96}, {"buffer": 0, "byteOffset": 96, "byteLength": 96},
                        {"buffer": 0, "byteOffset": 192, "byteLength": 24}, {"buffer": 0, "byteOffset": 216, "byteLength": 32},
                        {"buffer": 0, "byteOffset": 248, "byteLength": 128}, {"buffer": 0, "byteOffset": 376, "byteLength": 64}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 8, "type": "VEC3", "min": [-1.2, -0.5, 0], "max": [1.2, 0.5, 0]},
            {"bufferView": 1, "componentType": 5126, "count": 8, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"},
            {"bufferView": 2, "byteOffset": 12, "componentType": 5123, "count": 6, "type": "SCALAR"},
            {"bufferView": 3, "componentType": 5121, "count": 8, "type": "VEC4"},
            {"bufferView": 4, "componentType": 5126, "count": 8, "type": "VEC4"},
            {"bufferView": 5, "componentType": 5126, "count": 1, "type": "MAT4"}]})";
}

class GltfModelTest : public RenderTest {};

TEST_F(GltfModelTest, AModelFacesTheViewerWithItsOwnLeftOnTheViewersRight) {
    // The camera stands before the model (its front faces +z) and looks back at it: screen right is world -x.
    MakeCamera({0, 0, 5}, {0, 0, 0});
    // Turned half round, the sun shines along -z onto the quads' fronts, which face +z.
    MakeSun({0, 180, 0}, LightShadows::None);
    system().settings().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    for (bool skinned : {false, true}) {
        SceneObject* model = InstantiateGltfModel(TwoQuads(skinned), "quads.gltf");
        ASSERT_TRUE(model);
        // The model is named after its file without the extension, and its nodes hang below it, so
        // "quads/body" finds the mesh.
        EXPECT_EQ(model->name(), "quads");
        auto* body = SceneObject::Find("quads/body");
        ASSERT_TRUE(body);
        EXPECT_EQ(body->GetComponent<SkinnedMeshRenderer>() != nullptr, skinned);
        m_engine->RunFrame();

        // Column 190 is 30 right of the centre and 130 is 30 left of it. Red lies on +x in the
        // file, is mirrored to world -x, and that is screen right for this camera. Without the
        // mirroring the two colours would change places.
        const Color right = Pixel(190, 120), left = Pixel(130, 120);
        EXPECT_GT(right.r, 0.8f) << (skinned ? "skinned: " : "") << "the model's left, on the viewer's right";
        EXPECT_LT(right.g, 0.1f);
        EXPECT_GT(left.g, 0.8f) << (skinned ? "skinned: " : "") << "its right, on the viewer's left";
        EXPECT_LT(Brightness(Pixel(160, 120)), 0.05f) << "the gap between the quads";
        SavePicture(skinned ? "gltf_skinned_quads" : "gltf_quads");
        // The plain model must be gone before the skinned one is loaded: both are called "quads",
        // and Find or the picture could otherwise pick up the old one.
        model->Destroy();
        m_engine->RunFrame();
    }
}

TEST_F(GltfModelTest, MeshesAreMirroredOnXAndADamagedModelSaysSo) {
    auto model = LoadGltfModel(TwoQuads(true), "quads.gltf");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& mesh = *model->meshes[0];
    EXPECT_EQ(mesh.subMeshCount(), 2u);
    // The file has 0.2 here. Only x changes sign, so the normal along z stays as it was.
    EXPECT_EQ(mesh.vertices()[0], Vector3(-0.2f, -0.5f, 0));
    EXPECT_EQ(mesh.normals()[0], Vector3(0, 0, 1));
    // Matrices are indexed column first, so [3][0] is the translation's x. The file's -1 becomes
    // 1, because the joint itself moves to -1.
    EXPECT_FLOAT_EQ(mesh.bindposes()[0][3][0], 1) << "the bind pose mirrored like its joint";
    EXPECT_EQ(model->materials[0][1]->color(), (Color{0, 1, 0, 1}));
    // A primitive without normals of its own gets them from its triangles, facing the model's front.
    auto computed = LoadGltfModel(TwoQuads(false, false), "quads.gltf");
    ASSERT_TRUE(computed);
    // The last vertex belongs to the green quad, the one without normals. The sign matters:
    // mirroring turns the winding round, and normals computed from the wrong order would point to
    // -z.
    const Vector3 normal = computed->meshes[0]->normals().back();
    EXPECT_NEAR(normal.z, 1, 1e-4) << normal.x << " " << normal.y << " " << normal.z;

    std::string broken = TwoQuads(false);
    // The first match is the red quad's index accessor. Sixty indices need 120 bytes, but its view
    // holds 24, so the reader would run past the end if it trusted the count.
    broken.replace(broken.find(R"("count": 6, "type": "SCALAR"})"), 10, R"("count": 60)");
    const char* damaged[] = {"not a model",
                             R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {}}]}]})",
                             broken.c_str()};
    for (const char* bytes : damaged) {
        // Errors pile up over the loop, so each case compares with the count before it. One load
        // and one instantiation must add exactly two.
        const size_t before = m_log.Errors().size();
        EXPECT_FALSE(LoadGltfModel(bytes, "quads.gltf")) << bytes;
        EXPECT_FALSE(InstantiateGltfModel(bytes, "quads.gltf")) << bytes;
        const auto errors = m_log.Errors();
        ASSERT_EQ(errors.size(), before + 2) << bytes;
        EXPECT_NE(errors.back().find("quads.gltf"), std::string::npos) << errors.back();
    }
}

}  // namespace
}  // namespace kv::testing
