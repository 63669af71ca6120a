/*
 * Packs a small game folder with the base content, starts an engine on the result and runs the
 * packed Lua scripts through the managers. The steps build on one another: sources are written and
 * packed before the engine opens the package, the entry component gets a frame before the managers
 * are asked for, and the manifest reports ready before a script runs. Direct results come back
 * from the script call itself, while loaded assets arrive in callbacks that set Lua globals, so
 * those are read some frames later.
 */
#include "assets/resource_manager.h"
#include "assets/resource_manager_bindings.h"
#include "base/files.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "support/content_folder.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using script::Value;
using script::ValueList;

// Config is required while this file runs, but Network is a global that has to exist by the time
// OnInitOK is called. The two loads hand their results to callbacks, which store names in
// GameManager for the test to read.
constexpr std::string_view kGameManager = R"lua(
    local Config = require "Data.Config"
    GameManager = {}
    function GameManager.OnInitOK()
        Network.Start()
        local resources = LuaHelper.GetResManager()
        AppConst.UserId = "10001"
        Util.SetInt("SETTING_QUALITY", Config.quality)
        local m = Message.New("SET_QUALITY_LEVEL", Config.quality)
        resources:AsyncLoadAssetBundle("ui/bag", function(bundle, message) GameManager.bag = bundle.name end)
        resources:LoadAsset("UI/Bag", "Cell", function(cell) GameManager.cell = cell:Instantiate().name end)
        return m:ToString(), Util.GetKey("SETTING_QUALITY"), resources:GetAbName("ui/bag"),
               resources:HasAssetBundle("luacode")
    end
)lua";

/// The whole road: content packed with the base content, the managers started by the entry component, the code
/// cache filled from the packed code bundles, and the first scripts run from it.
TEST(StartupWithBundles, PackedScriptsRunFromTheCodeCache) {
    testing::ContentFolder content;
    content.Write("game/lua/Logic/Network.lua", "Network = {Start = function() Network.started = true end}");
    content.Write("game/lua/Logic/GameManager.lua", kGameManager);
    content.Write("game/lua/Data/Config.lua", "return {quality = 0}");
    content.Write("game/bundles/ui/bag.ab/Cell.template", R"({"name": "Cell"})");
    engine::ContentPackOptions pack;
    pack.roots = {KV_CONTENT_BASE, content / "game"};
    pack.out = content / "package";
    engine::PackContent(pack);

    engine::Engine engine{engine::EngineOptions{
        .fixedStep = true, .dataFolder = (content / "data").string(), .packageFolder = (content / "package").string()}};
    RegisterToolkitBindings();
    RegisterResourceManager();
    engine::SceneObject::Create("GameManager");
    engine::SceneObject::Create("entry").AddComponent<GameEntrance>();
    engine.RunFrame();
    // What the first-start copy puts into the bundle folder; every other bundle is read from the package.
    std::string bundleFolder = *AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH();
    // The file name is joined straight onto the folder, so the path has to end with a separator.
    for (auto name : {"luacode.ab", "luadata.ab"})
        files::WriteReplacing(bundleFolder + name, content.Read(std::string("package/ANDROID/") + name));

    auto* resources = ResourceManager::Current();
    ASSERT_NE(resources, nullptr);
    bool ready = false;
    resources->InitABManifestData([&] { ready = true; });
    // Gives up after five frames, so a manifest that does not load fails the assertion instead of
    // hanging the test.
    for (int frame = 0; frame < 5 && !ready; ++frame) engine.RunFrame();
    ASSERT_TRUE(ready);

    auto* host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    ASSERT_NE(host, nullptr);
    host->InitStart();
    host->DoFile("Logic/Network");
    host->DoFile("Logic/GameManager");
    auto results = host->CallFunction("GameManager.OnInitOK", {});
    for (int frame = 0; frame < 4; ++frame) engine.RunFrame();

    // The quality 0 from Config becomes the message body, and the user id stored before GetKey
    // runs becomes the prefix of 10001_SETTING_QUALITY.
    EXPECT_EQ(results, (ValueList{"Notification Name: SET_QUALITY_LEVEL\nBody:0\nType:null", "10001_SETTING_QUALITY",
                                  "ui/bag.ab", false}))
        << "the code bundles are let go once read";
    EXPECT_EQ(host->lua()->Get("Network.started"), Value(true));
    EXPECT_EQ(host->lua()->Get("GameManager.bag"), Value("ui/bag.ab"));
    EXPECT_EQ(host->lua()->Get("GameManager.cell"), Value("Cell")) << "a loaded template is built by the script";
    EXPECT_FALSE(resources->getLuaCode("assets/lua/data/config.lua.bytes")) << "a required module gives its bytes up";
    // A file run by DoFile keeps its bytes, unlike a required one. The cache key is the lower-case
    // path with .lua.bytes at its end.
    EXPECT_TRUE(resources->getLuaCode("assets/lua/logic/gamemanager.lua.bytes"));
}

}  // namespace
}  // namespace kv
