#include "ui/atlas_sprites.h"

#include "assets/atlas_registry.h"
#include "assets/interface_atlas.h"
#include "assets/resource_manager.h"
#include "framework/core/util_log.h"

namespace kv {

std::string AtlasKey(std::string_view bundleName) { return ResourceManager::GetAbName(bundleName); }

void WithAtlas(const std::string& key, std::function<void(InterfaceAtlas& atlas)> work, std::string detail) {
    if (auto* atlas = AtlasRegistry::Instance().GetAtlas(key)) {
        work(*atlas);
        return;
    }
    auto* manager = ResourceManager::Current();
    if (!manager) {
        Util::LogError("Util: 加载assetBundle失败:" + key);
        return;
    }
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
