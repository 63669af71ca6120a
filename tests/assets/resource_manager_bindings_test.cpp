/*
 * Drives the resource manager from Lua, the way game scripts reach it. The manager of the started
 * game is bound into a script state as resMgr, and callbacks written in Lua put their results into
 * script globals. Asynchronous answers arrive while RunFrames advances the game, so each script
 * block is followed by frames before its results are read.
 */
#include "assets/resource_manager_bindings.h"

#include "framework/core/core_bindings.h"
#include "packed_game.h"
#include "script/engine/engine_bindings.h"
#include "script/state.h"

namespace kv::testing {
namespace {

using ResourceManagerBindings = PackedGame;

TEST_F(ResourceManagerBindings, ScriptsFillTheCodeCacheAndLoadBundles) {
    Start();
    script::State state;
    script::OpenEngine(state);
    BindView(state);
    BindResourceManager(state);
    state.Global().Set("resMgr", script::Value(manager));
    state.DoString(R"(
        ready = false
        resMgr:InitABManifestData(function() ready = true end)
    )");
    // InitABManifestData answers through its callback, so ready turns true during these frames and
    // the next block can count on the manifest.
    RunFrames(2);
    auto results = state.DoString(R"(
        local code = resMgr:getLuaCode("assets/lua/logic/network.lua.bytes")
        local released = resMgr:getLuaCodeAndReleaseBytes("assets/lua/data/items.lua.bytes")
        local again = resMgr:getLuaCodeAndReleaseBytes("assets/lua/data/items.lua.bytes")
        local hero = resMgr:LoadAsset("Model/Hero", "Hero")
        return ready, code, released, again, hero.name, resMgr:GetAbName("ui/bag"), resMgr:HasAssetBundle("model/hero")
    )");
    ASSERT_TRUE(results);
    // The fourth value is nil: getLuaCodeAndReleaseBytes gave up the bytes of items.lua.bytes on
    // its first call, so the second finds none.
    EXPECT_EQ(*results, (script::ValueList{true, "Network = {}", "return {1, 2}", nullptr, "Hero", "ui/bag.ab", true}));

    // The calls without a callback and with a missing bundle are mixed in on purpose; the order of
    // answers shows when each one completes.
    state.DoString(R"(
        answers = {}
        resMgr:AsyncLoadAssetBundle("ui/bag", function(bundle, message)
            answers[#answers + 1] = bundle.name .. "|" .. message
        end)
        resMgr:AsyncLoadAssetBundle("ui/none", function(bundle, message)
            answers[#answers + 1] = tostring(bundle) .. "|" .. message
        end)
        resMgr:AsyncLoadAssetBundle("audio/sfx")
        resMgr:LoadAsset("ui/bag", "Cell", function(cell) answers[#answers + 1] = cell.name end)
        resMgr:AsyncLoadAudioAsset("Audio/Sfx", "hit", function(clip, message) answers[#answers + 1] = clip.name end)
    )");
    RunFrames(6);  // the clip has no dependency and comes first; the bag waits for its own
    auto answers = state.DoString("return table.concat(answers, ',')");
    ASSERT_TRUE(answers);
    EXPECT_EQ((*answers)[0].ToText(), "nil|error,hit,ui/bag.ab|,Cell");
    EXPECT_EQ(*state.DoString("return resMgr:HasAssetBundle('audio/sfx')"), script::ValueList{true});
    EXPECT_THROW(state.DoString("resMgr:LoadAssetBundle('ui/none')"), script::ScriptError)
        << "a missing file is a script error";
}

}  // namespace
}  // namespace kv::testing
