/*
 * Runs real Lua through LuaManager and checks what comes back in C++. Scripts reach the host
 * through an in-memory cache whose lookups are recorded, so a test can tell which keys were asked
 * for and whether an entry was used up. Calls then go both ways: C++ calls Lua functions by dotted
 * name, directly or through Util, and Lua calls bound classes such as Message, AppConst and
 * LanguageMgr. The tests share no scripts, because a new engine, host and cache are made for each
 * test.
 */
#include "framework/core/lua_manager.h"
#include "framework/core/app_const.h"
#include "framework/core/language_mgr.h"
#include "framework/core/lua_helper.h"
#include "framework/core/timer_manager.h"
#include "framework/core/util_script.h"
#include "script_host_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using script::Value;
using script::ValueList;

// The leading colons matter: inside kv, plain testing means kv::testing, while ::testing is
// GoogleTest. GoogleTest builds a new object per test, so Lua globals and cache entries do not
// carry over from one test to the next.
class LuaManagerTest : public ::testing::Test, public testing::ScriptHost {};

TEST_F(LuaManagerTest, ModuleNamesMapToCacheKeys) {
    const struct {
        std::string_view name, key;
    } cases[] = {{"Logic/Network.lua", "assets/lua/logic/network.lua.bytes"},
                 {"Logic.Network", "assets/lua/logic/network.lua.bytes"},
                 {"UI.LoginPanel.LUA", "assets/lua/ui/loginpanel.lua.bytes"},
                 {"x.lua.lua", "assets/lua/x/lua.lua.bytes"}};
    // A key is the name in lower case with dots turned into slashes, put between "assets/lua/" and
    // ".lua.bytes". One trailing ".lua" in any case is dropped first, so "x.lua.lua" becomes
    // "x.lua", then "x/lua", then "assets/lua/x/lua.lua.bytes".
    for (auto [name, key] : cases) EXPECT_EQ(LuaLoader::CacheKey(name), key) << name;

    // The chunk counts its own runs. DoFile does not enter the module in package.loaded, so the
    // later require asks the source again and runs the chunk a second time: two requests and a
    // count of 2.
    Add("Logic/Network", "Network = {loaded = (Network and Network.loaded or 0) + 1}");
    host->DoFile("Logic/Network");
    Lua("require 'Logic.Network'");
    EXPECT_EQ(requested,
              (std::vector<std::string>{"assets/lua/logic/network.lua.bytes", "assets/lua/logic/network.lua.bytes"}));
    EXPECT_EQ(Lua("return Network.loaded"), ValueList{2});
}

TEST_F(LuaManagerTest, RequireGivesTheCacheEntryUp) {
    Add("Logic/Bag", "return {}");
    // Clearing package.loaded sends the second require back to the code source. The first require
    // asked with release set, which erased the cache entry, so the second finds nothing and raises
    // an error.
    Lua("require 'Logic.Bag'; package.loaded['Logic.Bag'] = nil");
    EXPECT_EQ(Lua("return (pcall(require, 'Logic.Bag'))"), ValueList{false});
    try {
        host->DoFile("Logic/Bag");
        FAIL() << "the entry should be gone";
    } catch (const Error& e) {
        // The message shows the name as it was passed plus ".lua", not the lower-case cache key.
        EXPECT_EQ(std::string(e.what()), "Load lua file failed: Logic/Bag.lua");
    }
}

TEST_F(LuaManagerTest, DoFileRunsAndReturnsTheChunksResults) {
    Add("Logic/GameManager", "return 1, 'a'");
    EXPECT_EQ(host->DoFile("Logic/GameManager"), (ValueList{1, "a"}));
    Add("Logic/Broken", "return +");
    // A chunk that does not compile and a chunk that raises while running both surface as
    // ScriptError; the second case also keeps the Lua text.
    EXPECT_THROW(host->DoFile("Logic/Broken"), script::ScriptError);
    Add("Logic/Failing", "error('no luck')");
    try {
        host->DoFile("Logic/Failing");
        FAIL();
    } catch (const script::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("no luck"), std::string::npos);
    }
}

