/*
 * Finds a scene asset among the loaded bundles and swaps it in over several frames. Start looks
 * the asset up at once and hands it to a routine on the owner; the routine shares the SceneLoad
 * object with the caller, who reads progress, error and completion from it.
 */
#include "assets/scene_load.h"

#include "assets/resource_manager.h"
#include "base/error.h"
#include "base/text.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <vector>

namespace kv {
namespace {

std::shared_ptr<engine::SceneAsset> FindScene(std::string_view sceneName) {
    auto* manager = ResourceManager::Current();
    if (!manager) return nullptr;
    // Only the bundle key is lower-cased: for "City" the bundle is "scene/city.ab", but the asset
    // asked of it is still "City".
    auto own = manager->bundles.find("scene/" + text::ToLowerAscii(sceneName) + ".ab");
    if (own != manager->bundles.end() && own->second)
        if (auto scene = own->second->LoadAsset<engine::SceneAsset>(sceneName)) return scene;
    for (auto& [key, bundle] : manager->bundles)
        if (bundle)
            if (auto scene = bundle->LoadAsset<engine::SceneAsset>(sceneName)) return scene;
    return nullptr;
}

}  // namespace

std::shared_ptr<SceneLoad> SceneLoad::Start(engine::Component& owner, std::string_view sceneName) {
    auto scene = FindScene(sceneName);
    if (!scene) return nullptr;
    auto load = std::make_shared<SceneLoad>();
    load->m_name = std::string(sceneName);
    owner.StartRoutine(Run(load, scene));
    return load;
}

engine::Routine SceneLoad::Run(std::shared_ptr<SceneLoad> load, std::shared_ptr<engine::SceneAsset> scene) {
    co_await engine::NextFrame{};
    load->m_progress = 0.9f;
    co_await engine::NextFrame{};
    // The old scene goes only once the new one stands, so a scene that fails to build leaves the old one.
    std::vector<engine::Ref<engine::SceneObject>> old;
    // Gathered before Instantiate, because afterwards the new scene's roots would be picked up and
    // destroyed as well.
    for (auto* root : engine::Engine::Current().scene().roots())
        if (!root->sceneObject().keepsOnSceneChange()) old.emplace_back(root->sceneObject());
    try {
        scene->Instantiate();
    } catch (const Error& e) {
        load->m_error = e.what();
    }
    if (load->m_error.empty())
        for (auto& object : old)
            if (object) object->Destroy();
    // A failed load also ends with progress 1 and done set, so whoever waits must look at the
    // error to tell the two apart.
    load->m_progress = 1;
    load->m_done = true;
}

}  // namespace kv
