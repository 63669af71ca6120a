/*
 * Hands out scene objects for reuse and takes them back, grouped by object name. InitPool makes
 * the first object of a name the template and fills the sub-pool with clones. Spawn pops an idle
 * object or clones the template, and Despawn finds the sub-pool by name or destroys an object that
 * has none. OnUpdate carries out the delayed returns and then releases sub-pools unused for too
 * long.
 */
#include "assets/asset_pool.h"

#include "assets/count_manager.h"
#include "base/log.h"
#include "engine/core/clone.h"
#include "engine/core/engine.h"
#include "framework/core/util_log.h"

#include <algorithm>

namespace kv {
namespace {

using engine::Ref;
using engine::SceneObject;

/// An object that exists and is not on its way out at the end of this frame.
SceneObject* Alive(const Ref<SceneObject>& ref) {
    auto* object = ref.get();
    return object && !object->IsDestroying() ? object : nullptr;
}

}  // namespace

void DestroyDetached(SceneObject& object) {
    object.transform().SetParent(nullptr, true);
    object.Destroy();
}

double PoolClock() { return engine::Engine::Current().time().realtimeSinceStartup(); }

goPool::goPool(std::string key, engine::Transform& root, SceneObject& first, bool hideTemplate)
    : poolName(std::move(key)), hideTemplate(hideTemplate) {
    poolRoot = SceneObject::Create(poolName, &root).transform();
    originGameObejct = first;
    if (hideTemplate) first.SetActive(false);
    first.transform().SetParent(poolRoot.get(), true);
    lastUseTime = PoolClock();
}

bool goPool::HasOriginObject() const { return Alive(originGameObejct) != nullptr; }

void goPool::ResetUseTime() { lastUseTime = PoolClock(); }

void goPool::DropDeadIdle() {
    std::erase_if(objectStack, [](auto& ref) { return !Alive(ref); });
}

size_t goPool::Num() const {
    return std::count_if(objectStack.begin(), objectStack.end(), [](auto& ref) { return Alive(ref) != nullptr; });
}

bool goPool::Holds(const SceneObject& go) const {
    if (originGameObejct.get() == &go) return true;
    return std::any_of(objectStack.begin(), objectStack.end(), [&](auto& ref) { return ref.get() == &go; });
}

SceneObject* goPool::MakeFromTemplate() {
    auto* origin = Alive(originGameObejct);
    if (!origin) {
        Util::LogError("spawn error : no this spawn origin game object :" + poolName);
        return nullptr;
    }
    auto& clone = engine::Instantiate(*origin);
    // Despawn looks up the sub-pool by object name, so a clone under another name would miss it on
    // return.
    clone.SetName(poolName);
    CountManager::Instance().InitBundleMark(clone, "");
    return &clone;
}

SceneObject* goPool::Spawn() {
    lastUseTime = PoolClock();
    // Leaves only living objects, so the empty test holds and back().get() below is not null.
    DropDeadIdle();
    SceneObject* object = nullptr;
    if (objectStack.empty()) {
        object = MakeFromTemplate();
        if (!object) return nullptr;
    } else {
        object = objectStack.back().get();
        objectStack.pop_back();
        // Taken off the pool root, since OnRemove would otherwise destroy it with the root while
        // it is in use.
        object->transform().SetParent(nullptr, true);
    }
    if (hideTemplate) object->SetActive(true);
    return object;
}

void goPool::AddGameObjectToPool(SceneObject& go) {
    // An object given back twice would otherwise be handed to two users.
    if (Holds(go) || go.IsDestroying()) return;
    DropDeadIdle();
    // The limit counts idle objects, not those handed out, and dead entries were dropped above so
    // they take up no room. With maxNum 3 and three idle, a fourth is destroyed; with maxNum 0 or
    // below nothing is turned away.
    if (maxNum > 0 && objectStack.size() >= static_cast<size_t>(maxNum)) {
        DestroyDetached(go);
        return;
    }
    objectStack.push_back(go);
    if (hideTemplate) go.SetActive(false);
    go.transform().SetParent(poolRoot.get(), true);
    lastUseTime = PoolClock();
}

void goPool::SetMaxNum(int limit) {
    maxNum = limit;
    DropDeadIdle();
    // A negative limit is raised to 0 first, because its cast to size_t would be huge and nothing
    // would be trimmed. With five idle and a limit of 2, the loop destroys three.
    while (objectStack.size() > static_cast<size_t>(std::max(limit, 0))) {
        DestroyDetached(*objectStack.back());
        objectStack.pop_back();
    }
}

void goPool::OnRemove() {
    if (auto* root = poolRoot.get()) DestroyDetached(root->sceneObject());
    objectStack.clear();
}

AssetPool& AssetPool::Instance() { return engine::Engine::Current().Service<AssetPool>(); }

AssetPool::AssetPool() { AssetRoot(); }

engine::Transform& AssetPool::AssetRoot() {
    if (auto* root = Alive(goAssetRoot)) return root->transform();
    auto& root = SceneObject::Create("AssetPool");
    root.DontDestroyOnLoad();
    goAssetRoot = root;
    return root.transform();
}

goPool* AssetPool::Find(std::string_view key) {
    auto found = assetPools.find(key);
    return found == assetPools.end() ? nullptr : found->second.get();
}

void AssetPool::InitPool(SceneObject& go, int initialCount, int maxCount, bool hideTemplate, bool removeWhenOverTime) {
    auto* pool = Find(go.name());
    // For a known name the object becomes one more idle entry and hideTemplate is ignored. For a
    // new name it becomes the template, which Num does not count.
    if (pool) {
        pool->AddGameObjectToPool(go);
    } else {
        auto made = std::make_unique<goPool>(go.name(), AssetRoot(), go, hideTemplate);
        pool = made.get();
        assetPools.emplace(go.name(), std::move(made));
    }
    pool->RemoveWhenOverTime = removeWhenOverTime;
    pool->SetMaxNum(maxCount);
    const size_t target = static_cast<size_t>(std::max(std::min(initialCount, maxCount), 0));
    // The inner min keeps the unsigned subtraction from wrapping when more than target are idle.
    // With initialCount 5, maxCount 3 and one idle, target is 3 and two clones are made.
    for (size_t missing = target - std::min(target, pool->Num()); missing > 0; --missing) {
        auto* object = pool->MakeFromTemplate();
        if (!object) continue;
        if (pool->hideTemplate) object->SetActive(true);
        pool->AddGameObjectToPool(*object);
    }
}

SceneObject* AssetPool::Spawn(std::string_view key) {
    auto* pool = Find(key);
    if (!pool) {
        Util::LogError("no this pool :" + std::string(key) + "  info jqx !");
        return nullptr;
    }
    return pool->Spawn();
}

void AssetPool::Despawn(SceneObject* go) {
    if (!go || go->IsDestroying()) return;
    if (auto* pool = Find(go->name()))
        pool->Despawn(*go);
    else
        DestroyDetached(*go);
}

void AssetPool::DelayDespawn(SceneObject* go, float time) {
    lstDespawns.push_back({PoolClock() + time, Ref<SceneObject>(go)});
}

bool AssetPool::HasPool(std::string_view poolName) const { return assetPools.find(poolName) != assetPools.end(); }

bool AssetPool::CanSpawn(std::string_view poolName) {
    auto* pool = Find(poolName);
    // Stricter than Spawn, which can still clone the template when nothing is idle.
    if (!pool || pool->Num() == 0 || !pool->HasOriginObject()) return false;
    pool->ResetUseTime();
    return true;
}

void AssetPool::SetRelativeAB(std::string_view poolName, std::string abPath) {
    if (auto* pool = Find(poolName)) pool->RelateABPath = std::move(abPath);
}

void AssetPool::SetGameObject(const std::string& key, engine::SceneObject& newGo) {
    if (Contain(key)) {
        Util::Log("AssetPool Already Contain Key:" + key);
        return;
    }
    newGo.SetActive(false);
    newGo.transform().SetParent(&AssetRoot(), false);
    gameobjectPool.emplace(key, engine::Ref<engine::SceneObject>(newGo));
}

void AssetPool::OnUpdate() {
    if (engine::Engine::Current().time().frameCount() % 30 != 0) return;
    double now = PoolClock();
    // Returns come first: one that its sub-pool keeps refreshes lastUseTime, which spares that
    // sub-pool from release in the same pass.
    DespawnDue(now);
    ReleaseIdlePools(now);
}

void AssetPool::DespawnDue(double now) {
    // Due entries leave the list before the first is despawned, so a DelayDespawn call made during
    // a return cannot disturb the walk over lstDespawns.
    std::vector<DespawningObject> due;
    std::erase_if(lstDespawns, [&](const DespawningObject& entry) {
        if (entry.Despantime >= now) return false;
        due.push_back(entry);
        return true;
    });
    for (auto& entry : due) {
        if (auto* object = Alive(entry.Obj))
            Despawn(object);
        else
            log::Info("这个地方应该是GAMEOBJECT被异常流程删了，例如场景加载？ info :jqx ~");
    }
}

void AssetPool::ReleaseIdlePools(double now) {
    // Keys are collected first because erasing inside the range loop would invalidate its
    // iterator.
    std::vector<std::string> idle;
    for (auto& [key, pool] : assetPools)
        if (pool->RemoveWhenOverTime && now - pool->lastUseTime >= needReleasePoolTime) idle.push_back(key);
    for (auto& key : idle) {
        auto found = assetPools.find(key);
        // Erasing the map entry does not call OnRemove by itself, so the pool's scene objects are
        // destroyed here first.
        found->second->OnRemove();
        assetPools.erase(found);
    }
}

}  // namespace kv
