/*
 * Exercises the resource manager's synchronous and asynchronous loads, its unloads and the hot
 * update reset on the game that PackedGame packs and starts. Start comes first, and a following
 * LoadManifest decides whether dependencies are loaded along with a bundle. Requests may leave out
 * the .ab suffix, while the keys in the bundles and tmpCacheBundles maps carry it. Outcomes are
 * read from those maps, from the logs and from atlasesRemoved, which gathers the keys of bundles
 * that leave, so tests clear it between steps.
 */
#include "assets/resource_manager.h"

#include "base/error.h"
#include "engine/render/material.h"
#include "packed_game.h"

namespace kv::testing {
namespace {

using ResourceManagerTest = PackedGame;

TEST_F(ResourceManagerTest, SyncLoadsFindKeysWithOrWithoutTheSuffixAndLoadDependenciesFirst) {
    Start();
    LoadManifest();
    auto bag = manager->LoadAssetBundle("ui/bag");
    ASSERT_TRUE(bag);
    // Both spellings lead to the key ui/bag.ab, so the second call returns the registered bundle
    // and does not load again.
    EXPECT_EQ(manager->LoadAssetBundle("ui/bag.ab"), bag);
    EXPECT_TRUE(manager->HasAssetBundle("ui/common")) << "the dependency came first";
    EXPECT_THROW(manager->LoadAssetBundle("UI/Bag"), Error) << "letter case names another file";
    // Unlike LoadAssetBundle just above, LoadBundleAsset accepts the capitals and finds the bundle
    // registered in lower case.
    EXPECT_EQ(manager->LoadBundleAsset("UI/Bag"), bag);

    auto cell = manager->LoadAsset("UI/Bag", "Cell");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Instantiate().name(), "Cell");
    auto frame = bag->LoadAsset<engine::Material>("Frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(engine::AssetPtr(frame->GetTexture("_MainTex")), manager->bundles["ui/common.ab"]->LoadAsset("Face"))
        << "a reference into another bundle finds the registered one";
    // An asset missing from a bundle that did load gives null, while a missing bundle file throws.
    EXPECT_EQ(manager->LoadAsset("ui/bag", "Nothing"), nullptr);
    EXPECT_EQ(manager->LoadAudioAsset("audio/sfx", "hit")->format(), "ogg");
    EXPECT_EQ(ResourceManager::GetAbName("ui/font"), "ui/font.ab");
    EXPECT_EQ(ResourceManager::GetAbName("ui/font.ab"), "ui/font.ab");
}

TEST_F(ResourceManagerTest, SyncLoadsReadThePackagedCopyOfWhatTheBundleFolderLacks) {
    Start("data/", "package/ANDROID/");  // a first start copies only a few files into the bundle folder
    // The bundle folder's font file is given the bytes of the hero bundle, so finding a Hero asset
    // in it later proves which of the two folders was read.
    content.Write("data/ui/font.ab", content.Read("package/ANDROID/model/hero.ab"));
    LoadManifest();
    auto cell = manager->LoadAsset("ui/bag", "Cell");
    ASSERT_TRUE(cell) << "read from the package";
    EXPECT_TRUE(manager->HasAssetBundle("ui/common")) << "and its dependency too";
    auto font = manager->LoadAssetBundle("ui/font");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->LoadAsset("Hero")) << "the bundle folder's file comes first";
    EXPECT_THROW(manager->LoadAssetBundle("ui/none"), Error) << "in neither folder";
}

TEST_F(ResourceManagerTest, WithoutAManifestSyncLoadsWarnAndLoadTheBundleAlone) {
    Start();
    EXPECT_TRUE(manager->LoadAssetBundle("ui/bag"));
    EXPECT_TRUE(logs.Contains("Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()"));
    // ui/bag does depend on ui/common, but without the manifest the manager cannot know that, so
    // the dependency stays out.
    EXPECT_FALSE(manager->HasAssetBundle("ui/common"));
}

TEST_F(ResourceManagerTest, AMissingFileRaisesAndDamagedBytesLeaveAnEmptyEntry) {
    Start();
    LoadManifest();
    // Removing the dependency and not the bag itself shows that the error names the file that is
    // missing, ui/common.ab, and that the bag is not registered after the failure.
    std::filesystem::remove(PackagePath("ui/common.ab"));
    try {
        manager->LoadAssetBundle("ui/bag");
        ADD_FAILURE() << "a bundle whose dependency is missing loaded";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("ui/common.ab"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(manager->HasAssetBundle("ui/bag"));

    std::string font = content.Read("package/ANDROID/ui/font.ab");
    // Half of the file remains, so it can be read but not opened as a bundle. This gives null and
    // a log line instead of an exception.
    content.Write("package/ANDROID/ui/font.ab", font.substr(0, font.size() / 2));
    EXPECT_EQ(manager->LoadAssetBundle("ui/font"), nullptr);
    EXPECT_TRUE(logs.Contains("bundle 'ui/font.ab'"));
    EXPECT_TRUE(manager->HasAssetBundle("ui/font")) << "an empty entry is registered";
    EXPECT_EQ(manager->LoadAsset("ui/font", "Main"), nullptr);

    // The entry holds a null bundle, so a later request counts as answered without reading the
    // file again, and without an error message. Unloading the key removes the entry.
    Answers answers;
    manager->AsyncLoadAssetBundle("ui/font", answers.For("font"));
    ASSERT_EQ(answers.list.size(), 1u) << "an empty entry answers at once";
    EXPECT_EQ(answers.list[0].bundle, nullptr);
    EXPECT_EQ(answers.list[0].message, "");
    manager->UnloadAB("ui/font.ab");
    EXPECT_FALSE(manager->HasAssetBundle("ui/font"));
}

TEST_F(ResourceManagerTest, UnloadsTakeExactKeysNamesOrPrefixes) {
    Start();
    // No manifest is loaded here, so ui/common has to be named in the list to be registered.
    for (auto name : {"ui/common", "ui/bag", "ui/font", "model/hero"}) manager->LoadAssetBundle(name);
    // This reference outlives the map entry, which lets the test ask afterwards whether the bundle
    // was really unloaded.
    auto font = manager->bundles["ui/font.ab"];

    manager->UnloadAB("ui/font");
    EXPECT_TRUE(manager->HasAssetBundle("ui/font")) << "UnloadAB takes the key exactly";
    // CleanAssetBundle accepts the name without its suffix, and the atlas removal is reported
    // under the full key ui/font.ab.
    manager->CleanAssetBundle("ui/font");
    EXPECT_FALSE(manager->HasAssetBundle("ui/font"));
    EXPECT_FALSE(font->IsLoaded());
    EXPECT_EQ(atlasesRemoved, std::vector<std::string>{"ui/font.ab"});

    atlasesRemoved.clear();
    manager->DestoryBundleByStartName("ui/");
    // The prefix matches the two remaining ui bundles and leaves model/hero. The expected list is
    // in key order.
    EXPECT_EQ(atlasesRemoved, (std::vector<std::string>{"ui/bag.ab", "ui/common.ab"}));
    EXPECT_FALSE(manager->HasAssetBundle("ui/bag"));
    EXPECT_TRUE(manager->HasAssetBundle("model/hero"));
    manager->UnloadAB("nothing.ab");  // does nothing, says nothing
}

TEST_F(ResourceManagerTest, LoadPrefabTakesOnlyRegisteredBundles) {
    Start();
    // LoadPrefab does not load the bundle on demand: it logs, returns null and leaves the registry
    // as it was. Once the bundle is registered, the same call succeeds.
    EXPECT_EQ(manager->LoadPrefab("Model/Hero", "Hero"), nullptr);
    EXPECT_TRUE(logs.Contains("loadPrefab error!!!, doesn't load bundle:model/hero.ab"));
    EXPECT_FALSE(manager->HasAssetBundle("model/hero"));
    manager->LoadAssetBundle("model/hero");
    EXPECT_TRUE(manager->LoadPrefab("Model/Hero", "Hero"));
}

TEST_F(ResourceManagerTest, TheHotUpdateResetSetsOldBundlesAsideAndFreshLoadsEvictThem) {
    Start();
    LoadManifest();
    // Three bundles are named but four get registered, since the manifest brings in ui/common with
    // the bag.
    for (auto name : {"ui/bag", "ui/font", "model/hero"}) manager->LoadAssetBundle(name);
    auto oldCommon = manager->bundles["ui/common.ab"];
    manager->CleanCacheData();

    EXPECT_EQ(manager->manifest, nullptr);
    EXPECT_EQ(manager->assetbundle, nullptr);
    std::vector<std::string> registered, cached;
    for (auto& [key, bundle] : manager->bundles) registered.push_back(key);
    for (auto& [key, bundle] : manager->tmpCacheBundles) cached.push_back(key);
    // Of the four, ui/font.ab stays registered and the other three move to the temporary cache,
    // where each has had its atlas removal reported.
    EXPECT_EQ(registered, std::vector<std::string>{"ui/font.ab"});
    EXPECT_EQ(cached, (std::vector<std::string>{"model/hero.ab", "ui/bag.ab", "ui/common.ab"}));
    EXPECT_EQ(atlasesRemoved, cached);
    EXPECT_FALSE(oldCommon->IsLoaded()) << "released, its loaded assets kept by their users";

    Answers answers;
    manager->AsyncLoadAssetBundle("ui/common", answers.For("common"));
    RunFrames(2);
    ASSERT_EQ(answers.list.size(), 1u);
    // The copy set aside must not answer the request, as it is already unloaded; a new bundle is
    // opened and takes the key.
    EXPECT_NE(answers.list[0].bundle, oldCommon);
    EXPECT_EQ(manager->bundles["ui/common.ab"], answers.list[0].bundle);
    EXPECT_FALSE(manager->tmpCacheBundles.count("ui/common.ab")) << "the fresh load evicted the old copy";

    atlasesRemoved.clear();
    manager->CleanTmpCacheData();
    EXPECT_TRUE(manager->tmpCacheBundles.empty());
    // Three were set aside and the fresh load evicted ui/common.ab, so two are left to clean.
    EXPECT_EQ(atlasesRemoved, (std::vector<std::string>{"model/hero.ab", "ui/bag.ab"}));
    manager->CleanTmpCacheData();  // an empty cache changes nothing
    EXPECT_TRUE(manager->HasAssetBundle("ui/font"));
}

TEST_F(ResourceManagerTest, ADependencyCycleLoadsEachBundleOnce) {
    // Material A in loop/a uses texture BT of loop/b, and material B in loop/b uses AT of loop/a,
    // so the bundles depend on each other. The files are written before Start so that they are
    // packed with the game.
    content.Write("game/bundles/loop/a.ab/A.material",
                  R"({"shader": "s", "properties": {"t": {"asset": "BT", "bundle": "loop/b.ab"}}})");
    content.Write("game/bundles/loop/a.ab/AT.png", kPngBytes);
    content.Write("game/bundles/loop/b.ab/B.material",
                  R"({"shader": "s", "properties": {"t": {"asset": "AT", "bundle": "loop/a.ab"}}})");
    content.Write("game/bundles/loop/b.ab/BT.png", kPngBytes);
    Start();
    LoadManifest();
    auto a = manager->LoadAssetBundle("loop/a");
    ASSERT_TRUE(a);
    auto b = manager->bundles["loop/b.ab"];
    ASSERT_TRUE(b);
    EXPECT_EQ(manager->LoadAssetBundle("loop/b"), b);
    EXPECT_TRUE(a->LoadAsset("A") && b->LoadAsset("B")) << "each side finds the other";

    // Both sides are unloaded so that the asynchronous path meets the cycle from an empty state
    // too. If each bundle waited for the other to finish, no answer would come within the six
    // frames.
    manager->UnloadAB("loop/a.ab");
    manager->UnloadAB("loop/b.ab");
    Answers answers;
    manager->AsyncLoadAssetBundle("loop/b", answers.For("b"));
    RunFrames(6);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_TRUE(answers.list[0].bundle);
    EXPECT_TRUE(manager->HasAssetBundle("loop/a"));
}

}  // namespace
}  // namespace kv::testing
