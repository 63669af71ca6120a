/*
 * Loads asset bundles by name, keeps them in one table and serves assets and script code from
 * them. Synchronous calls go through LoadAssetBundle, which loads dependencies first; asynchronous
 * ones go through AsyncLoadAssetBundle to a downloader that OnUpdate drives. Start-up runs
 * LoadManifest first, because the dependencies come from the manifest, and InitABManifestData then
 * copies the scripts into the code cache that the script host reads. The table is keyed by full
 * names such as "ui.ab", and an entry may be null, so finding a key does not mean there is a
 * bundle.
 */
#include "assets/resource_manager.h"

#include "assets/bundle_asset_forms.h"
#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/bundles/asset_forms.h"
#include "engine/bundles/builtin_assets.h"
#include "engine/bundles/bundle_directory.h"
#include "engine/core/engine.h"
#include "framework/core/app_const.h"
#include "framework/core/lua_manager.h"

#include <filesystem>
#include <utility>

namespace kv {
namespace {

void Warn(const std::string& text) { log::Gated(log::Level::Warning, text); }

}  // namespace

ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;

ResourceManager* ResourceManager::Current() {
    if (!engine::Engine::Running()) return nullptr;
    return AppFacade::Instance().GetManager<ResourceManager>(kManagerName);
}

void ResourceManager::OnCreate() {
    auto& config = AppConst::Instance();
    m_folders = {config.RESOURCES_DATA_BUNDLE_PATH().value_or(""), config.STREAMING_LOADFROMfILE_PATH().value_or("")};
    // The script host, made before this manager, reads every script from the code cache.
    if (auto* host = Manager<LuaManager>()) {
        // This closure and the finder below hold a Ref, so if the host or the bundle directory
        // outlives this manager, it gets an empty answer. With release set, a script's bytes leave
        // the cache when they are handed out.
        host->SetCodeSource([self = engine::Ref<ResourceManager>(this)](const std::string& key,
                                                                        bool release) -> std::optional<std::string> {
            if (!self) return std::nullopt;
            return release ? self->getLuaCodeAndReleaseBytes(key) : self->getLuaCode(key);
        });
    }
    SetBundleAssetForms(engine::Engine::Current().Service<engine::AssetForms>());
    engine::Engine::Current().Service<engine::BundleDirectory>().SetFinder(
        [self = engine::Ref<ResourceManager>(this)](std::string_view key) -> engine::BundlePtr {
            if (!self) return nullptr;
            // Looks the key up exactly as given and does not load, so a bundle that is not in the
            // table is null here.
            auto found = self->bundles.find(key);
            return found == self->bundles.end() ? nullptr : found->second;
        });
}

void ResourceManager::OnUpdate() {
    if (_download) _download->updateDownloading();
}

void ResourceManager::OnDestroy() {
    manifest.reset();
    _download.reset();
    if (luacache) luacache->clear();
    m_removeAtlas = nullptr;
    log::Gated(log::Level::Info, "~ResourceManager was destroy!");
}

// Adds the ending once: "ui" becomes "ui.ab" and "ui.ab" stays. Case is kept, so a caller that
// accepts mixed case must lower the name first, or "UI" and "ui" become two different keys.
std::string ResourceManager::GetAbName(std::string_view abname) {
    std::string key(abname);
    if (!key.ends_with(".ab")) key += ".ab";
    return key;
}

// If a.ab and b.ab need each other, loading a.ab marks it, b.ab asks for a.ab, gets null and
// finishes, and only then is a.ab opened. A file that cannot be read throws and leaves no entry;
// one that cannot be opened as a bundle leaves a null entry, so later calls return null without
// reading it again.
engine::BundlePtr ResourceManager::LoadAssetBundle(std::string_view abname) {
    std::string key = GetAbName(abname);
    if (auto found = bundles.find(key); found != bundles.end()) return found->second;
    // A dependency cycle leads back to a bundle that is still loading: it registers once its own load ends.
    if (!m_loadingNow.insert(key).second) return nullptr;
    // Takes the mark off on every way out, exceptions included; a mark left behind would make
    // later loads of this key return null.
    struct Done {
        std::set<std::string, std::less<>>& loading;
        const std::string& key;
        ~Done() { loading.erase(key); }
    } done{m_loadingNow, key};

    if (!manifest) {
        Warn("Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
    } else {
        // Dependencies load before the bundle's own file is read. If one of them throws, this load
        // ends too, while those already loaded stay in the table.
        for (auto& dependency : DependenciesOf(manifest.get(), key)) LoadAssetBundle(dependency);
    }
    auto file = BundleFileToRead(m_folders, key);
    if (!file) throw Error("bundle {} cannot be loaded: its name leads out of the bundle folder", key);
    std::string bytes;
    try {
        bytes = files::Read(*file);
    } catch (const Error& e) {
        throw Error("bundle {} cannot be loaded: {}", key, e.what());
    }
    engine::BundlePtr bundle;
    try {
        bundle = engine::Bundle::Open(key, bytes, engine::Engine::Current().Service<engine::AssetForms>().readers());
    } catch (const Error& e) {
        log::Error(e.what());
    }
    if (bundle) MakeBundleShaders(*bundle);
    bundles[key] = bundle;
    return bundle;
}

engine::BundlePtr ResourceManager::LoadBundleAsset(std::string_view abname) {
    return LoadAssetBundle(text::ToLowerAscii(abname));
}

std::shared_ptr<engine::TemplateAsset> ResourceManager::LoadAsset(std::string_view abname, std::string_view assetname) {
    auto bundle = LoadAssetBundle(text::ToLowerAscii(abname));
    return bundle ? bundle->LoadAsset<engine::TemplateAsset>(assetname) : nullptr;
}

std::shared_ptr<engine::EncodedAsset> ResourceManager::AudioOf(const engine::BundlePtr& bundle, std::string_view name) {
    if (!bundle) return nullptr;
    return std::dynamic_pointer_cast<engine::EncodedAsset>(bundle->LoadAsset(name, engine::AssetKind::Audio));
}

std::shared_ptr<engine::EncodedAsset> ResourceManager::LoadAudioAsset(std::string_view abname,
                                                                      std::string_view assetname) {
    return AudioOf(LoadAssetBundle(text::ToLowerAscii(abname)), assetname);
}

// Serves only what is loaded already: a bundle that is not in the table gives a warning and null
// instead of a load.
std::shared_ptr<engine::TemplateAsset> ResourceManager::LoadPrefab(std::string_view abname,
                                                                   std::string_view assetname) {
    std::string key = GetAbName(text::ToLowerAscii(abname));
    auto found = bundles.find(key);
    if (found == bundles.end()) {
        Warn("loadPrefab error!!!, doesn't load bundle:" + key);
        return nullptr;
    }
    return found->second ? found->second->LoadAsset<engine::TemplateAsset>(assetname) : nullptr;
}

// Counts a null entry as present, and does not lower the name.
bool ResourceManager::HasAssetBundle(std::string_view abname) const { return bundles.count(GetAbName(abname)) > 0; }

void ResourceManager::RemoveAtlas(const std::string& key) {
    if (m_removeAtlas) m_removeAtlas(key);
}

void ResourceManager::Unload(BundleTable::iterator entry) {
    if (entry->second) entry->second->Unload(true);
    bundles.erase(entry);
}

void ResourceManager::UnloadAB(std::string_view key) {
    if (auto found = bundles.find(key); found != bundles.end()) Unload(found);
}

void ResourceManager::CleanAssetBundle(std::string_view abname) {
    std::string key = GetAbName(abname);
    auto found = bundles.find(key);
    if (found == bundles.end()) return;
    Unload(found);
    RemoveAtlas(key);
}

void ResourceManager::DestoryBundleByStartName(std::string_view startname) {
    // The keys are collected first, since erasing an entry would invalidate the iterator of the
    // loop over the table. An empty start name matches every key.
    std::vector<std::string> keys;
    for (auto& [key, bundle] : bundles)
        if (key.starts_with(startname)) keys.push_back(key);
    for (auto& key : keys) {
        UnloadAB(key);
        RemoveAtlas(key);
    }
}

// Moves the loaded bundles from the table to tmpCacheBundles, where CleanTmpCacheData later
// finishes them with Unload(true). The manifest goes as well, so until it is loaded again
// LoadAssetBundle warns and skips dependencies.
void ResourceManager::CleanCacheData() {
    manifest.reset();
    if (assetbundle) {
        assetbundle->Unload(true);
        assetbundle.reset();
        bundles.erase("ab");
    }
    std::vector<std::string> moved;
    for (auto& [key, bundle] : bundles) {
        // Null or unloaded entries, the font bundle and keys already waiting in the temporary
        // table stay where they are. Storing over a waiting bundle would drop it from that table
        // before CleanTmpCacheData could unload it.
        if (tmpCacheBundles.count(key) || !bundle || !bundle->IsLoaded() || key == kFontBundle) continue;
        tmpCacheBundles[key] = bundle;
        RemoveAtlas(key);
        moved.push_back(key);
        bundle->Unload(false);
    }
    for (auto& key : moved) bundles.erase(key);
}

void ResourceManager::CleanTmpCacheData() {
    std::vector<engine::BundlePtr> live;
    for (auto& [key, bundle] : tmpCacheBundles) {
        if (bundle && bundle->IsLoaded()) live.push_back(bundle);
        RemoveAtlas(key);
    }
    for (auto& bundle : live) bundle->Unload(true);
    tmpCacheBundles.clear();
}

AssetBundleDownload& ResourceManager::bundleDownload() {
    if (!_download) _download = std::make_unique<AssetBundleDownload>(*this, bundles, tmpCacheBundles, m_folders);
    return *_download;
}

// Answers at once, inside this call, when the bundle and all its dependencies are in the table;
// otherwise the downloader gets the request, even if just one dependency is absent. A null entry
// counts as present, so the callback can get a null bundle with an empty message.
void ResourceManager::AsyncLoadAssetBundle(std::string_view abname, BundleCallback callback) {
    std::string key = GetAbName(abname);
    auto found = bundles.find(key);
    if (found != bundles.end()) {
        auto dependencies = DependenciesOf(manifest.get(), key);
        bool missing =
            std::any_of(dependencies.begin(), dependencies.end(), [&](auto& name) { return !bundles.count(name); });
        if (!missing) {
            if (callback) callback(found->second, "");
            return;
        }
    }
    bundleDownload().AddLoadAssetbundle(key, std::move(callback));
}

// The request may already be done on return, when AsyncLoadAssetBundle answers at once. The
// closure shares its ownership, so the caller may drop it early.
std::shared_ptr<BundleRequest> ResourceManager::RequestAssetBundle(std::string_view abname) {
    auto request = std::make_shared<BundleRequest>();
    AsyncLoadAssetBundle(abname, [request](engine::BundlePtr bundle, std::string_view message) {
        request->bundle = std::move(bundle);
        request->message = message;
        request->done = true;
    });
    return request;
}

void ResourceManager::LoadAsset(std::string_view abname, std::string_view assetname,
                                std::function<void(std::shared_ptr<engine::TemplateAsset>)> func) {
    AsyncLoadAssetBundle(text::ToLowerAscii(abname),
                         [asset = std::string(assetname), func](engine::BundlePtr bundle, std::string_view message) {
                             // A failed load that carries a message ends here without calling
                             // func. A null bundle with an empty message, as from a null table
                             // entry, goes on and gives func a null asset.
                             if (!bundle && !message.empty()) {
                                 Warn(std::string(message));
                                 return;
                             }
                             auto made = bundle ? bundle->LoadAsset<engine::TemplateAsset>(asset) : nullptr;
                             if (func) func(made);
                         });
}

void ResourceManager::AsyncLoadAudioAsset(
    std::string_view abname, std::string_view assetname,
    std::function<void(std::shared_ptr<engine::EncodedAsset>, std::string_view)> callback) {
    AsyncLoadAssetBundle(text::ToLowerAscii(abname), [asset = std::string(assetname), callback](
                                                         engine::BundlePtr bundle, std::string_view message) {
        if (!bundle && !message.empty()) {
            Warn(std::string(message));
            return;
        }
        if (callback) callback(AudioOf(bundle, asset), "");
    });
}

void ResourceManager::LoadManifest(std::function<void()> next, std::function<void(const std::string&)> failed) {
    // Drawing starts with the update panel that follows, so the built-in shaders load beside the manifest, and
    // the manifest counts as loaded once both are in.
    struct Start {
        bool manifest = false;
        bool builtin = false;
        std::function<void()> next;
        void GoOnWhenBoth() {
            // next is emptied before it is called, so it runs at most once, whichever of the two
            // loads ends last.
            if (manifest && builtin && next) std::exchange(next, nullptr)();
        }
    };
    auto start = std::make_shared<Start>();
    start->next = std::move(next);
    LoadBuiltinBundle([start] {
        start->builtin = true;
        start->GoOnWhenBoth();
    });
    // The key is passed as it is, because GetAbName would turn "ab" into "ab.ab"; CleanCacheData
    // erases the same bare key. When this load fails the manifest flag stays false, so next does
    // not run and failed is the only answer.
    bundleDownload().AddLoadAssetbundle(
        "ab", [this, start, failed](engine::BundlePtr bundle, std::string_view message) {
            if (!bundle) {
                Warn("Load assetbundle error:  => " + std::string(message));
                if (failed) failed("the bundle manifest cannot be loaded: " + std::string(message));
                return;
            }
            assetbundle = bundle;
            manifest = bundle->LoadAsset<engine::BundleManifest>("AssetBundleManifest");
            if (!manifest) log::Error("bundle ab holds no AssetBundleManifest");
            // The downloader keeps a pointer of its own, which has to be set again whenever the
            // manifest is replaced.
            bundleDownload().manifest = manifest;
            start->manifest = true;
            start->GoOnWhenBoth();
        });
}

bool ResourceManager::HasBundleFile(std::string_view key) const {
    std::error_code error;
    auto file = BundleFileToRead(m_folders, key);
    return file && std::filesystem::is_regular_file(*file, error);
}

// Calls done when the bundle is absent or fails to load as well, because LoadManifest holds back
// next until it has been called. done is not tested and must not be empty.
void ResourceManager::LoadBuiltinBundle(std::function<void()> done) {
    const std::string key(engine::kBuiltinBundle);
    if (!bundles.count(key) && !HasBundleFile(key)) {
        log::Warning("the package holds no bundle {}: materials draw with the error shader", key);
        done();
        return;
    }
    AsyncLoadAssetBundle(key, [key, done](engine::BundlePtr bundle, std::string_view) {
        if (!bundle) log::Error("bundle {} cannot be loaded: materials draw with the error shader", key);
        done();
    });
}

void ResourceManager::InitABManifestWithoutLuaCode(std::function<void()> callback,
                                                   std::function<void(const std::string&)> failed) {
    // With a manifest in place the callback runs at once and nothing is loaded; InitABManifestData
    // has no such test and loads the manifest again.
    if (manifest) {
        if (callback) callback();
        return;
    }
    LoadManifest(
        [callback] {
            if (callback) callback();
        },
        std::move(failed));
}

void ResourceManager::InitABManifestData(std::function<void()> callback,
                                         std::function<void(const std::string&)> failed) {
    LoadManifest(
        [this, callback, failed] {
            // The update panel receives this function and may run it later, so it holds a Ref and
            // does nothing once the manager is gone.
            auto fill = [self = engine::Ref<ResourceManager>(this), callback, failed] {
                if (!self) return;
                self->luacache.emplace();
                try {
                    // The order decides which code wins: a script found in both bundles ends up
                    // with the bytes from luacode, which is filled last.
                    self->FillCodeCache("luadata");
                    self->FillCodeCache("luacode");
                } catch (const std::exception& e) {
                    if (!failed) throw;
                    failed(e.what());
                    return;
                }
                log::Error("load abundle over!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
                if (callback) callback();
            };
            if (m_showUpdatePanel)
                m_showUpdatePanel(fill);
            else
                fill();
        },
        failed);
}

void ResourceManager::FillCodeCache(const std::string& name) {
    auto bundle = LoadAssetBundle(name);
    if (bundle) {
        bundle->LoadAllAssets();
        for (auto& path : bundle->GetAllAssetNames()) {
            auto text = std::dynamic_pointer_cast<engine::TextAsset>(bundle->LoadAssetAtPath(path));
            if (!text) continue;
            if (luacache->count(path))
                log::Warning("script {} is in two code bundles; the one in {} is kept", path, name);
            (*luacache)[path] = text->bytes();
        }
    }
    // Comes before the test below, so that a null entry is erased too and a later attempt reads
    // the file again. The script bytes are in the cache by now, so the bundle is no longer needed.
    CleanAssetBundle(name);
    if (!bundle) throw Error("the code bundle {}.ab cannot be read", name);
}

std::optional<std::string> ResourceManager::getLuaCode(const std::string& key) const {
    if (!luacache) return std::nullopt;
    auto found = luacache->find(key);
    if (found == luacache->end()) return std::nullopt;
    return found->second;
}

// Gives each script out once: a second request for the same key finds nothing, logs an error and
// returns nullopt. getLuaCode copies the bytes and leaves the entry in place.
std::optional<std::string> ResourceManager::getLuaCodeAndReleaseBytes(const std::string& key) {
    if (luacache) {
        if (auto found = luacache->find(key); found != luacache->end()) {
            std::string bytes = std::move(found->second);
            luacache->erase(found);
            return bytes;
        }
    }
    log::Error("no this memory :" + key);
    return std::nullopt;
}

}  // namespace kv
