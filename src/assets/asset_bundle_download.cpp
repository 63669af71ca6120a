/*
 * Loads asset bundles asynchronously, with one queue entry per bundle name. A request first starts
 * reading the dependencies that are neither in the table nor pending, then queues the bundle
 * itself, which waits until they are live. The reading routine only leaves a bundle or an error on
 * its entry; updateDownloading, run once a frame, takes finished entries off the queue, puts their
 * bundles in the shared table and then calls the requesters back.
 */
#include "assets/asset_bundle_download.h"

#include "assets/bundle_asset_forms.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/bundles/bundle_load.h"
#include "engine/core/component.h"

#include <algorithm>
#include <filesystem>

namespace kv {

// Without a manifest the list is empty, so the bundle is loaded as if it depended on nothing.
std::vector<std::string> DependenciesOf(const engine::BundleManifest* manifest, std::string_view key) {
    std::vector<std::string> list;
    if (!manifest) return list;
    for (auto& name : manifest->GetAllDependencies(key))
        if (name != key) list.push_back(name);
    return list;
}

namespace {

std::optional<std::string> BundleFile(const std::string& folder, std::string_view key) {
    std::filesystem::path base(folder);
    // "data/" has an empty last component; its parent path is "data", the folder itself.
    if (!base.has_filename()) base = base.parent_path();  // the folders end with '/'
    auto path = files::SafeJoin(base, key);
    if (!path) return std::nullopt;
    return path->string();
}

}  // namespace

std::optional<std::string> BundleFileToRead(const BundleFolders& folders, std::string_view key) {
    auto data = BundleFile(folders.data, key);
    auto packaged = BundleFile(folders.packaged, key);
    // A key refused for one folder is refused for both.
    if (!data || !packaged) return std::nullopt;
    std::error_code error;
    // The packaged path is returned without a look at the disk, so a file missing from both
    // folders shows up later as a failed load.
    return std::filesystem::is_regular_file(*data, error) ? data : packaged;
}

void AssetBundleDownloadInfo::StartLoad(engine::Component& owner, const BundleFolders& folders) {
    // Stays set after the read ends, so the per-frame pass starts an entry only once. A refused
    // name sets the error flag instead of calling back here; the next pass retires it like any
    // other failure.
    IsDownloading = true;
    auto path = BundleFileToRead(folders, m_bundlename);
    if (!path) {
        log::Error("bundle {} cannot load: its name leads out of the bundle folder", m_bundlename);
        BLoadError = true;
        return;
    }
    // The routine holds the pending load, so that it outlives an early retirement while the file is still read.
    owner.StartRoutine(LoadAssetbundle(shared_from_this(), std::move(*path)));
}

engine::Routine AssetBundleDownloadInfo::LoadAssetbundle(std::shared_ptr<AssetBundleDownloadInfo> info,
                                                         std::string loadurl) {
    auto load = engine::BundleLoad::Start(info->m_bundlename, loadurl);
    co_await load;
    info->Bundle = load->bundle();
    if (!info->Bundle) {
        // A file that is there but unreadable says why; a missing one needs no more than the line below.
        std::error_code error;
        if (std::filesystem::exists(loadurl, error)) log::Error(load->error());
        log::Error("AssetBundle.LoadFromFile Error:" + loadurl + "  暂时先报错，等新引导进来再看看到底是什么问题。");
        info->BLoadError = true;
    }
}

bool AssetBundleDownloadInfo::onDone() {
    // The list is taken out first, so the loop runs over one that no callback can change, and a
    // second call would answer nobody.
    auto callbacks = std::move(m_event);
    m_event.clear();
    bool loaded = Bundle != nullptr;
    if (!loaded) log::Gated(log::Level::Warning, "load bundle:" + m_bundlename + " error, => ");
    for (auto& callback : callbacks) {
        // One requester's failure must not cost the others their answer.
        try {
            if (loaded)
                callback(Bundle, "");
            else
                callback(nullptr, "error");
        } catch (const std::exception& e) {
            log::Error("a callback of bundle {} failed: {}", m_bundlename, e.what());
        }
    }
    return loaded;
}

bool AssetBundleDownload::IsPending(std::string_view name) const {
    return std::any_of(m_Downloading.begin(), m_Downloading.end(),
                       [&](auto& info) { return info->m_bundlename == name; });
}

// Being in the table is not enough: a null entry or an unloaded bundle does not count as live.
bool AssetBundleDownload::IsLive(std::string_view key) const {
    auto found = bundles.find(key);
    return found != bundles.end() && found->second && found->second->IsLoaded();
}

void AssetBundleDownload::AddLoadAssetbundle(const std::string& name, BundleCallback callback) {
    for (auto& info : m_Downloading) {
        if (info->m_bundlename == name) {
            info->AddCallback(std::move(callback));
            return;
        }
    }
    std::vector<std::string> dependencies = DependenciesOf(manifest.get(), name);
    for (auto& dependency : dependencies) {
        // Any entry in the table, even a null one, keeps the dependency from being read again.
        if (bundles.count(dependency) || IsPending(dependency)) continue;
        // No dependency list is given, so this entry waits for nothing; the requester's list
        // already names the indirect dependencies too.
        auto load = std::make_shared<AssetBundleDownloadInfo>(dependency, std::nullopt);
        m_Downloading.push_back(load);
        load->StartLoad(m_owner, m_folders);
    }
    auto load = std::make_shared<AssetBundleDownloadInfo>(name, std::move(dependencies));
    load->AddCallback(std::move(callback));
    // Not started here, even with no dependencies: the next pass of updateDownloading does that.
    m_Downloading.push_back(std::move(load));
}

bool AssetBundleDownload::CanLoad(const AssetBundleDownloadInfo& info) const {
    if (!info.dependencies) return true;
    return std::all_of(info.dependencies->begin(), info.dependencies->end(), [&](auto& key) { return IsLive(key); });
}

// A pending dependency may still arrive, so only one that is neither live nor pending counts as
// lost.
bool AssetBundleDownload::DependencyLost(const AssetBundleDownloadInfo& info) const {
    if (!info.dependencies) return false;
    return std::any_of(info.dependencies->begin(), info.dependencies->end(),
                       [&](auto& key) { return !IsLive(key) && !IsPending(key); });
}

void AssetBundleDownload::updateDownloading() {
    if (m_Downloading.empty()) return;
    // Names are collected and the entries erased afterwards, since erasing would upset the loop
    // over the queue. It also keeps a dependency that finished in this pass pending during the
    // scan: if A needs B, this pass retires B and the next one starts A, or fails it if B brought
    // no bundle.
    std::vector<std::string> finished;
    for (auto& info : m_Downloading) {
        if (info->Bundle || info->BLoadError) {
            finished.push_back(info->m_bundlename);
        } else if (!info->IsDownloading) {
            if (CanLoad(*info)) {
                info->StartLoad(m_owner, m_folders);
            } else if (DependencyLost(*info)) {
                log::Error("bundle {} cannot load: a bundle it depends on did not load", info->m_bundlename);
                info->BLoadError = true;
                finished.push_back(info->m_bundlename);
            }
        }
    }
    for (auto& name : finished) {
        // Looked up afresh each time, because callbacks of the entries before may have queued more
        // loads and moved the vector's contents.
        auto at = std::find_if(m_Downloading.begin(), m_Downloading.end(),
                               [&](auto& info) { return info->m_bundlename == name; });
        if (at == m_Downloading.end()) continue;
        // This copy keeps the entry alive once it is off the queue.
        auto info = *at;
        m_Downloading.erase(at);
        if (info->Bundle) {
            removeCacheBundle(name);
            addAssetBundle(name, info->Bundle);
        }
        // Called last, so a callback finds the bundle in the table, and a new request for the same
        // name gets an entry of its own instead of joining one already answered.
        info->onDone();
    }
}

void AssetBundleDownload::addAssetBundle(const std::string& key, engine::BundlePtr bundle) {
    // The first bundle registered under a key stays; a later one is dropped.
    if (bundles.count(key)) return;
    if (bundle) MakeBundleShaders(*bundle);
    bundles.emplace(key, std::move(bundle));
}

void AssetBundleDownload::removeCacheBundle(const std::string& key) {
    auto found = tmpCache.find(key);
    if (found == tmpCache.end()) return;
    if (found->second && found->second->IsLoaded()) found->second->Unload(true);
    tmpCache.erase(found);
}

}  // namespace kv
