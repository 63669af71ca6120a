// The engine's forms of bundle assets: read while a bundle opens, made on first use, placed and picked apart by
// templates.
#include "engine/bundles/asset_forms.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/model_source.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/scene_object.h"
#include "support/content_folder.h"
#include "support/log_capture.h"
#include "test_components.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using testing::Mover;

/// A model of one node, "Node", whose only part is "Grip".
class FakeModel final : public ModelSource {
public:
    using ModelSource::ModelSource;
    // Any other name gives null, the answer that makes the reference to part 'Nope' log its
    // problem.
    AssetPtr FindPart(std::string_view name) const override {
        return name == "Grip" ? std::make_shared<EncodedAsset>("Grip", AssetKind::Texture, "part", "") : nullptr;
    }
    // The node becomes a child of the holder, which is how a test can find it by name below the
    // instantiated object.
    void PlaceUnder(SceneObject& holder) const override { SceneObject::Create("Node", &holder.transform()); }
};

/// An engine whose forms read textures (unless told they are damaged) and make models, counting both.
struct FormsFixture {
    // Both callbacks capture this to count their calls, so the fixture has to stay at one address
    // for as long as its engine can call them.
    explicit FormsFixture(bool texturesDamaged = false) {
        testing::RegisterTestTypes(engine);
        auto& forms = engine.Service<AssetForms>();
        forms.SetReader(AssetKind::Texture, [this, texturesDamaged](const EncodedAsset& asset) -> AssetPtr {
            ++reads;
            // The asset handed back has the format "read" in place of the image's own, so a test
            // can tell that the reader's result replaced the stored one.
            if (!texturesDamaged) return std::make_shared<EncodedAsset>(asset.name(), asset.kind(), "read", "");
            // Damage is logged and answered with null instead of an exception, so the bundle still
            // opens and the other assets stay usable.
            log::Error("image '{}' is damaged", asset.name());
            return nullptr;
        });
        forms.Set(AssetKind::Model, [this](const AssetPtr& asset, Bundle&) -> AssetPtr {
            ++makes;
            return std::make_shared<FakeModel>(asset->name());
        });
    }
    // Only the template's text varies; the sword and the face are the same in every test. The
    // readers are handed over at this point, so they must be registered before Open is called.
    BundlePtr Open(std::string_view hero) {
        BundleWriter writer("armoury.ab");
        writer.AddAsset("Sword", "assets/armoury/sword.gltf", AssetKind::Model, R"({"asset": {"version": "2.0"}})");
        writer.AddAsset("Face", "assets/armoury/face.png", AssetKind::Texture, std::string(kv::testing::kPngBytes));
        writer.AddAsset("Hero", "assets/armoury/hero.template", AssetKind::Template, std::string(hero));
        return Bundle::Open("armoury.ab", writer.Write(), engine.Service<AssetForms>().readers());
    }

    Engine engine;
    int reads = 0, makes = 0;
};

TEST(AssetForms, ReadersRunWhileABundleOpensAndMakersOnFirstUse) {
    FormsFixture fixture;
    // The template uses the sword twice: whole, as the model placed below the hero, and through
    // its part "Grip", as the icon.
    auto bundle = fixture.Open(R"({"name": "Hero", "model": {"asset": "Sword"},
        "components": [{"type": "Mover", "fields": {"icon": {"asset": "Sword", "part": "Grip"}}}]})");
    EXPECT_EQ(fixture.reads, 1) << "the image was read when the bundle opened";
    // Opening the bundle checked the hero's text, which names the sword, and still made no model.
    EXPECT_EQ(fixture.makes, 0);
    auto face = std::dynamic_pointer_cast<EncodedAsset>(bundle->LoadAsset("Face"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->format(), "read");
    // Equal pointers show that the second call gets the object the first one made, and the count
    // of 1 below confirms it.
    EXPECT_EQ(bundle->LoadAsset("Sword"), bundle->LoadAsset("Sword"));
    EXPECT_EQ(fixture.makes, 1);

    SceneObject& hero = bundle->LoadAsset<TemplateAsset>("Hero")->Instantiate();
    EXPECT_TRUE(hero.transform().Find("Node")) << "the model placed below its object";
    ASSERT_TRUE(hero.GetComponent<Mover>()->icon);
    // The model itself is named "Sword", so this name can only come from the asset returned by
    // FindPart.
    EXPECT_EQ(hero.GetComponent<Mover>()->icon->name(), "Grip");
}

TEST(AssetForms, DamagedAssetsAndMissingPartsLeaveReferencesEmptyWhileWrongOnesAreRefused) {
    const struct {
        bool texturesDamaged;
        const char* hero;
        const char* problem;  // the error raised, or the line logged when the hero still loads
        bool loads;
    } cases[] = {
        {true, R"({"name": "Hero", "components": [{"type": "Mover", "fields": {"icon": {"asset": "Face"}}}]})", "",
         true},
        {false,
         R"({"name": "Hero", "components": [{"type": "Mover", "fields": {"icon": {"asset": "Sword", "part": "Nope"}}}]})",
         "bundle 'armoury.ab', asset 'Hero': model 'Sword' has no mesh, material or clip 'Nope'", true},
        {false,
         R"({"name": "Hero", "components": [{"type": "Mover", "fields": {"icon": {"asset": "Face", "part": "Grip"}}}]})",
         "picks part 'Grip' out of asset 'Face', which is not a model", false},
        {false, R"({"name": "Hero", "model": {"asset": "Face"}})",
         "at /model: object 'Hero' names asset 'Face', which is not a model", false},
    };
    // Each case gets a new fixture, so no asset or registration carries over. The log capture
    // starts before Open because the damaged image is reported while the bundle opens.
    for (const auto& each : cases) {
        FormsFixture fixture(each.texturesDamaged);
        kv::testing::LogCapture log;
        // This stands outside the try block: even the references to be refused must let the bundle
        // open, and the error has to come from loading or instantiating the hero.
        auto bundle = fixture.Open(each.hero);
        try {
            auto hero = bundle->LoadAsset<TemplateAsset>("Hero");
            ASSERT_TRUE(hero) << each.hero;
            SceneObject& made = hero->Instantiate();
            // A case that should be refused fails here if it gets this far, just as a case that
            // should load fails in the handler below.
            EXPECT_TRUE(each.loads) << each.hero;
            // The object is built all the same, with its icon left empty.
            EXPECT_FALSE(made.GetComponent<Mover>()->icon) << each.hero;
            EXPECT_TRUE(log.Contains(each.problem)) << each.hero;
        } catch (const Error& e) {
            EXPECT_FALSE(each.loads) << each.hero << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(each.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kv::engine
