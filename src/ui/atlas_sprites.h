#pragma once

#include "engine/core/asset.h"
#include "engine/gui/sprite.h"

#include <functional>
#include <string>
#include <string_view>

namespace kv {

class InterfaceAtlas;

/// Runs work with the interface atlas of a bundle: at once when the atlas is registered, otherwise once the bundle
/// has loaded and its atlas is registered. A bundle that fails to load writes "Util: 加载assetBundle失败:" and the
/// key, one without an atlas "atlas is null => ", the key and the detail, both through the gated error log; the
/// work is then never run. The key is used as given.
void WithAtlas(const std::string& key, std::function<void(InterfaceAtlas& atlas)> work, std::string detail = {});

/// An atlas entry as a sprite: a sprite as it is, a texture as a sprite over the whole of it (decoded once while
/// the asset lives); null for anything else.
engine::SpritePtr SpriteOf(const engine::AssetPtr& asset);

/// The key under which an atlas bundle is registered: its name with ".ab" appended when it lacks it.
std::string AtlasKey(std::string_view bundleName);

}  // namespace kv
