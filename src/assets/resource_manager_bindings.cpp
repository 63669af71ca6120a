/*
 * Makes the bundle manager, loaded bundles and the assets inside them usable from scripts, and
 * hooks the manager into the engine's start-up. RegisterResourceManager hands BindResourceManager
 * over as a function, and the script classes come into being when that function is run with a
 * script state. It declares the record classes first and then the manager class, whose methods
 * return those records. The manager's entries are thin lambdas that forward to the manager or to
 * the atlas registry, turning native string views and callbacks into forms a script function can
 * take. No state is kept here.
 */
#include "assets/resource_manager_bindings.h"

#include "assets/atlas_registry.h"
#include "assets/count_manager.h"
#include "assets/interface_atlas.h"
#include "assets/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "script/module.h"
#include "script/state.h"

namespace kv {
namespace {

using engine::Bundle;
using engine::BundlePtr;
using ScriptBundleCallback = std::function<void(BundlePtr, std::string)>;

// Adapts a script function to the native bundle callback, which passes its message as a view. The
// message is copied into a string of its own, so a script may keep it after the native text is
// gone. An empty function gives an empty BundleCallback rather than a wrapper, because a wrapper
// would look callable to the loader and then throw when it called the empty function inside. The
// capture is by value, so the script function lives as long as the returned callback.
BundleCallback FromScript(ScriptBundleCallback callback) {
    if (!callback) return {};
    return
        [callback](BundlePtr bundle, std::string_view message) { callback(std::move(bundle), std::string(message)); };
}

// Declares the classes of the values that the manager's methods hand out. None of them gets a
// loading or unloading method, so scripts do both through the manager.
void BindAssets(script::Module module) {
    module.Class<Bundle>("AssetBundle")
        .Doc("A loaded bundle: its name and the names of the assets it holds.")
        .Property("name", [](const Bundle& bundle) { return bundle.name(); })
        .Doc("Its key (\"ui/common.ab\").")
        .Method("Contains", [](const Bundle& bundle, std::string name) { return bundle.Contains(name); })
        .Doc("Whether it holds an asset of that name.")
        .Method("GetAllAssetNames", &Bundle::GetAllAssetNames)
        .Doc("The paths of its assets.")
        .ToString([](const Bundle& bundle) { return "AssetBundle " + bundle.name(); });
    // Scripts build what they loaded: template:Instantiate() or template:Instantiate(parentTransform).
    module.Class<engine::TemplateAsset>("Template")
        .Doc("A template asset of a bundle: a tree of scene objects to build with Instantiate.")
        .Property("name", [](const engine::TemplateAsset& asset) { return asset.name(); })
        .Doc("The asset's name.")
        .Method("Instantiate",
                [](const engine::TemplateAsset& asset) -> engine::SceneObject& { return asset.Instantiate(); })
        .Doc(
            "Builds the tree at the scene's root, or below a transform, and returns its root object; raises naming the "
            "field when a field does not fit.")
        .Method("Instantiate",
                [](const engine::TemplateAsset& asset, engine::Transform* parent) -> engine::SceneObject& {
                    // The written reference return type matters here and in the entry above.
                    // Without it the lambda would deduce a plain SceneObject and try to return a
                    // copy, not the object that now stands in the scene.
                    return asset.Instantiate(parent);
                })
        .ToString([](const engine::TemplateAsset& asset) { return "Template " + asset.name(); });
    module.Class<engine::EncodedAsset>("AudioClip")
        .Doc("A sound asset of a bundle, to hand to the music manager.")
        .Property("name", [](const engine::EncodedAsset& asset) { return asset.name(); })
        .Doc("The asset's name.")
        .ToString([](const engine::EncodedAsset& asset) { return "AudioClip " + asset.name(); });
    // Sprites and materials are the interface toolkit's and the renderer's records, seen as their own classes.
    auto record = [](const engine::AssetPtr& asset) {
        // typeid on the dereferenced pointer gives the asset's real class, not the base that
        // AssetPtr names, so a script sees a sprite as a sprite. The null test must come first,
        // since typeid of a dereferenced null pointer throws; a null asset becomes an empty script
        // value instead.
        return asset ? script::Value(script::NativeObject(asset, typeid(*asset))) : script::Value();
    };
    // The two readers below capture the record helper by value because they are called long after
    // this function has returned. A reference to the local would dangle by then.
    module.Class<InterfaceAtlas, engine::Component>("InterfaceAtlas")
        .Doc("The sprites of an interface atlas bundle, by name.")
        .Property("uiMaterial", [record](const InterfaceAtlas& atlas) { return record(atlas.uiMaterial); })
        .Doc("The material its sprites are drawn with.")
        .Method("GetSprite",
                [record](const InterfaceAtlas& atlas, std::string name) { return record(atlas.GetSprite(name)); })
        .Doc("The sprite of a name, or nil.");
}

}  // namespace

// Runs against one script state and puts its classes among that state's globals, so another state
// needs a call of its own.
void BindResourceManager(script::State& state) {
    BindAssets(state.Global());
    using RM = ResourceManager;
    // Both manifest entries pass only the success callback. InitABManifestData therefore raises
    // its error into the calling script when the manifest or a code bundle cannot be read, and the
    // callback does not run. The lambdas also pick between native overloads: LoadAsset appears
    // twice, with two arguments for the immediate load and with three for the background one. The
    // atlas entries ignore the manager they are called on and go to the shared AtlasRegistry, so
    // an atlas added through them is the one that other users of that registry find.
    state.Global()
        .Class<RM, View>("ResourceManager")
        .Doc(
            "The bundle manager, `LuaHelper.GetResManager()`: loads bundles and their assets, at once or in the "
            "background, and counts their uses.")
        .Method("InitABManifestData", [](RM& rm, std::function<void()> callback) { rm.InitABManifestData(callback); })
        .Doc("Loads the manifest and fills the Lua code cache from luadata.ab and luacode.ab, then calls the function.")
        .Method("InitABManifestWithoutLuaCode",
                [](RM& rm, std::function<void()> callback) { rm.InitABManifestWithoutLuaCode(callback); })
        .Doc("Loads the manifest when it is not loaded yet, then calls the function.")
        .Method("getLuaCode", [](const RM& rm, std::string key) { return rm.getLuaCode(key); })
        .Doc("The text of a code-cache key (\"assets/lua/logic/network.lua.bytes\"), or nil.")
        .Method("getLuaCodeAndReleaseBytes", [](RM& rm, std::string key) { return rm.getLuaCodeAndReleaseBytes(key); })
        .Doc("The text of a code-cache key, taking the entry out of the cache; nil when absent.")
        .Method("LoadPrefab", [](RM& rm, std::string ab, std::string asset) { return rm.LoadPrefab(ab, asset); })
        .Doc("A template of a bundle already loaded, or nil (with a warning) when the bundle is not.")
        .Method("LoadAsset", [](RM& rm, std::string ab, std::string asset) { return rm.LoadAsset(ab, asset); })
        .Doc(
            "A template of a bundle, loading the bundle and its dependencies at once; with a function, loads in the "
            "background and calls function(template).")
        .Method("LoadAsset",
                [](RM& rm, std::string ab, std::string asset, script::LuaFunction func) {
                    // The script function is copied into the closure because the load may finish
                    // after this call has returned. The two names need no such copy here, as they
                    // are only passed on to the manager.
                    rm.LoadAsset(ab, asset, [func](std::shared_ptr<engine::TemplateAsset> made) {
                        // The function receives the template alone, with no message, so a script
                        // that needs a reason for a failed load has to use one of the calls that
                        // report one. An empty function is skipped rather than called.
                        if (func) func(script::Value(std::move(made)));
                    });
                })
        .Method("LoadAudioAsset",
                [](RM& rm, std::string ab, std::string asset) { return rm.LoadAudioAsset(ab, asset); })
        .Doc("A sound asset of a bundle, loading the bundle at once; nil when either is missing.")
        .Method("LoadBundleAsset", [](RM& rm, std::string ab) { return rm.LoadBundleAsset(ab); })
        .Doc("Loads a bundle by a name in any letter case, at once, with its dependencies.")
        .Method("LoadAssetBundle", [](RM& rm, std::string ab) { return rm.LoadAssetBundle(ab); })
        .Doc("Loads a bundle (\".ab\" appended when missing), at once, with its dependencies; nil when it cannot.")
        .Method("AsyncLoadAudioAsset",
                [](RM& rm, std::string ab, std::string asset,
                   std::function<void(std::shared_ptr<engine::EncodedAsset>, std::string)> callback) {
                    // The message arrives as a view and is turned into a string before it reaches
                    // the script, while the clip is moved through without another shared owner.
                    // The inner test lets a script leave the function empty and still have the
                    // bundle loaded.
                    rm.AsyncLoadAudioAsset(ab, asset, [callback](auto clip, std::string_view message) {
                        if (callback) callback(std::move(clip), std::string(message));
                    });
                })
        .Doc(
            "Loads a bundle in the background and calls function(clip, message): the clip and \"\", or nil and the "
            "reason.")
        .Method("AsyncLoadAssetBundle",
                [](RM& rm, std::string ab, std::optional<ScriptBundleCallback> callback) {
                    // Two cases end in the same empty native callback: the argument left out,
                    // caught here by the optional, and an empty function inside it, caught by
                    // FromScript. Either way the bundle is still requested, for example to have it
                    // loaded before it is needed.
                    rm.AsyncLoadAssetBundle(ab, callback ? FromScript(*callback) : BundleCallback{});
                })
        .Doc(
            "Loads a bundle and its dependencies in the background and calls function(bundle, message): the bundle and "
            "\"\", or nil and \"error\".")
        .Method("HasAssetBundle", [](const RM& rm, std::string ab) { return rm.HasAssetBundle(ab); })
        .Doc("Whether a bundle is loaded.")
        .Method("GetAbName", [](const RM&, std::string ab) { return ResourceManager::GetAbName(ab); })
        .Doc("The bundle key of a name: \".ab\" appended when missing.")
        .Method("CleanAssetBundle", [](RM& rm, std::string ab) { rm.CleanAssetBundle(ab); })
        .Doc("Unloads a bundle, with the assets made from it, and drops its atlas.")
        .Method("ThreadSyncLoadAssetBundle", [](RM&, std::string, std::optional<script::LuaFunction>) {})
        .Doc("Does nothing and never calls back; kept for older scripts.")
        .Method("DestoryBundleByStartName", [](RM& rm, std::string start) { rm.DestoryBundleByStartName(start); })
        .Doc("Unloads every loaded bundle whose key starts with the text.")
        .Method("UnloadAB", [](RM& rm, std::string key) { rm.UnloadAB(key); })
        .Doc("Unloads the bundle of an exact key.")
        .Method("CleanTmpCacheData", [](RM& rm) { rm.CleanTmpCacheData(); })
        .Doc("Unloads the bundles that the hot-update reset set aside.")
        .Method("AddUIAtlas", [](RM&, std::string path,
                                 BundlePtr bundle) { return AtlasRegistry::Instance().AddUIAtlas(path, bundle); })
        .Doc(
            "Registers the interface atlas of a loaded bundle under a path; returns it, or nil when the bundle has "
            "none.")
        .Method("GetAtlas", [](RM&, std::string path) { return AtlasRegistry::Instance().GetAtlas(path); })
        .Doc("The interface atlas registered under a path, or nil.")
        .Method("RemoveAtlas", [](RM&, std::string path) { AtlasRegistry::Instance().RemoveAtlas(path); })
        .Doc("Drops the atlas registered under a path.")
        .Field("lstAtlas", &RM::lstAtlas)
        .Doc("A list that only the scripts keep.");
}

// Needs a running engine, because the component types are a service of the current one. The
// manager is registered here by type, and nothing in this function loads a bundle or touches a
// script state.
void RegisterResourceManager() {
    ManagerStartup::Instance().Set<ResourceManager>();
    RegisterAssetComponentTypes(engine::Engine::Current().Service<engine::ComponentTypes>());
    ScriptBindings::Instance().Add("ResourceManager", BindResourceManager);
}

}  // namespace kv
