/*
 * Fetches an asset from the built-in bundle and answers null when no engine runs, the bundle is
 * not loaded, or loading throws, which is logged rather than passed on.
 */
#include "engine/bundles/builtin_assets.h"

#include "base/log.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_directory.h"
#include "engine/core/engine.h"

namespace kv::engine {

AssetPtr LoadBuiltinAsset(std::string_view name, AssetKind kind) {
    if (!Engine::Running()) return nullptr;
    auto bundle = Engine::Current().Service<BundleDirectory>().Find(kBuiltinBundle);
    if (!bundle) return nullptr;
    try {
        return bundle->LoadAsset(name, kind);
    } catch (const std::exception& e) {
        log::Error("{}", e.what());
        return nullptr;
    }
}

}  // namespace kv::engine
