/*
 * Checks archives from writing to loading: a BundleWriter gathers assets and gives bytes,
 * Bundle::Open reads and checks them, and LoadAsset hands out typed assets. Most tests on damage
 * work from the bytes of SampleBundle or from small archives of one broken asset, and expect an
 * Error that names the bundle. The rest cover the writer's stable output, the dependency manifest
 * and the evaluation of curves. Everything stays in memory, and no engine is created.
 */
#include "engine/bundles/bundle.h"

#include "base/error.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/curve_asset.h"
#include "engine/bundles/material_asset.h"
#include "support/content_folder.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using kv::testing::kOggBytes;
using kv::testing::kPngBytes;

// Holds one asset each of five kinds and one dependency. The material refers to "Icon" in the same
// bundle, so loading it also tests references between assets.
std::string SampleBundle() {
    BundleWriter writer("ui/bag.ab");
    writer.AddAsset("readme", "assets/ui/bag/readme.txt", AssetKind::Text, "plain words");
    writer.AddAsset("Icon", "assets/ui/bag/icon.png", AssetKind::Texture, std::string(kPngBytes));
    writer.AddAsset("Click", "assets/ui/bag/click.ogg", AssetKind::Audio, std::string(kOggBytes));
    writer.AddAsset("Frame", "assets/ui/bag/frame.material", AssetKind::Material,
                    R"({"shader": "UI/Default", "properties": {"_Color": [1, 0.5, 0, 1], "_Tint": [0, 1, 0], "_Glow": 2,
                        "_MainTex": {"asset": "Icon"}}})");
    writer.AddAsset("Pulse", "assets/ui/bag/pulse.curve", AssetKind::Curve, R"({"keys": [[0, 0], [1, 10]]})");
    writer.SetDependencies({"ui/common.ab"});
    return writer.Write();
}

TEST(Bundle, LoadsEachKindOfAssetOnceAndListsItsPaths) {
    auto bundle = Bundle::Open("ui/bag.ab", SampleBundle());
    EXPECT_EQ(bundle->name(), "ui/bag.ab");
    EXPECT_EQ(bundle->dependencies(), std::vector<std::string>{"ui/common.ab"});
    // The paths come back sorted, not in the order they were added: the readme went in first and
    // is listed last.
    EXPECT_EQ(
        bundle->GetAllAssetNames(),
        (std::vector<std::string>{"assets/ui/bag/click.ogg", "assets/ui/bag/frame.material", "assets/ui/bag/icon.png",
                                  "assets/ui/bag/pulse.curve", "assets/ui/bag/readme.txt"}));

    EXPECT_EQ(bundle->LoadAsset<TextAsset>("readme")->text(), "plain words");
    auto icon = bundle->LoadAsset<EncodedAsset>("Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->format(), "png");
    EXPECT_EQ(icon->kind(), AssetKind::Texture);
    EXPECT_EQ(bundle->LoadAsset("Icon"), icon) << "loaded once, then kept";
    EXPECT_EQ(bundle->LoadAsset<EncodedAsset>("Click")->kind(), AssetKind::Audio);

    auto material = bundle->LoadAsset<MaterialAsset>("Frame");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader(), "UI/Default");
    // A property's stored type follows its JSON: a list of numbers becomes a Vector4, a single
    // number a double, and an object naming an asset a pointer to it.
    EXPECT_EQ(std::get<Vector4>(*material->Find("_Color")), Vector4(1, 0.5f, 0, 1));
    EXPECT_EQ(std::get<Vector4>(*material->Find("_Tint")), Vector4(0, 1, 0, 1)) << "three numbers are an opaque colour";
    EXPECT_EQ(std::get<double>(*material->Find("_Glow")), 2);
    EXPECT_EQ(std::get<AssetPtr>(*material->Find("_MainTex")), icon) << "a reference finds the same asset";

    // Halfway between the keys (0, 0) and (1, 10) the value is 5.
    EXPECT_DOUBLE_EQ(bundle->LoadAsset<CurveAsset>("Pulse")->Evaluate(0.5), 5);
    EXPECT_EQ(bundle->LoadAsset("Nothing"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Icon"), nullptr) << "an asset of another type counts as missing";

    // After unloading, a lookup answers null just as for an unknown name, and does not throw.
    bundle->Unload(true);
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_EQ(bundle->LoadAsset("readme"), nullptr);
    EXPECT_EQ(icon->bytes(), kPngBytes) << "a user keeps what it holds";
}

TEST(Bundle, RefusesCutArchivesNamingTheBundle) {
    std::string bytes = SampleBundle();
    // The cuts run from an empty file to one that lacks only its last byte, so a nearly whole
    // archive must be refused too.
    for (size_t length : {size_t{0}, size_t{4}, size_t{22}, bytes.size() / 2, bytes.size() - 1}) {
        try {
            Bundle::Open("ui/bag.ab", std::string_view(bytes).substr(0, length));
            ADD_FAILURE() << "a bundle cut to " << length << " bytes opened";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("bundle 'ui/bag.ab'"), std::string::npos) << e.what();
        }
    }
}

TEST(Bundle, RefusesDamagedBytesWithAnErrorAndNeverCrashes) {
    std::string bytes = SampleBundle();
    size_t refused = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // XOR with a value other than zero always changes the byte, so no round tests an undamaged
        // archive. Each round starts from a fresh copy and damages one place only.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
        try {
            auto bundle = Bundle::Open("ui/bag.ab", damaged);
            // Two outcomes are allowed: an Error naming the bundle, or a bundle whose assets all
            // load. An exception of any other type escapes the handler and fails the test.
            bundle->LoadAllAssets();  // what opened must load
        } catch (const Error& e) {
            ++refused;
            EXPECT_NE(std::string(e.what()).find("bundle 'ui/bag.ab'"), std::string::npos) << e.what();
        }
    }
    // Bytes the archive does not check (times, attributes, comments) may change freely; the rest must be caught.
    EXPECT_GT(refused, bytes.size() * 3 / 4);
}

