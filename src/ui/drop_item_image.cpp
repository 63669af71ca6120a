/*
 * Shows a dropped item's picture on the sprite renderer below an entity. The picture comes from
 * the registered atlas when there is one, otherwise from the bundle once it has loaded. Both ways
 * turn the interface sprite into a world sprite and finish in Show, which also sets scale and
 * height.
 */
#include "ui/drop_item_image.h"

#include "assets/atlas_registry.h"
#include "assets/interface_atlas.h"
#include "assets/resource_manager.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_renderer.h"
#include "entities/mono_entity.h"
#include "framework/core/util_log.h"
#include "ui/atlas_sprites.h"

namespace kv {
namespace {

/// The interface's sprite as a picture in the world: the same rectangle of the same texture.
engine::WorldSpritePtr WorldSpriteOf(const engine::AssetPtr& asset) {
    auto sprite = SpriteOf(asset);
    // A sprite can be present while its texture cannot be had as a Texture2D; this also ends in
    // null, which callers report as a missing sprite.
    auto texture =
        sprite ? std::dynamic_pointer_cast<engine::Texture2D>(engine::TextureFromAsset(sprite->texture())) : nullptr;
    if (!texture) return nullptr;
    const engine::Rect& r = sprite->rect();
    return std::make_shared<engine::WorldSprite>(sprite->name(), texture,
                                                 engine::ScreenRect{r.x, r.y, r.width, r.height},
                                                 engine::Vector2(0.5f, 0.5f), sprite->pixelsPerUnit());
}

// The sprite must not be null. A null material leaves the renderer's own in place.
void Show(engine::SpriteRenderer& renderer, engine::WorldSpritePtr sprite, engine::MaterialPtr material) {
    // Read before the sprite is moved away below.
    const float height = sprite->rect().height / sprite->pixelsPerUnit();
    renderer.sprite = std::move(sprite);
    if (material) renderer.SetSharedMaterial(std::move(material));
    auto& placed = renderer.transform();
    placed.SetLocalScale({0.5f, 0.5f, 0.5f});
    // A sprite 128 high at 100 pixels per unit is 1.28 units, giving y = 1.28 * 0.25 * 0.5 = 0.16,
    // a quarter of its height at half scale. The values are absolute, so repeated calls do not add
    // up.
    placed.SetLocalPosition({0, height * 0.25f * 0.5f, 0});
}

void LogMissingSprite(const std::string& bundleName, const std::string& spriteName) {
    Util::LogError("BillboardPart: bundle中 " + bundleName + " 名称为" + spriteName + "的sprite为空！！");
}

}  // namespace

void ShowDropItemImage(MonoEntity& entity, const std::string& spriteName, const std::string& bundleName) {
    auto* renderer = entity.sceneObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!renderer) return;
    if (auto* atlas = AtlasRegistry::Instance().GetAtlas(bundleName)) {
        auto sprite = WorldSpriteOf(atlas->GetSprite(spriteName));
        auto material = std::dynamic_pointer_cast<engine::Material>(atlas->uiMaterial);
        // The atlas way needs the material too; without it the picture is not changed and the
        // missing-sprite message is logged.
        if (sprite && material)
            Show(*renderer, std::move(sprite), std::move(material));
        else
            LogMissingSprite(bundleName, spriteName);
        return;
    }
    auto* resources = ResourceManager::Current();
    if (!resources) {
        Util::LogError("Util: 加载assetBundle失败:" + bundleName);
        return;
    }
    // The entity may go away while the bundle loads, so the callback holds a Ref and asks it again
    // instead of keeping the raw pointer.
    engine::Ref<engine::SpriteRenderer> target(renderer);
    resources->AsyncLoadAssetBundle(bundleName,
                                    [target, spriteName, bundleName](engine::BundlePtr bundle, std::string_view) {
                                        if (!bundle) {
                                            Util::LogError("Util: 加载assetBundle失败:" + bundleName);
                                            return;
                                        }
                                        // The sprite is taken straight from the bundle and no
                                        // atlas is registered here, so there is no atlas material
                                        // to pass on.
                                        auto sprite = WorldSpriteOf(bundle->LoadAsset(spriteName));
                                        if (!sprite) {
                                            LogMissingSprite(bundleName, spriteName);
                                            return;
                                        }
                                        // A renderer that is gone or being destroyed is no error;
                                        // the loaded picture is simply dropped.
                                        if (auto* renderer = target.get(); renderer && !renderer->IsDestroying())
                                            Show(*renderer, std::move(sprite), nullptr);
                                    });
}

}  // namespace kv
