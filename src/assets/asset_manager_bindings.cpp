/*
 * Connects the typed loader to the scripts and to the engine's start-up. RegisterAssetManager
 * creates no script class itself: it records the manager's slot and two component types, and hands
 * over BindAssetManager as a function to be run on a script state. BindAssetManager then describes
 * the class method by method, mostly through small lambdas that receive the instance the script
 * called on and forward to it, so no state is kept here.
 */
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
    // The class is held in a variable, not left as one long chain, because BindInterfaceRoot adds
    // further members to the same class at the end.
    auto cls = state.ModuleAt("ZuravodadO.Manager")
                   .Class<AM, View>("AssetManager")
                   .Doc(
                       "The typed loader, `LuaHelper.GetAssetManager()`: loads models, effects, panels and scenes from "
                       "the bundles by kind and name, and holds the interface root.");
    // The kind travels as a plain int, so a number outside assetType still reaches Load, which has
    // to cope with it. Strings arrive by value and the function handle is moved on, leaving the
    // loader as its holder. By the rule in the text below, kind 30 with subType "hero" and name
    // "knight" asks for model/hero/knight.ab.
    cls.Method("Load", [](AM& am, int type, std::string subType, std::string assetName,
                          LuaFunction func) { am.Load(type, subType, assetName, std::move(func)); })
        .Doc(
            "Loads an asset by kind and calls function(object) with the new instance: 10 a panel of bundle subType, 11 "
            "an interface item of ui/subType, 12 a model for the interface and 30 a model, both of "
            "model/subType/NAME.ab, 20 a scene of scene/NAME.ab, 52 a sound, 60 and 61 an effect of effect/subType, 70 "
            "a plain object of bundle subType; another kind does nothing. Loads wait while a scene loads.")
        .Method("Load_v2", [](AM& am, int type, std::string subType, std::string assetName,
                              LuaFunction func) { am.Load_v2(type, subType, assetName, std::move(func)); })
        .Doc("Load for kind 70 alone, keeping the template's position and scale; another kind logs an error.")
        .Method("LoadQuickModel",
                [](AM& am, int type, std::string subType, std::string assetName, LuaFunction func) {
                    am.LoadQuickModel(type, subType, assetName, std::move(func));
                })
        .Doc("Load of a model without waiting its turn in the spawn queue.")
        .Method("IsLoadedBundle", [](const AM& am, int type, std::string subType,
                                     std::string assetname) { return am.IsLoadedBundle(type, subType, assetname); })
        .Doc("Whether the bundle that Load would use for the kind and names is loaded.")
        .Method("LoadAssetbundle",
                [](AM& am, std::string abname, LuaFunction func) { am.LoadAssetbundle(abname, std::move(func)); })
        .Doc("Loads a bundle by key in the background, then calls the function with no arguments.")
        .Method("RefreshShader", &AM::RefreshShader)
        .Doc("Does nothing; shaders are found by name when drawn.")
        .Method("LoadModel2", [](AM& am, std::string name, std::string subType) { am.LoadModel2(name, subType); })
        .Doc("Retired: logs an error and does nothing.")
        .Method("SetLoadingSceneCallback",
                [](AM& am, LuaFunction luafunc) { am.SetLoadingSceneCallback(std::move(luafunc)); })
        .Doc("The function a scene load calls with its progress.")
        .Method("AsyncLoadScene", [](AM& am, std::string scenename,
                                     LuaFunction callback) { am.AsyncLoadScene(scenename, std::move(callback)); })
        .Doc(
            "Builds the scene asset of that name from the loaded bundles, destroys what was not kept and calls the "
            "function; typed loads wait meanwhile (Load with kind 20 loads scene/NAME.ab first).")
        .Field("curFrameCount", &AM::curFrameCount)
        .Doc("Passes counted towards the next spawn of the model queue.");
    BindInterfaceRoot(cls);
}

// Needs a current engine, since the component types are kept in one of its services.
void RegisterAssetManager() {
    ManagerStartup::Instance().Set<AssetManager>();
    auto& types = engine::Engine::Current().Service<engine::ComponentTypes>();
    // The lookup before each registration leaves a type alone if it is already known under that
    // name, so other code may have registered it earlier.
    if (!types.Find(InterfaceAtlas::kName)) types.Register<InterfaceAtlas>(std::string(InterfaceAtlas::kName));
    if (!types.Find("GameObjectPool")) types.Register<GameObjectPool>("GameObjectPool");
    // Only the function pointer is stored under this name; no script state is needed at this
    // point.
    ScriptBindings::Instance().Add("AssetManager", BindAssetManager);
}

}  // namespace kv
