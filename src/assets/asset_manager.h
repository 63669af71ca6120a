#pragma once

#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "framework/core/manager_name.h"
#include "framework/core/view.h"
#include "script/lua_handles.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class SceneLoad;

/// Asset kinds of the typed loader, as the scripts pass them.
enum class assetType {
    ui = 10,
    ui_item = 11,
    ui_model = 12,
    scene = 20,
    model = 30,
    audio = 52,
    battle_effect = 60,
    static_effect = 61,
    gameobject = 70,
};

/// One request of the paced spawn queue.
struct PrefabInfo {
    std::string m_assetName;  // also the key of the pool to spawn from
    std::string m_key;        // bundle name and asset name; nothing reads it
    script::LuaFunction m_callback;
    assetType type = assetType::model;
};

/// Places of the interface root that the loaders put objects under.
enum class InterfacePlace { Root, LowRoot, HudText, HudTalk };

/// The typed loader that the scripts call to bring panels, items, models, scenes, sounds, effects and plain objects
/// out of bundles: kind and names make a bundle name, the bundle manager fetches the bundle, and the new object is
/// prepared as its kind requires. It also paces the spawning of models over frames and loads scenes under a lock
/// that holds the typed loads arriving meanwhile. Main thread only.
class AssetManager : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Asset;
    /// Seconds after which a battle effect goes back to its pool.
    static constexpr float kBattleEffectSeconds = 5;

    /// Answers a native load: the object and the empty text.
    using ObjectCallback = std::function<void(engine::SceneObject* object, std::string_view message)>;
    using SoundCallback = std::function<void(std::shared_ptr<engine::EncodedAsset> clip, std::string_view message)>;

    /// The manager registered in the running engine, or null.
    static AssetManager* Current();

    /// The bundle name of a kind, lower-cased.
    static std::string getBundleName(int type, std::string_view subType, std::string_view assetname);

    // What the scripts call.
    void Load(int type, const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void Load_v2(int type, const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void LoadQuickModel(int type, const std::string& subType, const std::string& assetName, script::LuaFunction func);
    bool IsLoadedBundle(int type, const std::string& subType, const std::string& assetname) const;
    void LoadAssetbundle(const std::string& abname, script::LuaFunction func);
    void RefreshShader() {}
    void LoadModel2(const std::string& name, const std::string& subType);

    // Native loaders.
    /// A bundle or template that cannot be had answers with no object and the reason.
    void LoadPrefab(const std::string& bundlePath, const std::string& prefabName, ObjectCallback callback);
    void LoadEffect(const std::string& bundleRelativePath, const std::string& assetName, ObjectCallback callback);
    void LoadSound(const std::string& subtype, const std::string& asset, SoundCallback callback);
    void LoadUIHUDItem(const std::string& subType, const std::string& assetName, ObjectCallback callback,
                       bool isTalkUI);
    void CreatePanel(const std::string& assetName, script::LuaFunction func);
    void WarmUpAllShader() {}

    // The spawn queue and scene loading.
    void SetLoadingSceneCallback(script::LuaFunction luafunc);
    void AsyncLoadScene(const std::string& scenename, script::LuaFunction callback);
    void LoadScene(const std::string& name, script::LuaFunction func);
    void addLoadPrefabLst(PrefabInfo info) { lstPrefabLoad.push_back(std::move(info)); }
    /// A spawn outside the queue and the pools: after `WaitForFrameCount` frames, an instance of the bundle's
    /// asset, prepared as the queue prepares a model, handed to func. Nothing in the client starts it.
    engine::Routine onLoadBundleOver(engine::BundlePtr assetbundle, std::string assetName, script::LuaFunction func);
    bool IsLocked() const { return bLock; }
    size_t pendingSpawns() const { return lstPrefabLoad.size(); }
    const std::string& LastSceneAsset() const { return lastSceneAsset; }

    int curFrameCount = 0;
    int WaitForFrameCount = 3;  // passes between two spawns; the automatic quality control sets it

    // What later layers hand the loaders.
    /// The interface root's objects; without it the loaders look them up under "UI_Root".
    void SetInterfacePlaces(std::function<engine::Transform*(InterfacePlace)> finder) {
        m_findPlace = std::move(finder);
    }
    /// Adds the per-panel script behaviour, which calls the creation function of the panel's script table.
    void SetPanelBehaviourMaker(std::function<void(engine::SceneObject&)> maker) { m_addBehaviour = std::move(maker); }
    /// Work done after each scene load once memory is cleaned, before unreferenced bundles go (the skill-record
    /// cache is emptied there), in the order added.
    void AddSceneCleanUp(std::function<void()> step) { m_sceneCleanUps.push_back(std::move(step)); }

    engine::Transform* FindPlace(InterfacePlace place) const;
    /// Builds the interface root (InterfaceRoot) once and puts the loaders' objects under its layers and holders.
    void CreateUIRoot();

    void OnUpdate() override;

private:
    struct AssetData {
        int type;
        std::string subType;
        std::string assetName;
        script::LuaFunction callLuaFunc;
    };

    /// The files a bundle is read from, for a report of one that did not load.
    std::string WhereBundleIsLookedFor(std::string_view name);
    /// Asks the bundle manager for a bundle; answers only while this manager lives.
    void RequestBundle(const std::string& name, std::function<void(engine::BundlePtr, std::string_view)> answer);
    void LoadPanel(const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void LoadUIItem(const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void LoadUIModel(const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void LoadModel(const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void LoadAudio(const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void LoadBattleEffect(const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void LoadStaticEffect(const std::string& subType, const std::string& assetName, script::LuaFunction func);
    void LoadGameObject(const std::string& subType, const std::string& assetName, script::LuaFunction func,
                        bool resetTransform);
    /// Makes the asset named assetName of the bundle the template of its pool, unless the pool can spawn.
    void FillPool(const engine::BundlePtr& bundle, const std::string& assetName, const std::string& bundleMark);

    void SpawnStep();
    void SpawnModel(PrefabInfo& info);
    engine::Routine asyncLoadScene(std::string scenename, script::LuaFunction callback, std::string reference);
    /// Ends a scene load that could not be done: the reference taken for it goes back, the lock ends.
    void FailSceneLoad(const std::string& scenename, const std::string& why, const std::string& reference);
    /// Ends one scene-load routine; the last to end lifts the lock and replays what waited.
    void EndSceneLoad();
    void ReplayHeld();

    std::deque<PrefabInfo> lstPrefabLoad;
    std::vector<AssetData> lstCachedLoader;
    // The scene loads in progress, oldest first. Two replayed loads whose bundles were still to come overlap; the
    // lock and the progress function last until the last of them ends, which reports its progress.
    std::vector<std::shared_ptr<SceneLoad>> _loadingScene;
    int m_sceneLoadsUnderWay = 0;  // scene-load routines from locking to their end
    script::LuaFunction _loadingSceneCallback;
    bool bLock = false;
    std::string lastSceneAsset;

    std::function<engine::Transform*(InterfacePlace)> m_findPlace;
    std::function<void(engine::SceneObject&)> m_addBehaviour;
    std::vector<std::function<void()>> m_sceneCleanUps;
};

}  // namespace kv
