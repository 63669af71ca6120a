/*
 * Answers questions about bundle dependencies from a table fixed at construction.
 */
#include "engine/bundles/bundle_manifest.h"

namespace kv::engine {

const std::vector<std::string>& BundleManifest::GetAllDependencies(std::string_view bundle) const {
    // Static, so that the returned reference outlives the call. An unlisted bundle looks the same
    // as one without dependencies.
    static const std::vector<std::string> kNone;
    auto found = m_dependencies.find(bundle);
    return found == m_dependencies.end() ? kNone : found->second;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> keys;
    for (auto& [key, dependencies] : m_dependencies) keys.push_back(key);
    return keys;
}

}  // namespace kv::engine
