/*
 * Turns atlas entries into interface sprites and gives callers access to a bundle's atlas, loading
 * the bundle when the atlas is not yet registered. SpriteOf keeps the sprites it builds from
 * textures in an engine service, so repeated requests share them.
 */
#include "ui/atlas_sprites.h"

#include "assets/atlas_registry.h"
#include "assets/interface_atlas.h"
#include "assets/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/render/render_assets.h"
#include "framework/core/util_log.h"

#include <map>

namespace kv {

namespace {

/// Sprites made from atlas textures, by the asset they were made from.
struct TextureSprites {
    // The raw pointer serves only as a key. The weak pointer beside it tells whether the asset is
    // still alive, since a later asset can get the same address.
    std::map<const engine::Asset*, std::pair<std::weak_ptr<engine::Asset>, engine::SpritePtr>> made;
};

}  // namespace

engine::SpritePtr SpriteOf(const engine::AssetPtr& asset) {
    if (!asset) return nullptr;
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset)) return sprite;
    auto& cache = engine::Engine::Current().Service<TextureSprites>().made;
    if (auto found = cache.find(asset.get()); found != cache.end() && !found->second.first.expired())
        return found->second.second;
    auto texture = engine::TextureFromAsset(asset);
    if (!texture) return nullptr;
    const engine::Vector2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    auto sprite = std::make_shared<engine::Sprite>(asset->name(), texture, size, engine::Rect{0, 0, size.x, size.y});
    // Expired entries are dropped whenever a new sprite is stored, which keeps the map from
    // filling with dead keys.
    std::erase_if(cache, [](auto& entry) { return entry.second.first.expired(); });
    cache[asset.get()] = {asset, sprite};
    return sprite;
}

std::string AtlasKey(std::string_view bundleName) { return ResourceManager::GetAbName(bundleName); }

void WithAtlas(const std::string& key, std::function<void(InterfaceAtlas& atlas)> work, std::string detail) {
    // Here work runs before WithAtlas returns, so callers must not count on it running later.
    if (auto* atlas = AtlasRegistry::Instance().GetAtlas(key)) {
        work(*atlas);
        return;
    }
    auto* manager = ResourceManager::Current();
    if (!manager) {
        Util::LogError("Util: 加载assetBundle失败:" + key);
        return;
    }
    // The callback owns copies of key, work and detail because it can run after this call has
    // returned; whatever work refers to must last as long.
    manager->AsyncLoadAssetBundle(
        key, [key, work = std::move(work), detail = std::move(detail)](engine::BundlePtr bundle, std::string_view) {
            if (!bundle) {
                Util::LogError("Util: 加载assetBundle失败:" + key);
                return;
            }
            auto* atlas = AtlasRegistry::Instance().AddUIAtlas(key, bundle);
            if (!atlas) {
                Util::LogError("atlas is null => " + key + detail);
                return;
            }
            work(*atlas);
        });
}

}  // namespace kv
