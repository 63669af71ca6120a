// Materials shared and copied, material files, shader sources and damaged images.
#include "base/error.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/material_asset.h"
#include "engine/render/render_assets.h"
#include "render_fixture.h"

namespace kv::testing {
namespace {

using namespace engine;

TEST_F(RenderTest, ARenderersOwnMaterialIsACopyMadeWhenFirstAskedFor) {
    auto shared = MakeMaterial("ShaderLevel/SL_Charactor/AlphaTest", {1, 1, 1, 1});
    auto* first = MakeMesh("first", Mesh::Cube(1), shared, {0, 0, 0}).GetComponent<MeshRenderer>();
    auto* second = MakeMesh("second", Mesh::Cube(1), shared, {0, 0, 0}).GetComponent<MeshRenderer>();

    // Asking for material() is what makes the copy; sharedMaterial() alone never would, as the
    // second renderer shows below.
    auto own = first->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(first->material(), own) << "made once";
    EXPECT_EQ(first->sharedMaterial(), own) << "the renderer now draws with its copy";
    own->SetFloat("_AddValue", 0.5f);
    own->SetColor({1, 0, 0, 1});
    EXPECT_FLOAT_EQ(shared->GetFloat("_AddValue"), 0) << "the shared material is untouched";
    EXPECT_EQ(second->sharedMaterial(), shared);
    EXPECT_EQ(second->sharedMaterial()->color(), (Color{1, 1, 1, 1}));

    // Setting a shared material drops the renderer's copy. The test still holds the old copy, so a
    // new one cannot happen to have the same address.
    first->SetSharedMaterial(shared);
    EXPECT_NE(first->material(), own) << "a new shared material gets a new copy";
    // The material was replaced in its slot and not added as another.
    EXPECT_EQ(first->sharedMaterials().size(), 1u);
}

TEST_F(RenderTest, UnsetPropertiesReadTheShadersDefaults) {
    auto material = MakeMaterial("ShaderLevel/SL_04_TransparentEx", {1, 1, 1, 1});
    EXPECT_FLOAT_EQ(material->GetFloat("_AlphaValue"), 1);
    EXPECT_TRUE(material->HasProperty("_AlphaValue"));
    EXPECT_FALSE(material->HasProperty("_Nothing"));
    // An unknown property reads as zero in each channel and does not throw.
    EXPECT_EQ(material->GetColor("_Nothing"), (Color{0, 0, 0, 0}));
    material->SetFloat("_AlphaValue", 0.25f);
    EXPECT_FLOAT_EQ(material->GetFloat("_AlphaValue"), 0.25f);
    material->SetTextureScale("_MainTex", {2, 3});
    // Scale and offset are set by separate calls, and the second must not reset the first.
    material->SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vector2(2, 3));
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), Vector2(0.5f, 0));
    EXPECT_EQ(material->mainTexture(), nullptr) << "no texture set: the shader's white stands in when drawn";
    // Lookup gives what is drawn, defaults included, while mainTexture() tells what was set. Code
    // that needs to know whether a texture was assigned must ask the latter.
    EXPECT_EQ(material->Lookup("_MainTex").texture, Texture2D::White());
    EXPECT_EQ(material->renderQueue(), 3000);
    material->SetRenderQueue(3100);
    // The copy takes over the queue set on the material, 3100, and does not fall back to the
    // shader's 3000.
    EXPECT_EQ(Material(*material, "copy").renderQueue(), 3100);
}

TEST_F(RenderTest, BundleMaterialsBecomeMaterialsWithTheirTextures) {
    Texture2D stone("stone", 2, 2);
    // One blue pixel off the origin shows after decoding that the right picture arrived the right
    // way up.
    stone.SetPixel(1, 1, {0, 0, 1, 1});
    auto png = std::make_shared<EncodedAsset>("stone", AssetKind::Texture, "png", stone.EncodeToPNG());
    // The bytes begin with a proper PNG signature, so the damage comes to light only when the
    // image is decoded.
    auto torn = std::make_shared<EncodedAsset>("torn", AssetKind::Texture, "png", "\x89PNG\r\n\x1a\nnothing more");
    MaterialAsset asset("rock", "ShaderLevel/Moblie/DiffuseColor",
                        {{"_Color", Vector4(0.5f, 0.25f, 1, 1)},
                         {"_Cutoff", 0.3},
                         {"_MainTex", AssetPtr(png)},
                         {"_MainTex_ST", Vector4(4, 4, 0.5f, 0)},
                         {"_Detail", AssetPtr(torn)}});
    // Textures arrive encoded and are decoded here. The _MainTex_ST vector is split up: x and y
    // are the scale (4, 4), z and w the offset (0.5, 0).
    auto material = MaterialFromAsset(asset);
    EXPECT_EQ(material->name(), "rock");
    EXPECT_EQ(material->shader()->name(), "ShaderLevel/Moblie/DiffuseColor");
    EXPECT_EQ(material->color(), (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.3f);
    auto decoded = std::dynamic_pointer_cast<Texture2D>(material->mainTexture());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetPixel(1, 1), (Color{0, 0, 1, 1}));
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vector2(4, 4));
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), Vector2(0.5f, 0));
    // A texture that cannot be decoded costs just its own slot; the rest of the material is still
    // made.
    EXPECT_EQ(material->GetTexture("_Detail"), nullptr);
    ASSERT_EQ(m_log.Errors().size(), 1u) << "the damaged texture";
    EXPECT_NE(m_log.Errors()[0].find("image 'torn' cannot be decoded"), std::string::npos);

    // A missing shader does not stop the material from being made. It has no shader, and the log
    // names both the material and the shader it wanted.
    auto orphan = MaterialFromAsset(MaterialAsset("orphan", "Nowhere/Shader", {}));
    EXPECT_EQ(orphan->shader(), nullptr) << "drawn with the error shader";
    EXPECT_TRUE(m_log.Contains("material orphan names the shader 'Nowhere/Shader', which is not loaded"));

    auto& library = m_engine->Service<ShaderLibrary>();
    auto glow = std::make_shared<EncodedAsset>("glow", AssetKind::Shader, "glsl", "//! name: Test/FromBundle\n");
    auto added = AddShaderAsset(library, glow, "glow");
    ASSERT_TRUE(Shader::Find("Test/FromBundle"));
    EXPECT_EQ(added, Shader::Find("Test/FromBundle")) << "the asset's form is the library's shader";
    // An asset of another kind is turned down with an empty result.
    auto song = std::make_shared<EncodedAsset>("song", AssetKind::Audio, "ogg", "OggS");
    EXPECT_FALSE(AddShaderAsset(library, song, "song"));
}

