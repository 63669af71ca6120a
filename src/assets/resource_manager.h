#pragma once

#include "assets/asset_bundle_download.h"
#include "assets/interface_atlas.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/template_asset.h"
#include "framework/core/manager_name.h"
#include "framework/core/view.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// An asynchronous bundle request as a routine awaits it: `co_await request;` resumes once it is answered.
struct BundleRequest {
    bool IsDone() const { return done; }
    engine::BundlePtr bundle;
    std::string message;  // "" on success, "error" on failure
    bool done = false;
};

/// The bundle manager: owns every loaded bundle (the registry, the dependency manifest, synchronous loads and
/// unloads, the hot-update reset that sets old bundles aside), the asynchronous loader and the Lua code cache.
/// Every other loader reaches bundles through it. Main thread only.
class ResourceManager : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Resource;
    /// The bundle that the hot-update reset keeps loaded.
    static constexpr std::string_view kFontBundle = "ui/font.ab";

    ResourceManager();
    ~ResourceManager() override;

    /// The manager registered in the running engine, or null.
    static ResourceManager* Current();

    /// Where bundle files are read: the bundle folder, else the packaged copy. They are the
    /// configuration's paths when the manager is made; tools and tests may point elsewhere.
    void SetBundleFolders(BundleFolders folders) { m_folders = std::move(folders); }
    const BundleFolders& bundleFolders() const { return m_folders; }

    // Synchronous loads.
    engine::BundlePtr LoadAssetBundle(std::string_view abname);
    engine::BundlePtr LoadBundleAsset(std::string_view abname);
    std::shared_ptr<engine::TemplateAsset> LoadAsset(std::string_view abname, std::string_view assetname);
    std::shared_ptr<engine::EncodedAsset> LoadAudioAsset(std::string_view abname, std::string_view assetname);
    /// Only from a registered bundle; warns and gives nothing otherwise.
    std::shared_ptr<engine::TemplateAsset> LoadPrefab(std::string_view abname, std::string_view assetname);

    /// The sound asset of that name in a bundle; null without a bundle or such an asset.
    static std::shared_ptr<engine::EncodedAsset> AudioOf(const engine::BundlePtr& bundle, std::string_view name);

    // Queries and names.
    bool HasAssetBundle(std::string_view abname) const;
    static std::string GetAbName(std::string_view abname);

    // Unloads.
    void UnloadAB(std::string_view key);
    void CleanAssetBundle(std::string_view abname);
    void DestoryBundleByStartName(std::string_view startname);
    void CleanCacheData();
    void CleanTmpCacheData();

    // Asynchronous loads.
    void AsyncLoadAssetBundle(std::string_view abname, BundleCallback callback = {});
    void LoadAsset(std::string_view abname, std::string_view assetname,
                   std::function<void(std::shared_ptr<engine::TemplateAsset>)> func);
    void AsyncLoadAudioAsset(std::string_view abname, std::string_view assetname,
                             std::function<void(std::shared_ptr<engine::EncodedAsset>, std::string_view)> callback);
    /// AsyncLoadAssetBundle for a routine to await.
    std::shared_ptr<BundleRequest> RequestAssetBundle(std::string_view abname);
    /// Kept for the scripts; does nothing and never calls back.
    void ThreadSyncLoadAssetBundle(std::string_view, BundleCallback) {}
    /// The asynchronous loader, made on first use.
    AssetBundleDownload& bundleDownload();

    // The manifest and the Lua code cache.
    /// Loads the manifest when it is not held yet; `failed` hears why when it cannot be loaded.
    void InitABManifestWithoutLuaCode(std::function<void()> callback,
                                      std::function<void(const std::string&)> failed = {});
    /// Loads the manifest and fills the code cache from both code bundles; `failed` hears why when the manifest or
    /// a code bundle cannot be read (without it, the error is raised and the callback never runs).
    void InitABManifestData(std::function<void()> callback, std::function<void(const std::string&)> failed = {});
    std::optional<std::string> getLuaCode(const std::string& key) const;
    std::optional<std::string> getLuaCodeAndReleaseBytes(const std::string& key);

    /// Shows the boot progress panel and then runs the next step; the hot update's panels set it. Without one the
    /// next step runs at once.
    using UpdatePanelShower = std::function<void(std::function<void()> next)>;
    void SetUpdatePanelShower(UpdatePanelShower shower) { m_showUpdatePanel = std::move(shower); }
    /// Drops the interface atlas registered under a bundle key; the atlas registry sets it.
    void SetAtlasRemover(std::function<void(const std::string&)> remover) { m_removeAtlas = std::move(remover); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    std::shared_ptr<engine::BundleManifest> manifest;
    engine::BundlePtr assetbundle;
    BundleTable bundles;
    BundleTable tmpCacheBundles;
    std::optional<std::map<std::string, std::string>> luacache;  // none before the first code load
    /// A list of atlases that only the scripts keep; native code never reads it.
    std::vector<engine::Ref<InterfaceAtlas>> lstAtlas;

private:
    void LoadManifest(std::function<void()> next, std::function<void(const std::string&)> failed = {});
    /// Loads the bundle of built-in shaders and materials, then calls `done` whether it loaded or not.
    void LoadBuiltinBundle(std::function<void()> done);
    /// Whether the bundle folder or the packaged copy holds the file of a bundle.
    bool HasBundleFile(std::string_view key) const;
    void FillCodeCache(const std::string& name);
    void RemoveAtlas(const std::string& key);
    void Unload(BundleTable::iterator entry);

    BundleFolders m_folders;
    std::unique_ptr<AssetBundleDownload> _download;
    std::set<std::string, std::less<>> m_loadingNow;  // synchronous loads in progress, to break dependency cycles
    UpdatePanelShower m_showUpdatePanel;
    std::function<void(const std::string&)> m_removeAtlas;
};

}  // namespace kv