TEST_F(LuaManagerTest, CallsFunctionsByDottedName) {
    testing::LogCapture log;
    // A missing table on the way to the function is not an error: the call gives nullopt and logs
    // the full dotted name.
    EXPECT_FALSE(host->CallFunction("GameManager.OnInitOK", {}));  // no script has run yet
    EXPECT_TRUE(log.Contains("Lua function GameManager.OnInitOK not exists"));
    Lua(R"(
        Network = {OnSocket = function(id, text) return id + 1, text .. "!" end}
        Quiet = {Nothing = function() end, Nil = function() return nil end}
        Hidden = setmetatable({}, {__index = {OnSocket = function() return 1 end}})
    )");
    const Value args[] = {100001, "a"};
    EXPECT_EQ(host->CallFunction("Network.OnSocket", args), (ValueList{100002, "a!"}));
    // Returning nothing and returning nil differ: the first gives nullopt, the second a list
    // holding one nil value.
    EXPECT_EQ(host->CallFunction("Quiet.Nothing", {}), std::nullopt);
    EXPECT_EQ(host->CallFunction("Quiet.Nil", {}), ValueList{Value()});
    // OnSocket is reachable here only through the metatable's __index. The lookup does not follow
    // it, so the function counts as missing although plain Lua code could call it.
    EXPECT_EQ(host->CallFunction("Hidden.OnSocket", {}), std::nullopt);
    EXPECT_TRUE(log.Contains("Lua function Hidden.OnSocket not exists"));

    Lua("Failing = {Call = function() error('inside') end}");
    EXPECT_THROW(host->CallFunction("Failing.Call", {}), script::ScriptError);
}

TEST_F(LuaManagerTest, AfterCloseNothingRuns) {
    host->InitStart();
    engine.RunFrame();
    host->Close();
    // The Lua state is gone after Close, so the Lua() helper, which dereferences host->lua(), must
    // not be used from here on. LuaGC, CallFunction and further frames must still cope with the
    // null state.
    EXPECT_EQ(host->lua(), nullptr);
    EXPECT_NO_THROW(host->LuaGC());
    EXPECT_EQ(host->CallFunction("Network.OnSocket", {}), std::nullopt);
    engine.RunFrame();
    EXPECT_TRUE(managers.GetComponents<engine::Component>().size() >= 2);  // the transform and the host stay
}

TEST_F(LuaManagerTest, UtilCallsGoThroughTheHost) {
    Lua("Bag = {Refresh = function(n) return n * 2 end}");
    const Value three[] = {3};
    // CallMethod strips each "(Clone)" from the object name before joining it to the method, so
    // both spellings end up at Bag.Refresh and 3 becomes 6. CallMethodV2 takes the dotted name as
    // it stands and therefore finds nothing for "Bag(Clone).Refresh".
    EXPECT_EQ(Util::CallMethod("Bag(Clone)", "Refresh", three), ValueList{6});
    EXPECT_EQ(Util::CallMethod("Bag(Clone)(Clone)", "Refresh", three), ValueList{6});
    testing::LogCapture log;
    EXPECT_EQ(Util::CallMethodV2("Bag(Clone).Refresh", three), std::nullopt);
    EXPECT_TRUE(log.Contains("Lua function Bag(Clone).Refresh not exists"));
    EXPECT_EQ(Util::CallMethodV2With("Bag.Refresh", 4), ValueList{8});
}

// With no LuaManager registered, Util returns nullopt silently. That differs from a host that
// lacks the function, where the miss is logged.
TEST(UtilCallsWithoutAHost, GiveNothingAndLogNothing) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    testing::LogCapture log;
    EXPECT_EQ(Util::CallMethodV2("Bag.Refresh"), std::nullopt);
    EXPECT_EQ(Util::CallMethod("Bag", "Refresh"), std::nullopt);
    Util::ClearMemory();
    EXPECT_TRUE(log.Lines().empty());
}

// Stands in for the interface manager and keeps the text of what it is handed, so the test can
// compare messages after the script's own objects have changed.
struct InterfaceManagerStub : View {
    static constexpr std::string_view kManagerName = ManagerName::Interface;
    std::vector<std::string> received;
    void OnMessage(const Message& message) override { received.push_back(message.ToString()); }
};

