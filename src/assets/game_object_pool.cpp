/*
 * Stores reusable scene objects as children of the pool's own object, so the child list itself is
 * the waiting list and no second record has to be kept in step. Get takes the first waiting child
 * or turns to the maker, Back parks an object again, and OnUpdate trims the surplus one object at
 * a time.
 */
#include "assets/game_object_pool.h"

#include "assets/asset_pool.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace kv {

using engine::SceneObject;

GameObjectPool* GameObjectPool::Create(std::string poolName, CreateNewFunc createNewFunc, int initialCount,
                                       int maxCacheCount, float timeIntervalToDelete, bool keepGoTransParent) {
    auto& object = SceneObject::Create(poolName);
    object.DontDestroyOnLoad();
    auto* pool = &object.AddComponent<GameObjectPool>();
    if (pool->IsDestroying()) {
        object.Destroy();
        return nullptr;
    }
    pool->Init(std::move(poolName), std::move(createNewFunc), initialCount, maxCacheCount, timeIntervalToDelete,
               keepGoTransParent);
    return pool;
}

void GameObjectPool::Init(std::string poolName, CreateNewFunc maker, int initialCount, int maxCache,
                          float intervalToDelete, bool keepParent) {
    sceneObject().SetName(std::move(poolName));
    createNewFunc = std::move(maker);
    maxCacheCount = maxCache;
    timeIntervalToDelete = intervalToDelete;
    keepGoTransParent = keepParent;
    if (!createNewFunc) return;
    for (int i = 0; i < initialCount; ++i) {
        // The maker may answer after the pool is gone, so the callback holds a Ref and destroys
        // the late object when no pool is left to take it.
        createNewFunc([self = engine::Ref<GameObjectPool>(this)](SceneObject* go, std::string_view) {
            if (self)
                self->Back(go);
            else if (go)
                DestroyDetached(*go);
        });
    }
}

size_t GameObjectPool::Count() const {
    size_t count = 0;
    for (auto* child : transform().children())
        if (!child->sceneObject().IsDestroying()) ++count;
    return count;
}

SceneObject* GameObjectPool::FirstWaiting() const {
    for (auto* child : transform().children())
        if (!child->sceneObject().IsDestroying()) return &child->sceneObject();
    return nullptr;
}

void GameObjectPool::Get(const CreateCallback& createCallback) {
    if (auto* go = FirstWaiting()) {
        go->transform().SetParent(goTransParent.get(), true);
        go->SetActive(true);
        if (createCallback) createCallback(go, "");
        return;
    }
    if (createNewFunc) createNewFunc(createCallback);
}

void GameObjectPool::Back(SceneObject* go) {
    if (!go || go->IsDestroying()) return;
    auto* parent = go->transform().parent();
    if (parent == &transform()) return;
    go->SetActive(false);
    // One parent is remembered for the whole pool: the latest Back decides where Get places the
    // next reused object.
    if (keepGoTransParent) goTransParent = parent;
    go->transform().SetParent(&transform(), true);
}

void GameObjectPool::OnStart() { lastCheckTime = PoolClock(); }

void GameObjectPool::OnUpdate() {
    curTime = PoolClock();
    // A negative limit is raised to 0 first; cast directly to size_t it would become huge and
    // nothing would ever be trimmed.
    if (Count() <= static_cast<size_t>(std::max(maxCacheCount, 0))) return;
    if (curTime - lastCheckTime <= timeIntervalToDelete) return;
    // The time moves only when an object is trimmed. With a limit of 10 and an interval of 1, 13
    // waiting objects after a long quiet spell lose one at once and the other two more than a
    // second apart.
    lastCheckTime = curTime;
    // Cannot be null here, since the count above was greater than zero and skips the same dying
    // children.
    auto* go = FirstWaiting();
    go->SetActive(false);
    DestroyDetached(*go);
}

}  // namespace kv
