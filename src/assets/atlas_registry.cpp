/*
 * Maps bundle keys to atlas objects instantiated from those bundles and kept under one inactive
 * holder. AddUIAtlas fills the map, GetAtlas only reads it, and the callback given to the bundle
 * manager removes entries. The entries belong to one manager, so both lookups check for a change
 * of manager first.
 */
#include "assets/atlas_registry.h"

#include "assets/asset_pool.h"
#include "assets/interface_atlas.h"
#include "assets/resource_manager.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <fmt/format.h>

namespace kv {

AtlasRegistry& AtlasRegistry::Instance() { return engine::Engine::Current().Service<AtlasRegistry>(); }

// "ui/icons.ab" is cut to "icons.ab", then to "icons", and gives "icons_atlas".
std::string AtlasRegistry::TemplateName(std::string_view abpath) {
    auto file = abpath.substr(abpath.rfind('/') + 1);  // npos + 1 is 0: all of it
    if (auto dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
    return fmt::format("{0}_atlas", file);
}

void AtlasRegistry::FollowManager() {
    auto* current = ResourceManager::Current();
    // Two nulls do not count as a match, so without a current manager the atlases are still
    // dropped.
    if (m_manager.get() == current && current) return;
    for (auto& [key, atlas] : dicUIAtlas)
        if (atlas) DestroyDetached(atlas->sceneObject());
    dicUIAtlas.clear();
    m_manager = current;
    if (current) current->SetAtlasRemover([](const std::string& key) { AtlasRegistry::Instance().RemoveAtlas(key); });
}

engine::Transform& AtlasRegistry::Holder() {
    if (auto* holder = m_holder.get(); holder && !holder->IsDestroying()) return holder->transform();
    auto& holder = engine::SceneObject::Create("InterfaceAtlases");
    // Switched off before AddUIAtlas instantiates anything beneath it, so the atlas objects are
    // inactive in the hierarchy from the start.
    holder.SetActive(false);
    holder.DontDestroyOnLoad();
    m_holder = holder;
    return holder.transform();
}

InterfaceAtlas* AtlasRegistry::AddUIAtlas(std::string_view abpath, const engine::BundlePtr& bundle) {
    FollowManager();
    if (auto* known = GetAtlas(abpath)) return known;
    if (!bundle) return nullptr;
    auto asset = bundle->LoadAsset<engine::TemplateAsset>(TemplateName(abpath));
    if (!asset) return nullptr;
    auto& object = asset->Instantiate(&Holder());
    auto* atlas = object.GetComponent<InterfaceAtlas>();
    if (!atlas) {
        DestroyDetached(object);
        return nullptr;
    }
    atlas->Init();
    // Assignment also replaces an entry whose atlas has died, which GetAtlas reports as null;
    // emplace would keep the dead one.
    dicUIAtlas[std::string(abpath)] = atlas;
    return atlas;
}

InterfaceAtlas* AtlasRegistry::GetAtlas(std::string_view abpath) {
    if (m_manager.get() != ResourceManager::Current()) FollowManager();
    auto found = dicUIAtlas.find(abpath);
    if (found == dicUIAtlas.end()) return nullptr;
    auto* atlas = found->second.get();
    return atlas && !atlas->IsDestroying() ? atlas : nullptr;
}

void AtlasRegistry::RemoveAtlas(std::string_view abpath) {
    auto found = dicUIAtlas.find(abpath);
    if (found == dicUIAtlas.end()) return;
    if (auto* atlas = found->second.get()) DestroyDetached(atlas->sceneObject());
    dicUIAtlas.erase(found);
}

}  // namespace kv
