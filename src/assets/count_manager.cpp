/*
 * Keeps a reference count per bundle key and a list of the keys whose count fell to zero, each
 * with the game time at which that happened. BundleMark components take a count in Init and give
 * it back in OnDestroy, and ClearRemovingAsset later hands the listed keys to the resource manager
 * for unloading. A key counted again before that leaves the list and stays loaded.
 */
#include "assets/count_manager.h"
#include "assets/scene_components.h"

#include "assets/resource_manager.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace kv {
namespace {
double GameTime() { return engine::Engine::Current().time().time(); }
}  // namespace

CountManager& CountManager::Instance() { return engine::Engine::Current().Service<CountManager>(); }

bool CountManager::IsRemoving(std::string_view key) const {
    return std::any_of(removingDict.begin(), removingDict.end(), [&](auto& entry) { return entry.first == key; });
}

void CountManager::AddOne(const std::string& key) {
    if (key.empty()) return;
    ++assetCounts[key];
    std::erase_if(removingDict, [&](auto& entry) { return entry.first == key; });
}

void CountManager::RemoveOne(const std::string& key) {
    if (key.empty()) return;
    auto found = assetCounts.find(key);
    if (found == assetCounts.end()) {
        log::Error("No thie key :" + key);
        return;
    }
    if (--found->second == 0 && !IsRemoving(key)) removingDict.emplace_back(key, GameTime());
}

void CountManager::InitBundleMark(engine::SceneObject& go, const std::string& abPath) {
    auto* mark = go.GetComponent<BundleMark>();
    if (!mark) mark = &go.AddComponent<BundleMark>();
    mark->Init(abPath);
}

void CountManager::ClearRemovingAsset() {
    if (removingDict.empty()) return;
    // The loop walks a copy because it erases from removingDict, which would invalidate the
    // iterators of a loop over the list itself.
    auto listed = removingDict;
    double now = GameTime();
    for (auto& [key, stamp] : listed) {
        // The comparison is strict: with a release time of 0, a key listed at 12.0 is already
        // released by a call at 12.0.
        if (stamp + NO_REF_RELEASE_TIME > now) continue;
        std::erase_if(removingDict, [&](auto& entry) { return entry.first == key; });
        assetCounts.erase(key);
        if (auto* manager = ResourceManager::Current()) manager->UnloadAB(key);
    }
}

void BundleMark::Init(const std::string& mark) {
    if (!mark.empty()) strBundleMark = mark;
    if (strBundleMark.empty()) return;
    CountManager::Instance().AddOne(strBundleMark);
    ++m_counted;
}

void BundleMark::OnDestroy() {
    for (; m_counted > 0; --m_counted) CountManager::Instance().RemoveOne(strBundleMark);
}

void RegisterAssetComponentTypes(engine::ComponentTypes& types) {
    RegisterSceneComponentTypes(types);
    // The lookup lets this run again on the same table without registering the type twice.
    if (!types.Find(BundleMark::kName)) types.Register<BundleMark>(std::string(BundleMark::kName));
}

}  // namespace kv
