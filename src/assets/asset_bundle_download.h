#pragma once

#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/core/routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

namespace engine {
class Component;
}

/// Answers a bundle request: the bundle and "" on success, null and "error" on failure.
using BundleCallback = std::function<void(engine::BundlePtr bundle, std::string_view message)>;
/// Loaded bundles by key; a null entry stands for bytes that made no bundle.
using BundleTable = std::map<std::string, engine::BundlePtr, std::less<>>;

/// Where bundle files are read from: the bundle folder first, then the packaged copy. Both end with '/'.
struct BundleFolders {
    std::string data;
    std::string packaged;
};

/// One pending load of the asynchronous loader.
class AssetBundleDownloadInfo : public std::enable_shared_from_this<AssetBundleDownloadInfo> {
public:
    AssetBundleDownloadInfo(std::string name, std::optional<std::vector<std::string>> dependencies)
        : m_bundlename(std::move(name)), dependencies(std::move(dependencies)) {}

    void AddCallback(BundleCallback callback) {
        if (callback) m_event.push_back(std::move(callback));
    }
    /// Starts reading the file on the owner's routines, from the bundle folder or else the packaged copy.
    void StartLoad(engine::Component& owner, const BundleFolders& folders);
    /// Registers nothing itself: calls the requesters back and reports whether a bundle came.
    bool onDone();

    std::string m_bundlename;
    std::vector<BundleCallback> m_event;
    std::optional<std::vector<std::string>> dependencies;  // none for a load started only as a dependency
    engine::BundlePtr Bundle;
    bool IsDownloading = false;
    bool BLoadError = false;

private:
    static engine::Routine LoadAssetbundle(std::shared_ptr<AssetBundleDownloadInfo> info, std::string loadurl);
};

/// The asynchronous bundle loader: at most one pending load per name, dependencies first, finished loads retired
/// once a frame in the pass of its owner.
class AssetBundleDownload {
public:
    AssetBundleDownload(engine::Component& owner, BundleTable& bundles, BundleTable& tmpCache,
                        const BundleFolders& folders)
        : m_owner(owner), bundles(bundles), tmpCache(tmpCache), m_folders(folders) {}

    /// Queues a load of exactly that name, or joins the pending one.
    void AddLoadAssetbundle(const std::string& name, BundleCallback callback);
    /// The per-frame pass: starts loads whose dependencies are in, retires finished ones and calls back.
    void updateDownloading();
    bool CanLoad(const AssetBundleDownloadInfo& info) const;
    void addAssetBundle(const std::string& key, engine::BundlePtr bundle);
    void removeCacheBundle(const std::string& key);
    bool IsPending(std::string_view name) const;
    size_t pendingCount() const { return m_Downloading.size(); }

    std::shared_ptr<engine::BundleManifest> manifest;

private:
    /// A waiting load whose dependency ended without a bundle, or went, can never start: it fails instead.
    bool DependencyLost(const AssetBundleDownloadInfo& info) const;
    bool IsLive(std::string_view key) const;

    engine::Component& m_owner;
    BundleTable& bundles;
    BundleTable& tmpCache;
    const BundleFolders& m_folders;
    std::vector<std::shared_ptr<AssetBundleDownloadInfo>> m_Downloading;  // in the order they were queued
};

/// The file a bundle is read from: the bundle folder's when it holds one, else the packaged copy, which the
/// first-start copy leaves in the package until a download replaces it. Nothing for a key that would lead out of
/// either folder (keys come from scripts and from the downloaded manifest).
std::optional<std::string> BundleFileToRead(const BundleFolders& folders, std::string_view key);

/// The full dependency list of a bundle without the bundle itself, which a cycle of dependencies puts there.
std::vector<std::string> DependenciesOf(const engine::BundleManifest* manifest, std::string_view key);

}  // namespace kv
