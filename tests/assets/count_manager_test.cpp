/*
 * Checks the counting of scene objects per bundle key and the release that follows from it.
 * InitBundleMark adds an object to a key's count, and destroying the object takes it off again. A
 * key without objects waits as removing until ClearRemovingAsset unloads its bundle, and a new
 * mark in the meantime takes it out of the queue.
 */
#include "assets/count_manager.h"

#include "packed_game.h"

namespace kv::testing {
namespace {

using CountManagerTest = PackedGame;

TEST_F(CountManagerTest, ABundleIsReleasedOnceTheLastMarkedObjectGoes) {
    Start();
    auto hero = manager->LoadAssetBundle("model/hero");
    auto& counts = CountManager::Instance();
    auto& first = engine::SceneObject::Create("first");
    auto& second = engine::SceneObject::Create("second");
    // Marks carry the ".ab" ending, while the bundle is loaded and looked up without it.
    counts.InitBundleMark(first, "model/hero.ab");
    counts.InitBundleMark(second, "model/hero.ab");
    EXPECT_EQ(counts.GetCurInfo().at("model/hero.ab"), 2);

    first.Destroy();
    // The destruction gets a frame to take effect before the count is read.
    RunFrames(1);
    EXPECT_EQ(counts.GetCurInfo().at("model/hero.ab"), 1);
    EXPECT_FALSE(counts.IsRemoving("model/hero.ab"));
    second.Destroy();
    RunFrames(1);
    EXPECT_TRUE(counts.IsRemoving("model/hero.ab"));

    auto& third = engine::SceneObject::Create("third");
    counts.InitBundleMark(third, "model/hero.ab");
    EXPECT_FALSE(counts.IsRemoving("model/hero.ab")) << "counted again before the release";
    // Finds nothing to release, as the third object has taken the key off the queue.
    counts.ClearRemovingAsset();
    EXPECT_TRUE(manager->HasAssetBundle("model/hero"));

    third.Destroy();
    RunFrames(1);
    counts.ClearRemovingAsset();
    EXPECT_FALSE(manager->HasAssetBundle("model/hero"));
    // The test still holds the bundle pointer, so the release unloads the bundle itself and does
    // not wait for the last owner.
    EXPECT_FALSE(hero->IsLoaded());
    EXPECT_FALSE(counts.GetCurInfo().count("model/hero.ab"));
}

TEST_F(CountManagerTest, AnInstanceCountsTheMarkItsTemplateCarries) {
    Start();
    auto hero = manager->LoadAsset("model/hero", "Hero");
    ASSERT_TRUE(hero);
    auto& made = hero->Instantiate();
    // With an empty name, the count goes to the mark the instance got from its template.
    CountManager::Instance().InitBundleMark(made, "");
    EXPECT_EQ(CountManager::Instance().GetCurInfo().at("model/hero.ab"), 1);
    hero->Instantiate().Destroy();  // a script's own copy, never initialised
    RunFrames(1);
    EXPECT_EQ(CountManager::Instance().GetCurInfo().at("model/hero.ab"), 1) << "it took no count, so gives none back";

    auto& plain = engine::SceneObject::Create("plain");
    CountManager::Instance().InitBundleMark(plain, "");
    EXPECT_EQ(CountManager::Instance().GetCurInfo().size(), 1u) << "an empty mark counts nothing";
}

TEST_F(CountManagerTest, UnknownAndEmptyKeysChangeNothing) {
    Start();
    auto& counts = CountManager::Instance();
    counts.RemoveOne("never.ab");
    EXPECT_TRUE(logs.Contains("No thie key :never.ab"));
    // Taken after the unknown key was logged, so any line caused by the empty keys would show as a
    // difference.
    size_t lines = logs.Lines().size();
    counts.AddOne("");
    counts.RemoveOne("");
    EXPECT_EQ(logs.Lines().size(), lines);
    EXPECT_TRUE(counts.GetCurInfo().empty());
}

}  // namespace
}  // namespace kv::testing
