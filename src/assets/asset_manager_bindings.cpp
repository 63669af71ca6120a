#include "assets/asset_manager_bindings.h"

#include "assets/asset_manager.h"
#include "assets/game_object_pool.h"
#include "assets/interface_atlas.h"
#include "assets/interface_root_bindings.h"
#include "engine/core/engine.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "script/module.h"
#include "script/state.h"

namespace kv {

void BindAssetManager(script::State& state) {
    using AM = AssetManager;
    using script::LuaFunction;
    auto cls = state.ModuleAt("ZuravodadO.Manager").Class<AM, View>("AssetManager");
    cls.Method("Load", [](AM& am, int type, std::string subType, std::string assetName,
                          LuaFunction func) { am.Load(type, subType, assetName, std::move(func)); })
        .Method("Load_v2", [](AM& am, int type, std::string subType, std::string assetName,
                              LuaFunction func) { am.Load_v2(type, subType, assetName, std::move(func)); })
        .Method("LoadQuickModel",
                [](AM& am, int type, std::string subType, std::string assetName, LuaFunction func) {
                    am.LoadQuickModel(type, subType, assetName, std::move(func));
                })
        .Method("IsLoadedBundle", [](const AM& am, int type, std::string subType,
                                     std::string assetname) { return am.IsLoadedBundle(type, subType, assetname); })
        .Method("LoadAssetbundle",
                [](AM& am, std::string abname, LuaFunction func) { am.LoadAssetbundle(abname, std::move(func)); })
        .Method("RefreshShader", &AM::RefreshShader)
        .Method("LoadModel2", [](AM& am, std::string name, std::string subType) { am.LoadModel2(name, subType); })
        .Method("SetLoadingSceneCallback",
                [](AM& am, LuaFunction luafunc) { am.SetLoadingSceneCallback(std::move(luafunc)); })
        .Method("AsyncLoadScene", [](AM& am, std::string scenename,
                                     LuaFunction callback) { am.AsyncLoadScene(scenename, std::move(callback)); })
        .Field("curFrameCount", &AM::curFrameCount);
    BindInterfaceRoot(cls);
}

void RegisterAssetManager() {
    ManagerStartup::Instance().Set<AssetManager>();
    auto& types = engine::Engine::Current().Service<engine::ComponentTypes>();
    if (!types.Find(InterfaceAtlas::kName)) types.Register<InterfaceAtlas>(std::string(InterfaceAtlas::kName));
    if (!types.Find("GameObjectPool")) types.Register<GameObjectPool>("GameObjectPool");
    ScriptBindings::Instance().Add("AssetManager", BindAssetManager);
}

}  // namespace kv
