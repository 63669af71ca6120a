#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// One sub-pool of `AssetPool`: a template and a stack of idle objects, all named after the pool's key and kept
/// under the pool's own root object.
class goPool {
public:
    goPool(std::string key, engine::Transform& root, engine::SceneObject& first, bool hideTemplate);

    /// An idle object (the one returned last) or, without one, a new clone of the template; null once the template
    /// is gone and nothing is idle.
    engine::SceneObject* Spawn();
    void Despawn(engine::SceneObject& go) { AddGameObjectToPool(go); }
    /// Takes an object back, unless it is idle here already or is the template, or the pool is full (it is then
    /// destroyed).
    void AddGameObjectToPool(engine::SceneObject& go);
    bool HasOriginObject() const;
    void ResetUseTime();
    /// Destroys the pool root and with it the template and every idle object.
    void OnRemove();
    /// Whether the object is one of this pool's idle objects or its template.
    bool Holds(const engine::SceneObject& go) const;

    /// The idle objects still alive.
    size_t Num() const;
    int MaxNum() const { return maxNum; }
    /// Stores the limit and destroys idle objects, the last returned first, while more than it are idle (also
    /// for 0, which otherwise means no limit).
    void SetMaxNum(int limit);
    bool RemoveWhenOverTime = false;
    std::string RelateABPath;
    double lastUseTime = 0;

private:
    /// A new clone of the template named after the key and counted on its bundle; null without a template.
    engine::SceneObject* MakeFromTemplate();
    void DropDeadIdle();

    engine::Ref<engine::Transform> poolRoot;
    std::vector<engine::Ref<engine::SceneObject>> objectStack;
    engine::Ref<engine::SceneObject> originGameObejct;
    std::string poolName;
    int maxNum = 0;
    bool hideTemplate;

    friend class AssetPool;
};

/// A return scheduled by `AssetPool::DelayDespawn`.
struct DespawningObject {
    double Despantime = 0;  // real time since start at which the object is due
    engine::Ref<engine::SceneObject> Obj;
};

/// The process-wide object pool: one sub-pool per asset name, timed returns, and the release of sub-pools left
/// unused for `needReleasePoolTime` seconds. Objects find their sub-pool by their name alone, which is why every
/// pooled object is named exactly after its asset. Main thread only.
class AssetPool {
public:
    /// The running engine's pool, made on first use with its root object "AssetPool".
    static AssetPool& Instance();

    AssetPool();
    AssetPool(const AssetPool&) = delete;

    void InitPool(engine::SceneObject& go, int initialCount, int maxCount, bool hideTemplate, bool removeWhenOverTime);
    engine::SceneObject* Spawn(std::string_view key);
    void Despawn(engine::SceneObject* go);
    void DelayDespawn(engine::SceneObject* go, float time);
    bool HasPool(std::string_view poolName) const;
    /// Whether the sub-pool can hand out an idle object; a yes counts as a use of it.
    bool CanSpawn(std::string_view poolName);
    /// The game manager's per-frame call: every 30th frame, the timed returns due and the release of idle pools.
    void OnUpdate();
    /// Kept for the scripts; does nothing.
    void CacheGameObjectFromAB(std::string_view, std::string_view) {}
    void SetRelativeAB(std::string_view poolName, std::string abPath);

    /// A store of named objects beside the pools: a new key deactivates the object and keeps it under the root; a
    /// key already stored is refused with a log line.
    void SetGameObject(const std::string& key, engine::SceneObject& newGo);
    bool Contain(std::string_view key) const { return gameobjectPool.contains(key); }
    /// Kept from the older interface; they do nothing.
    void ReleaseAssets() {}
    void GetAsset(std::string_view) {}
    std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> gameobjectPool;

    /// The sub-pool of a key, or null.
    goPool* Find(std::string_view key);
    float needReleasePoolTime = 40;

private:
    engine::Transform& AssetRoot();
    void DespawnDue(double now);
    void ReleaseIdlePools(double now);

    std::map<std::string, std::unique_ptr<goPool>, std::less<>> assetPools;
    std::vector<DespawningObject> lstDespawns;
    engine::Ref<engine::SceneObject> goAssetRoot;
};

/// Real time since start, the clock of pool use and timed returns.
double PoolClock();

/// Destroys an object as a root of its own. The engine would destroy an object twice when it and an ancestor are
/// both destroyed in one frame, so the holders of this layer never leave a victim under its parent.
void DestroyDetached(engine::SceneObject& object);

}  // namespace kv
