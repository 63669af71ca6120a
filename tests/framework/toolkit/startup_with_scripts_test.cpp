/*
 * Runs a client's start-up in one process, from the engine and its first scene objects to scripts
 * that call the toolkit. The base content's runtime scripts are read from disk into a map, three
 * small inline scripts join them, and the script host draws its code from that map. The order
 * matters: bindings are registered before the entrance component is added, a frame passes before
 * the script host is looked up, and the code source is set before the host starts. The checks then
 * look at both sides, the values the scripts returned and the settings and map entries left in
 * C++.
 */
#include "base/files.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "framework/core/util_settings.h"
#include "framework/toolkit/toolkit_bindings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace kv {
namespace {

using script::Value;
using script::ValueList;

/// The runtime's own scripts of the base content, under their cache keys.
std::map<std::string, std::string> BaseRuntimeScripts() {
    std::map<std::string, std::string> scripts;
    const char* source = std::getenv("KV_SOURCE_DIR");
    // Without KV_SOURCE_DIR the path is relative to the working directory. If the runtime folder
    // is not there, the iterator throws instead of leaving the map empty.
    auto root = std::filesystem::path(source ? source : ".") / "content/base/lua";
    for (auto& entry : std::filesystem::recursive_directory_iterator(root / "runtime"))
        if (entry.path().extension() == ".lua")
            scripts[LuaLoader::CacheKey(std::filesystem::relative(entry.path(), root).string())] =
                files::Read(entry.path());
    return scripts;
}

/// Starts a client the way the start-up scene does and runs its first scripts from an in-memory code cache.
TEST(StartupWithScripts, TheFirstScriptsSeeTheToolkitConfigurationAndMessages) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true, .dataFolder = "", .packageFolder = "/pkg"}};
    RegisterToolkitBindings();
    engine::SceneObject::Create("GameManager");
    engine::SceneObject::Create("entry").AddComponent<GameEntrance>();
    engine.RunFrame();

    auto cache = BaseRuntimeScripts();
    ASSERT_TRUE(cache.contains("assets/lua/runtime/start.lua.bytes"));
    // The keys are lower case although the scripts are asked for as "Logic/GameManager", because
    // the loader's lookup uses the cache key and not the name as written.
    cache.insert({
        {"assets/lua/logic/network.lua.bytes", "Network = {Start = function() Network.started = true end}"},
        {"assets/lua/logic/gamemanager.lua.bytes", R"lua(
            local Config = require "Logic.Config"
            GameManager = {}
            function GameManager.OnInitOK()
                Network.Start()
                GameManager.frames = 0
                UpdateBeat:Add(function() GameManager.frames = GameManager.frames + 1 end)
                AppConst.UserId = "10001"
                Util.SetInt("SETTING_QUALITY", Config.quality)
                local m = Message.New("SET_QUALITY_LEVEL", Config.quality)
                return m:ToString(), Util.GetKey("SETTING_QUALITY"), AppConst.STREAMING_ASSETS_PATH
            end
        )lua"},
        {"assets/lua/logic/config.lua.bytes", "return {quality = 0}"},
    });
    auto* host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    ASSERT_NE(host, nullptr);
    host->SetCodeSource([&](const std::string& key, bool release) -> std::optional<std::string> {
        auto found = cache.find(key);
        if (found == cache.end()) return std::nullopt;
        // The bytes are copied out first, since erasing the entry would destroy the string that
        // found points to.
        std::string bytes = found->second;
        if (release) cache.erase(found);
        return bytes;
    });
    host->InitStart();
    host->DoFile("Logic/Network");
    host->DoFile("Logic/GameManager");
    // OnInitOK uses the global Network, so both files must have run by now. It sets the counter to
    // 0 before adding the beat, and the three frames below bring it to 3.
    auto results = host->CallFunction("GameManager.OnInitOK", {});
    for (int i = 0; i < 3; ++i) engine.RunFrame();

    // The body is 0 from Config.quality, the key carries the user id the script has just set, and
    // the path starts with the engine's packageFolder.
    EXPECT_EQ(results, (ValueList{"Notification Name: SET_QUALITY_LEVEL\nBody:0\nType:null", "10001_SETTING_QUALITY",
                                  "/pkg/ANDROID/"}));
    EXPECT_EQ(host->lua()->Get("Network.started"), Value(true));
    EXPECT_EQ(host->lua()->Get("GameManager.frames"), Value(3));  // the beats run every frame from the start
    // The default of 1 differs from the stored 0, so a setting that was never saved would show.
    EXPECT_EQ(Util::GetInt("SETTING_QUALITY", 1), 0);
    EXPECT_FALSE(cache.contains("assets/lua/logic/config.lua.bytes"));  // required modules give their bytes up
    EXPECT_TRUE(cache.contains("assets/lua/logic/gamemanager.lua.bytes"));
}

}  // namespace
}  // namespace kv