TEST(Bundle, NamesTheAssetWhoseContentsAreBroken) {
    const struct {
        AssetKind kind;
        std::string path, bytes, fragment;
    } cases[] = {
        {AssetKind::Texture, "assets/x/icon.png", "GIF89a", "not a PNG image"},
        {AssetKind::Audio, "assets/x/hit.wav", "RIFF", "not a WAV sound"},
        {AssetKind::Material, "assets/x/m.material", R"({"shader": 3})", "at /shader"},
        {AssetKind::Curve, "assets/x/c.curve", "{\"keys\": [[0, 1]\n", "line 2, column 1"},
        {AssetKind::Material, "assets/x/m.material", R"({"shader": "s", "properties": {"t": {"asset": 1}}})",
         "at /properties/t"},
    };
    for (auto& c : cases) {
        BundleWriter writer("x.ab");
        writer.AddAsset("Broken", c.path, c.kind, c.bytes);
        try {
            // Adding the asset is outside the try block, so the writer has to take broken contents
            // as they are; the check belongs to opening.
            Bundle::Open("x.ab", writer.Write());
            ADD_FAILURE() << c.path << " opened";
        } catch (const Error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("bundle 'x.ab'"), std::string::npos) << what;
            EXPECT_NE(what.find("asset 'Broken'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
}

TEST(BundleWriter, GivesTheSameBytesForTheSameAssetsInAnyOrder) {
    BundleWriter first("a.ab"), second("a.ab");
    first.AddAsset("One", "assets/a/one.txt", AssetKind::Text, "1");
    first.AddAsset("Two", "assets/a/two.txt", AssetKind::Text, "2");
    second.AddAsset("Two", "assets/a/two.txt", AssetKind::Text, "2");
    second.AddAsset("One", "assets/a/one.txt", AssetKind::Text, "1");
    EXPECT_EQ(first.Write(), second.Write());
    // The path is what must be unique: the name "Again" is new, yet the repeated path is refused.
    EXPECT_THROW(first.AddAsset("Again", "assets/a/one.txt", AssetKind::Text, "3"), Error);
}

TEST(BundleManifest, ReadsTheFullDependencyLists) {
    BundleWriter writer("ab");
    writer.AddAsset("AssetBundleManifest", "assetbundlemanifest", AssetKind::Manifest,
                    R"({"bundles": {"a.ab": ["c.ab", "b.ab"], "b.ab": ["c.ab"], "c.ab": []}})");
    // The bundle pointer is gone after this statement, so the manifest is used on its own from
    // here on.
    auto manifest = Bundle::Open("ab", writer.Write())->LoadAsset<BundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    // The dependencies keep the order of the document, "c.ab" before "b.ab", and are not sorted. A
    // bundle the manifest does not know has an empty list, not an error.
    EXPECT_EQ(manifest->GetAllDependencies("a.ab"), (std::vector<std::string>{"c.ab", "b.ab"}));
    EXPECT_TRUE(manifest->GetAllDependencies("z.ab").empty());
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"a.ab", "b.ab", "c.ab"}));
}

TEST(CurveAsset, EasesBetweenKeysAndHoldsTheEnds) {
    // The later key comes first on purpose, since the curve must work whatever the order of its
    // keys. Each key holds time, value and two tangents, here flat.
    CurveAsset curve("c", {{1, 10, 0, 0}, {0, 0, 0, 0}});
    EXPECT_DOUBLE_EQ(curve.Evaluate(-1), 0);
    EXPECT_DOUBLE_EQ(curve.Evaluate(0.5), 5);
    // A straight line would give exactly 2.5 at this time, so a smaller value shows the slow
    // start.
    EXPECT_LT(curve.Evaluate(0.25), 2.5) << "flat tangents ease in";
    EXPECT_DOUBLE_EQ(curve.Evaluate(3), 10);
    // A curve without keys evaluates to 0.
    EXPECT_DOUBLE_EQ(CurveAsset("empty", {}).Evaluate(1), 0);
}

}  // namespace
}  // namespace kv::engine
