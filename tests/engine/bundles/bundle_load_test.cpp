/*
 * Checks loading bundles from disk inside a routine. Each Loader starts a BundleLoad, waits for it
 * and copies the outcome into its own fields, which the tests read after running one engine frame.
 * The order matters: the files are written first, then the requests are made, and nothing arrives
 * until RunFrame is called. The engines use a fixed step, which makes the frame of arrival
 * predictable.
 */
#include "engine/bundles/bundle_load.h"

#include "base/files.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "support/content_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kv::engine {
namespace {

/// Loads one bundle in a routine and notes the frame it arrived in.
class Loader : public Component {
public:
    void Load(std::string name, std::string path) { StartRoutine(Run(this, std::move(name), std::move(path))); }
    // The strings are taken by value because a coroutine keeps its parameters across the wait,
    // while references to the caller's strings could dangle. The Loader is held by plain pointer
    // and must outlive the routine.
    static Routine Run(Loader* self, std::string name, std::string path) {
        auto load = BundleLoad::Start(name, path);
        co_await load;
        self->bundle = load->bundle();
        // Success and failure take the same path: a failed load leaves the bundle null and puts
        // its reason in the error.
        self->error = load->error();
        self->frame = Engine::Current().time().frameCount();
    }
    BundlePtr bundle;
    std::string error;
    // Stays -1 until a load has finished, whether well or badly.
    int64_t frame = -1;
};

TEST(BundleLoad, ReadsOffTheMainThreadAndCompletesInALaterFrame) {
    kv::testing::ContentFolder folder;
    BundleWriter writer("ui/bag.ab");
    writer.AddAsset("readme", "assets/ui/bag/readme.txt", AssetKind::Text, "hello");
    files::WriteReplacing(folder / "bag.ab", writer.Write());
    // This file exists but ends after 40 bytes, so it fails in the reading of the archive, whereas
    // "none.ab" fails because there is no file.
    folder.Write("cut.ab", writer.Write().substr(0, 40));

    Engine engine(EngineOptions{.fixedStep = true});
    auto& object = SceneObject::Create("loader");
    auto& good = object.AddComponent<Loader>();
    auto& missing = object.AddComponent<Loader>();
    auto& cut = object.AddComponent<Loader>();
    good.Load("ui/bag.ab", (folder / "bag.ab").string());
    missing.Load("ui/none.ab", (folder / "none.ab").string());
    cut.Load("ui/cut.ab", (folder / "cut.ab").string());
    EXPECT_FALSE(good.bundle) << "nothing completes inside the request";
    engine.RunFrame();

    ASSERT_TRUE(good.bundle);
    EXPECT_EQ(good.frame, 1) << "the fixed step completes in the first frame, every run";
    EXPECT_EQ(good.bundle->LoadAsset<TextAsset>("readme")->text(), "hello");
    EXPECT_TRUE(good.error.empty());
    EXPECT_FALSE(missing.bundle);
    EXPECT_NE(missing.error.find("none.ab"), std::string::npos) << missing.error;
    EXPECT_FALSE(cut.bundle);
    EXPECT_NE(cut.error.find("bundle 'ui/cut.ab'"), std::string::npos) << cut.error;
}

TEST(BundleLoad, MoreLoadsThanReadersAllComplete) {
    kv::testing::ContentFolder folder;
    BundleWriter writer("many.ab");
    writer.AddAsset("readme", "assets/many/readme.txt", AssetKind::Text, "many");
    files::WriteReplacing(folder / "many.ab", writer.Write());
    Engine engine(EngineOptions{.fixedStep = true});
    auto& object = SceneObject::Create("loaders");
    std::vector<Loader*> loaders;
    // All 24 requests are queued before the frame runs and name the same file, so they also show
    // that loads of one bundle do not get in each other's way.
    for (int i = 0; i < 24; ++i) {
        loaders.push_back(&object.AddComponent<Loader>());
        loaders.back()->Load("many.ab", (folder / "many.ab").string());
    }
    engine.RunFrame();
    EXPECT_TRUE(std::all_of(loaders.begin(), loaders.end(), [](Loader* loader) { return loader->bundle != nullptr; }))
        << "every load, queued behind the others, is read in the first frame";
}

}  // namespace
}  // namespace kv::engine