TEST_F(RenderTest, ShaderSourcesAreCheckedWhenAddedAndTheirPartsTakenIn) {
    auto& library = m_engine->Service<ShaderLibrary>();
    // Apart from the first, each source has one fault after a valid name, so the name alone must
    // not be enough to register it.
    const char* broken[] = {
        "void main() {}",                                  // no name
        "//! name: A\n//! queue: soon\n",                  // queue not a number
        "//! name: A\n//! property: _X colour 1 1 1 1\n",  // unknown kind
        "//! name: A\n//! blend: sometimes\n",             // unknown blend
        "//! name: A\n//! wobble: yes\n",                  // unknown header
        "//! name: A\n#include \"nowhere\"\n",             // part not loaded
    };
    for (const char* source : broken) {
        // A capture of its own for each source makes the count of one exact and keeps errors from
        // earlier sources out of it.
        LogCapture log;
        EXPECT_FALSE(library.AddSource(source, "test.glsl")) << source;
        EXPECT_EQ(log.Errors().size(), 1u) << source;
        EXPECT_NE(log.Errors()[0].find("test.glsl"), std::string::npos) << log.Errors()[0];
    }
    // Five of the sources call themselves A. A refused source must leave nothing behind under its
    // name.
    EXPECT_EQ(Shader::Find("A"), nullptr);

    // A part has an include header instead of a name. It must be added before a shader that
    // includes it, since an unknown part is an error.
    ASSERT_TRUE(
        library.AddSource("//! include: glow\n//! property: _Glow float 2\nfloat glow() { return _Glow; }", "part"));
    ASSERT_TRUE(
        library.AddSource("//! name: Test/Glow\n//! blend: additive\n//! zwrite: off\n#include \"glow\"\n", "t"));
    auto shader = Shader::Find("Test/Glow");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->blend(), BlendMode::Additive);
    EXPECT_FALSE(shader->zWrite());
    // The property is declared in the part alone, so finding it here shows that a part's headers
    // are taken in along with its code.
    ASSERT_TRUE(shader->FindProperty("_Glow"));
    EXPECT_FLOAT_EQ(shader->FindProperty("_Glow")->value.x, 2);
    EXPECT_NE(shader->source().find("float glow()"), std::string::npos);

    ASSERT_TRUE(library.AddSource("//! name: Test/Glow\n//! queue: 3500\n", "again"));
    EXPECT_EQ(Shader::Find("Test/Glow")->renderQueue(), 3500) << "a later shader of the same name replaces it";
}

TEST_F(RenderTest, ADamagedImageLogsOneLineAndGivesNothing) {
    // A correct signature with nonsense behind it and no bytes at all both end the same way: a
    // null result and one error, no exception.
    EXPECT_EQ(Texture2D::FromImage("torn.png", "\x89PNG\r\n\x1a\n garbage"), nullptr);
    EXPECT_EQ(Texture2D::FromImage("empty.png", ""), nullptr);
    ASSERT_EQ(m_log.Errors().size(), 2u);
    EXPECT_NE(m_log.Errors()[0].find("image 'torn.png' cannot be decoded"), std::string::npos);

    Texture2D original("dot", 3, 2);
    // The pixel is in the top row of two, at the right end, so an image flipped on the way through
    // PNG would have it in row 0.
    original.SetPixel(2, 1, {1, 0.5f, 0, 0.5f});
    // The target starts at 1 × 1, so loading has to resize it.
    Texture2D copy("copy", 1, 1);
    ASSERT_TRUE(copy.LoadImage(original.EncodeToPNG()));
    EXPECT_EQ(copy.width(), 3);
    // The comparison is with the original's stored pixel and not with the literal, because 0.5 may
    // be rounded when it is stored.
    EXPECT_EQ(copy.GetPixel(2, 1), original.GetPixel(2, 1)) << "rows keep running from the bottom up";
    EXPECT_FALSE(copy.LoadImage("junk"));
    EXPECT_EQ(copy.width(), 3) << "a failed load keeps the image";
}

}  // namespace
}  // namespace kv::testing