TEST_F(LuaManagerTest, ScriptsBuildMessagesAndHandThemToManagers) {
    // Before a manager is registered the getter gives nil, so scripts can test for it.
    EXPECT_EQ(Lua("return LuaHelper.GetInterfaceManager() == nil"), ValueList{true});
    facade.AddManager<InterfaceManagerStub>(ManagerName::Interface);
    auto results = Lua(R"(
        local m = Message.New("SET_BLOOM", true)
        LuaHelper.GetInterfaceManager():OnMessage(m)
        local reused = Message.New("ENTITY_MOVE_TO", "1|2", "player_7")
        reused.Body = "3|4"
        LuaHelper.GetInterfaceManager():OnMessage(reused)
        local cleared = Message.New("A")
        cleared:SetDefault()
        return Message.New("A"):ToString(), reused.Type, tostring(reused), cleared.Name,
               LuaHelper.GetInterfaceManager().name
    )");
    auto* manager = facade.GetManager<InterfaceManagerStub>(ManagerName::Interface);
    EXPECT_EQ(manager->received,
              (std::vector<std::string>{"Notification Name: SET_BLOOM\nBody:true\nType:null",
                                        "Notification Name: ENTITY_MOVE_TO\nBody:3|4\nType:player_7"}));
    // SetDefault leaves the name as nil, and a manager's name is that of the scene object it sits
    // on, "GameManager". Writing Body on an existing message changes its text but leaves Type
    // alone.
    EXPECT_EQ(results,
              (ValueList{"Notification Name: A\nBody:null\nType:null", "player_7",
                         "Notification Name: ENTITY_MOVE_TO\nBody:3|4\nType:player_7", Value(), "GameManager"}));
    EXPECT_EQ(Lua("return (pcall(Message.New))"), ValueList{false});

    // The global keeps the script's reference to the manager alive, so its slot is still in use
    // when the C++ object goes away.
    Lua("held = LuaHelper.GetInterfaceManager()");
    EXPECT_GE(host->ObjectSlotCount(), 1u);
    EXPECT_EQ(host->NullObjectCount(), 0u);
    manager->Destroy();
    // The frame lets the destruction finish. The held reference then counts as a null object, and
    // calling a method on it raises a Lua error instead of reaching freed memory.
    engine.RunFrame();
    EXPECT_EQ(host->NullObjectCount(), 1u);
    EXPECT_EQ(Lua("return (pcall(function() held:OnMessage(Message.New('A')) end))"), ValueList{false});
}

TEST_F(LuaManagerTest, ScriptsReadAndWriteTheConfiguration) {
    testing::LogCapture log;
    auto results = Lua(R"(
        local before = AppConst.RESOURCES_DATA_BUNDLE_PATH
        AppConst.UserId = "10001"
        AppConst.SocketPort = 9001
        AppConst.CanDebug = true
        return before, AppConst.AppName, AppConst.GetAppInfoByKey(nil), AppConst.GetAppInfoByKey("density"),
               AppConst.IsWifi, AppConst.Bloom
    )");
    // The bundle path is nil until InitPath has run, and a nil key gives an empty string rather
    // than an error. The three values the script writes are checked on the C++ side below.
    EXPECT_EQ(results, (ValueList{Value(), "korvalesta", "", "1", true, 0}));
    EXPECT_EQ(AppConst::Instance().UserId, "10001");
    EXPECT_EQ(AppConst::Instance().SocketPort, 9001);
    EXPECT_TRUE(AppConst::Instance().CanDebug());
    Lua("AppConst.InitPath()");
    EXPECT_EQ(Lua("return AppConst.RESOURCES_DATA_BUNDLE_PATH"), ValueList{"/korvalesta/ab/"});
}

TEST_F(LuaManagerTest, ScriptsUseTheLanguageTableAndTheTimer) {
    auto& timer = managers.AddComponent<TimerManager>();
    // The test publishes the component as a global itself, so the script can use its methods and
    // its Interval property.
    host->lua()->Global().Set("timer", Value(&timer));
    auto results = Lua(R"(
        LanguageMgr.SetLanguage("lv", "Lv.{0}")
        LanguageMgr.SetLanguage("lv", "ignored")
        LanguageMgr.New():Init()
        timer:StartTimer(0.5)
        timer.Interval = 2
        return LanguageMgr.Get("lv", 5), LanguageMgr.Get("lv"), LanguageMgr.Get("none"), timer.Interval
    )");
    // The first text set for a key wins, and Init on a new LanguageMgr does not drop it. "{0}" is
    // replaced by the argument 5 and stays as written without one; an unknown key gives a notice
    // that names the key.
    EXPECT_EQ(results, (ValueList{"Lv.5", "Lv.{0}", "没有 Language 表：none", 2}));
    EXPECT_EQ(Lua("return (pcall(LanguageMgr.Get, nil))"), ValueList{false});
}

TEST_F(LuaManagerTest, JsonCallbacksGetTheText) {
    AppConst::Instance().SetCanDebug(true);
    testing::LogCapture log;
    EXPECT_EQ(Lua("local got; LuaHelper.OnJsonCallFunc('名字', function(t) got = t end); return got"),
              ValueList{"名字"});
    // The logged length counts characters, not bytes: the two characters take six bytes in UTF-8
    // but are reported as 2.
    EXPECT_TRUE(log.Contains("OnJsonCallback data:>>名字 lenght:>>2"));
    EXPECT_EQ(Lua("return (pcall(LuaHelper.OnJsonCallFunc, nil, nil))"), ValueList{false});
    EXPECT_EQ(Lua("return LuaHelper.GetType('Message') ~= nil, LuaHelper.GetType('Nope') == nil"),
              (ValueList{true, true}));
}

}  // namespace
}  // namespace kv
