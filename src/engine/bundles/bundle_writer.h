#pragma once

#include "engine/bundles/asset_kind.h"

#include <string>
#include <vector>

namespace kv::engine {

/// Writes a bundle archive. The same assets give the same bytes: entries go in path order with a fixed time.
class BundleWriter {
public:
    explicit BundleWriter(std::string name) : m_name(std::move(name)) {}

    /// Adds an asset; raises kv::Error for a path that is already taken.
    void AddAsset(std::string name, std::string path, AssetKind kind, std::string bytes);
    void SetDependencies(std::vector<std::string> dependencies) { m_dependencies = std::move(dependencies); }

    /// The archive's bytes. Raises kv::Error when the archive cannot be made.
    std::string Write() const;

private:
    struct Asset {
        std::string name, path;
        AssetKind kind;
        std::string bytes;
    };
    std::string m_name;
    std::vector<std::string> m_dependencies;
    std::vector<Asset> m_assets;
};

}  // namespace kv::engine
