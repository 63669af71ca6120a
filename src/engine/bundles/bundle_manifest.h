#pragma once

#include "engine/core/asset.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// The dependency manifest of a bundle set, held as the asset "AssetBundleManifest" of the manifest bundle: for
/// each bundle key, the full list of bundles it depends on, directly or through others, deepest first.
class BundleManifest final : public Asset {
public:
    using Table = std::map<std::string, std::vector<std::string>, std::less<>>;

    BundleManifest(std::string name, Table dependencies)
        : Asset(std::move(name)), m_dependencies(std::move(dependencies)) {}

    /// The full dependency list of a bundle; empty for a bundle the manifest does not list.
    const std::vector<std::string>& GetAllDependencies(std::string_view bundle) const;
    /// Every bundle key the manifest lists, in key order.
    std::vector<std::string> GetAllAssetBundles() const;
    const Table& entries() const { return m_dependencies; }

private:
    Table m_dependencies;
};

}  // namespace kv::engine
