#pragma once

#include "engine/bundles/asset_kind.h"
#include "engine/core/asset.h"

#include <string_view>

namespace kv::engine {

/// The bundle of what every game has built in: the shaders of every name the game looks up, and the materials that
/// code asks for by name. The bundle manager loads it with the bundle manifest, before anything is drawn.
inline constexpr std::string_view kBuiltinBundle = "shaders.ab";

/// A built-in asset by name and kind, in the engine's form; null while the built-in bundle is not loaded, or when
/// it holds no such asset (a damaged one logs one line).
AssetPtr LoadBuiltinAsset(std::string_view name, AssetKind kind);

}  // namespace kv::engine
