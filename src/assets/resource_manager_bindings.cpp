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

BundleCallback FromScript(ScriptBundleCallback callback) {
    if (!callback) return {};
    return
        [callback](BundlePtr bundle, std::string_view message) { callback(std::move(bundle), std::string(message)); };
}

void BindAssets(script::Module module) {
    module.Class<Bundle>("AssetBundle")
        .Property("name", [](const Bundle& bundle) { return bundle.name(); })
        .Method("Contains", [](const Bundle& bundle, std::string name) { return bundle.Contains(name); })
        .Method("GetAllAssetNames", &Bundle::GetAllAssetNames)
        .ToString([](const Bundle& bundle) { return "AssetBundle " + bundle.name(); });
    // Scripts build what they loaded: template:Instantiate() or template:Instantiate(parentTransform).
    module.Class<engine::TemplateAsset>("Template")
        .Property("name", [](const engine::TemplateAsset& asset) { return asset.name(); })
        .Method("Instantiate",
                [](const engine::TemplateAsset& asset) -> engine::SceneObject& { return asset.Instantiate(); })
        .Method("Instantiate",
                [](const engine::TemplateAsset& asset, engine::Transform* parent) -> engine::SceneObject& {
                    return asset.Instantiate(parent);
                })
        .ToString([](const engine::TemplateAsset& asset) { return "Template " + asset.name(); });
    module.Class<engine::EncodedAsset>("AudioClip")
        .Property("name", [](const engine::EncodedAsset& asset) { return asset.name(); })
        .ToString([](const engine::EncodedAsset& asset) { return "AudioClip " + asset.name(); });
    // Sprites and materials are the interface toolkit's and the renderer's records, seen as their own classes.
    auto record = [](const engine::AssetPtr& asset) {
        return asset ? script::Value(script::NativeObject(asset, typeid(*asset))) : script::Value();
    };
    module.Class<InterfaceAtlas, engine::Component>("InterfaceAtlas")
        .Property("uiMaterial", [record](const InterfaceAtlas& atlas) { return record(atlas.uiMaterial); })
        .Method("GetSprite",
                [record](const InterfaceAtlas& atlas, std::string name) { return record(atlas.GetSprite(name)); });
}

}  // namespace

void BindResourceManager(script::State& state) {
    BindAssets(state.Global());
    using RM = ResourceManager;
    state.Global()
        .Class<RM, View>("ResourceManager")
        .Method("InitABManifestData", [](RM& rm, std::function<void()> callback) { rm.InitABManifestData(callback); })
        .Method("InitABManifestWithoutLuaCode",
                [](RM& rm, std::function<void()> callback) { rm.InitABManifestWithoutLuaCode(callback); })
        .Method("getLuaCode", [](const RM& rm, std::string key) { return rm.getLuaCode(key); })
        .Method("getLuaCodeAndReleaseBytes", [](RM& rm, std::string key) { return rm.getLuaCodeAndReleaseBytes(key); })
        .Method("LoadPrefab", [](RM& rm, std::string ab, std::string asset) { return rm.LoadPrefab(ab, asset); })
        .Method("LoadAsset", [](RM& rm, std::string ab, std::string asset) { return rm.LoadAsset(ab, asset); })
        .Method("LoadAsset",
                [](RM& rm, std::string ab, std::string asset, script::LuaFunction func) {
                    rm.LoadAsset(ab, asset, [func](std::shared_ptr<engine::TemplateAsset> made) {
                        if (func) func(script::Value(std::move(made)));
                    });
                })
        .Method("LoadAudioAsset",
                [](RM& rm, std::string ab, std::string asset) { return rm.LoadAudioAsset(ab, asset); })
        .Method("LoadBundleAsset", [](RM& rm, std::string ab) { return rm.LoadBundleAsset(ab); })
        .Method("LoadAssetBundle", [](RM& rm, std::string ab) { return rm.LoadAssetBundle(ab); })
        .Method("AsyncLoadAudioAsset",
                [](RM& rm, std::string ab, std::string asset,
                   std::function<void(std::shared_ptr<engine::EncodedAsset>, std::string)> callback) {
                    rm.AsyncLoadAudioAsset(ab, asset, [callback](auto clip, std::string_view message) {
                        if (callback) callback(std::move(clip), std::string(message));
                    });
                })
        .Method("AsyncLoadAssetBundle",
                [](RM& rm, std::string ab, std::optional<ScriptBundleCallback> callback) {
                    rm.AsyncLoadAssetBundle(ab, callback ? FromScript(*callback) : BundleCallback{});
                })
        .Method("HasAssetBundle", [](const RM& rm, std::string ab) { return rm.HasAssetBundle(ab); })
        .Method("GetAbName", [](const RM&, std::string ab) { return ResourceManager::GetAbName(ab); })
        .Method("CleanAssetBundle", [](RM& rm, std::string ab) { rm.CleanAssetBundle(ab); })
        .Method("ThreadSyncLoadAssetBundle", [](RM&, std::string, std::optional<script::LuaFunction>) {})
        .Method("DestoryBundleByStartName", [](RM& rm, std::string start) { rm.DestoryBundleByStartName(start); })
        .Method("UnloadAB", [](RM& rm, std::string key) { rm.UnloadAB(key); })
        .Method("CleanTmpCacheData", [](RM& rm) { rm.CleanTmpCacheData(); })
        .Method("AddUIAtlas", [](RM&, std::string path,
                                 BundlePtr bundle) { return AtlasRegistry::Instance().AddUIAtlas(path, bundle); })
        .Method("GetAtlas", [](RM&, std::string path) { return AtlasRegistry::Instance().GetAtlas(path); })
        .Method("RemoveAtlas", [](RM&, std::string path) { AtlasRegistry::Instance().RemoveAtlas(path); })
        .Field("lstAtlas", &RM::lstAtlas);
}

void RegisterResourceManager() {
    ManagerStartup::Instance().Set<ResourceManager>();
    RegisterAssetComponentTypes(engine::Engine::Current().Service<engine::ComponentTypes>());
    ScriptBindings::Instance().Add("ResourceManager", BindResourceManager);
}

}  // namespace kv
