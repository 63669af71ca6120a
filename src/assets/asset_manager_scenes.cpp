// The parts of AssetManager that work across frames: the paced spawn queue and scene loading under the lock.
#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "assets/count_manager.h"
#include "assets/render_layers.h"
#include "assets/resource_manager.h"
#include "assets/scene_load.h"
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/physics/rigidbody.h"
#include "framework/core/util_script.h"
#include "script/value.h"

namespace kv {
namespace {

// Lower-cases the whole path, so "City01" gives "scene/city01.ab". Taking and dropping a scene's
// reference must both use this spelling, or the two would not meet.
std::string SceneBundle(const std::string& scenename) { return text::ToLowerAscii("scene/" + scenename + ".ab"); }

}  // namespace

void AssetManager::OnUpdate() {
    if (_loadingSceneCallback && !_loadingScene.empty())
        _loadingSceneCallback(static_cast<double>(_loadingScene.back()->progress()));
    SpawnStep();
}

// The counter moves only while something is queued. With WaitForFrameCount at 3, passes one to
// three raise it from 0 to 3 and the fourth spawns and resets it; at 0 every pass spawns.
void AssetManager::SpawnStep() {
    if (lstPrefabLoad.empty()) return;
    if (curFrameCount < WaitForFrameCount) {
        ++curFrameCount;
        return;
    }
    curFrameCount = 0;
    // The request leaves the queue before its callback runs, so a callback that queues another
    // model finds the queue in order.
    PrefabInfo info = std::move(lstPrefabLoad.front());
    lstPrefabLoad.pop_front();
    if (info.type == assetType::model) SpawnModel(info);
}

void AssetManager::SpawnModel(PrefabInfo& info) {
    auto* model = AssetPool::Instance().Spawn(info.m_assetName);
    if (!model) {
        log::Error("加载资源失败 m_assetName=" + info.m_assetName);
        return;
    }
    // An instance from the pool may carry changes from earlier use, so these properties are set on
    // every spawn.
    model->SetName(info.m_assetName);
    model->transform().SetLocalScale(engine::Vector3(1));
    model->transform().SetLocalPosition(engine::Vector3(0));
    if (auto* body = model->GetComponent<engine::Rigidbody>()) body->useGravity = true;
    RenderLayers::SetLayerRecursively(*model, RenderLayers::Entity);
    if (info.m_callback) info.m_callback(script::Value(model));
    info.m_callback.Release();
}

void AssetManager::SetLoadingSceneCallback(script::LuaFunction luafunc) {
    if (_loadingSceneCallback) _loadingSceneCallback.Release();
    _loadingSceneCallback = std::move(luafunc);
}

void AssetManager::AsyncLoadScene(const std::string& scenename, script::LuaFunction callback) {
    StartRoutine(asyncLoadScene(scenename, std::move(callback), ""));
}

void AssetManager::LoadScene(const std::string& name, script::LuaFunction func) {
    std::string bundle = SceneBundle(name);
    CountManager::Instance().AddOne(bundle);
    // The answer may come after this call has returned, hence the captures by value. The lock
    // starts in the routine, not here, which is why two scene loads can overlap.
    RequestBundle(bundle, [this, name, bundle, func](engine::BundlePtr, std::string_view) {
        // A bundle that failed to load may leave the scene to be found in another loaded bundle.
        StartRoutine(asyncLoadScene(name, func, bundle));
    });
}

// The parameters are values because the coroutine outlives its caller's arguments. Past the
// increment, each exit must reach EndSceneLoad exactly once, directly or through FailSceneLoad, or
// the lock would stay.
engine::Routine AssetManager::asyncLoadScene(std::string scenename, script::LuaFunction callback,
                                             std::string reference) {
    bLock = true;
    ++m_sceneLoadsUnderWay;
    std::shared_ptr<SceneLoad> load;
    try {
        load = SceneLoad::Start(*this, scenename);
    } catch (const Error& e) {  // a scene asset that does not read
        FailSceneLoad(scenename, e.what(), reference);
        co_return;
    }
    if (!load) {
        FailSceneLoad(scenename, "no loaded bundle holds it", reference);
        co_return;
    }
    _loadingScene.push_back(load);
    co_await *load;
    // Removed by value, since another load may have been appended during the wait; the local
    // pointer keeps this one alive for the error check.
    std::erase(_loadingScene, load);
    if (!load->error().empty()) {
        FailSceneLoad(scenename, load->error(), reference);
        co_return;
    }
    // A count of 1 means no other load is under way; otherwise the progress function stays for the
    // remaining one.
    if (m_sceneLoadsUnderWay == 1) SetLoadingSceneCallback({});
    // The lock must end whatever the scripts' callback does.
    try {
        if (callback) callback();
    } catch (const std::exception& e) {
        log::Error("the callback of scene {} failed: {}", scenename, e.what());
    }
    // The previous scene's reference goes before the name is overwritten: going from a to b drops
    // "scene/a.ab", then remembers "scene/b.ab".
    CountManager::Instance().RemoveOne(lastSceneAsset);
    lastSceneAsset = SceneBundle(scenename);
    Util::ClearMemory();
    for (auto& step : m_sceneCleanUps) {
        try {
            step();
        } catch (const std::exception& e) {
            log::Error("a clean-up after scene {} failed: {}", scenename, e.what());
        }
    }
    CountManager::Instance().ClearRemovingAsset();
    EndSceneLoad();
}

// Leaves lastSceneAsset alone, because the earlier scene was not replaced.
void AssetManager::FailSceneLoad(const std::string& scenename, const std::string& why, const std::string& reference) {
    log::Error("scene {} cannot be loaded: {}", scenename, why);
    if (m_sceneLoadsUnderWay == 1) SetLoadingSceneCallback({});
    CountManager::Instance().RemoveOne(reference);
    EndSceneLoad();
}

void AssetManager::EndSceneLoad() {
    if (--m_sceneLoadsUnderWay > 0) return;
    bLock = false;
    ReplayHeld();
}

void AssetManager::ReplayHeld() {
    if (bLock || lstCachedLoader.empty()) return;
    // The list is emptied first because a replayed scene load can lock again, and Load would then
    // append the later requests to it during the loop.
    auto held = std::move(lstCachedLoader);
    lstCachedLoader.clear();
    for (auto& request : held) Load(request.type, request.subType, request.assetName, std::move(request.callLuaFunc));
}

}  // namespace kv
