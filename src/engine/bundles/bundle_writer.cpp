/*
 * Collects assets and writes them as one archive: an index entry first, then the assets in path
 * order, the layout that Bundle::Open reads.
 */
#include "engine/bundles/bundle_writer.h"

#include "base/error.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/json_values.h"
#include "engine/bundles/zip_archive.h"

#include <algorithm>

namespace kv::engine {

void BundleWriter::AddAsset(std::string name, std::string path, AssetKind kind, std::string bytes) {
    if (path == Bundle::kIndexEntry) throw Error("bundle '{}': asset path '{}' is reserved", m_name, path);
    // Paths are compared exactly, and each must be unique since it is both the archive entry's
    // name and the sort key.
    for (auto& asset : m_assets)
        if (asset.path == path) throw Error("bundle '{}': two assets have the path '{}'", m_name, path);
    m_assets.push_back({std::move(name), std::move(path), kind, std::move(bytes)});
}

std::string BundleWriter::Write() const {
    // Sorts pointers, so that m_assets stays untouched in this const method. Unique paths leave no
    // ties, so the order of the AddAsset calls does not show in the result.
    std::vector<const Asset*> ordered;
    for (auto& asset : m_assets) ordered.push_back(&asset);
    std::sort(ordered.begin(), ordered.end(), [](const Asset* a, const Asset* b) { return a->path < b->path; });

    Json index = {{"format", 1}, {"bundle", m_name}, {"dependencies", m_dependencies}, {"assets", Json::array()}};
    for (auto* asset : ordered)
        index["assets"].push_back({{"name", asset->name}, {"path", asset->path}, {"kind", KindName(asset->kind)}});
    std::string indexBytes = index.dump(1);

    ZipWriter archive;
    archive.Add(std::string(Bundle::kIndexEntry), indexBytes);
    for (auto* asset : ordered) archive.Add(asset->path, asset->bytes);
    return archive.Finish();
}

}  // namespace kv::engine
