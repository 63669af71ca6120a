/*
 * Checks how the resource manager loads its manifest and fills a cache of Lua sources from the
 * bundles luadata and luacode. Each test starts a packed game, asks for a load with a callback,
 * and runs frames so that the load can finish. It then looks at the callback, the cached text and
 * the log.
 */
#include "assets/resource_manager.h"

#include "packed_game.h"

namespace kv::testing {
namespace {

using CodeCache = PackedGame;

constexpr const char* kNetwork = "assets/lua/logic/network.lua.bytes";
constexpr const char* kItems = "assets/lua/data/items.lua.bytes";

TEST_F(CodeCache, FillsFromBothCodeBundlesAfterThePanelIsShown) {
    Start();
    std::vector<std::string> steps;
    // The shower gets the rest of the load as a continuation and calls it at once. The step it
    // records tells whether the cache already existed at that moment.
    manager->SetUpdatePanelShower([&](std::function<void()> next) {
        steps.push_back(manager->luacache ? "cache before panel" : "panel");
        next();
    });
    manager->InitABManifestData([&] { steps.push_back("done"); });
    EXPECT_EQ(manager->getLuaCode(kNetwork), std::nullopt) << "no cache before the first code load";
    RunFrames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"panel", "done"}));
    EXPECT_TRUE(manager->manifest);
    EXPECT_TRUE(manager->HasAssetBundle("ab") || manager->bundles.count("ab"));
    EXPECT_FALSE(manager->HasAssetBundle("luadata"));
    EXPECT_FALSE(manager->HasAssetBundle("luacode"));
    EXPECT_TRUE(logs.Contains("load abundle over!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));

    EXPECT_EQ(manager->getLuaCode(kItems), "return {1, 2}");
    EXPECT_EQ(manager->getLuaCode(kItems), "return {1, 2}") << "getLuaCode keeps the entry";
    EXPECT_EQ(manager->getLuaCode("assets/lua/Logic/Network.lua.bytes"), std::nullopt) << "keys are case-sensitive";
    // Hands out the text and drops the entry, so the same call repeated on the next line finds
    // nothing and logs the key.
    EXPECT_EQ(manager->getLuaCodeAndReleaseBytes(kNetwork), "Network = {}");
    EXPECT_EQ(manager->getLuaCodeAndReleaseBytes(kNetwork), std::nullopt);
    EXPECT_TRUE(logs.Contains(std::string("no this memory :") + kNetwork));
    EXPECT_EQ(manager->getLuaCode(kNetwork), std::nullopt);

    manager->InitABManifestData([&] { steps.push_back("again"); });
    RunFrames(2);
    EXPECT_EQ(steps.back(), "again");
    EXPECT_EQ(manager->getLuaCode(kNetwork), "Network = {}") << "a second load fills the cache anew";
}

TEST_F(CodeCache, TheManifestAloneLoadsOnceAndAMissingOneNeverCallsBack) {
    Start();
    int calls = 0;
    manager->InitABManifestWithoutLuaCode([&] { ++calls; });
    RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(manager->manifest);
    manager->InitABManifestWithoutLuaCode([&] { ++calls; });
    // No frame runs between the call and this check, so the callback came from inside the call.
    EXPECT_EQ(calls, 2) << "a loaded manifest calls back at once";
    EXPECT_FALSE(manager->getLuaCode(kNetwork));

    // Forgets the loaded manifest. If it were kept, the next call would answer at once and calls
    // would reach 3.
    manager->CleanCacheData();
    std::filesystem::remove(PackagePath("ab"));
    manager->InitABManifestWithoutLuaCode([&] { ++calls; });
    RunFrames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(logs.Contains("Load assetbundle error:  => error"));
}

TEST_F(CodeCache, AMissingCodeBundleStopsTheLoadBeforeItsCallback) {
    Start();
    // Only luacode goes missing. The items come from luadata, which is filled first, so they stay
    // readable although the whole load never reports success.
    std::filesystem::remove(PackagePath("luacode.ab"));
    bool called = false;
    manager->InitABManifestData([&] { called = true; });
    RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(manager->getLuaCode(kItems), "return {1, 2}") << "what was filled before stays";
    EXPECT_TRUE(logs.Contains("luacode.ab"));
}

}  // namespace
}  // namespace kv::testing
