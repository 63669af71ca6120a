#pragma once

#include "engine/bundles/asset_forms.h"
#include "engine/bundles/asset_kind.h"
#include "engine/core/asset.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

struct AssetRef;

/// An asset bundle: a zip archive with an index of its assets and the bundles they refer to. Opening reads and
/// checks the whole archive, so that a cut or damaged bundle is refused up front with an error naming it; loading
/// an asset then makes it from the checked contents and keeps it until the bundle is unloaded.
class Bundle {
public:
    /// One asset as the index lists it.
    struct Entry {
        std::string name;  // the file's name without its ending
        std::string path;  // the lower-case project path, also the archive entry
        AssetKind kind;
    };

    /// The name of the index entry of every bundle archive.
    static constexpr std::string_view kIndexEntry = "index.json";

    /// Opens a bundle from its file's bytes, reading the encoded assets that have a reader into their form. Any
    /// thread: it touches no engine state. Raises kv::Error naming the bundle and what is wrong with it.
    static std::shared_ptr<Bundle> Open(std::string name, std::string_view bytes,
                                        const AssetForms::Readers& readers = {});

    Bundle(const Bundle&) = delete;
    ~Bundle();

    const std::string& name() const { return m_name; }
    /// The bundles that this bundle's assets refer to directly.
    const std::vector<std::string>& dependencies() const { return m_dependencies; }
    const std::vector<Entry>& entries() const { return m_entries; }
    /// The asset paths in index order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;

    /// The first asset of that name (and kind, when given), made on first use in the engine's form of its kind
    /// (AssetForms); null when the bundle has none, is unloaded or the asset is damaged (logged once). Main thread.
    /// Raises kv::Error naming the bundle, the asset and the place of what does not fit.
    AssetPtr LoadAsset(std::string_view assetName, std::optional<AssetKind> kind = std::nullopt);
    /// The first asset of that name whose type is A, or null.
    template <class A>
    std::shared_ptr<A> LoadAsset(std::string_view assetName) {
        for (auto& entry : m_entries)
            if (entry.name == assetName)
                if (auto typed = std::dynamic_pointer_cast<A>(LoadEntry(entry))) return typed;
        return nullptr;
    }
    /// The asset at a path of GetAllAssetNames, or null.
    AssetPtr LoadAssetAtPath(std::string_view path);
    /// Makes every asset; the loaded ones in index order.
    std::vector<AssetPtr> LoadAllAssets();

    /// Drops the contents and the loaded assets (users that hold an asset keep it). Afterwards the bundle loads
    /// nothing.
    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return m_loaded; }

private:
    struct Contents;
    Bundle(std::string name, std::unique_ptr<Contents> contents);
    AssetPtr LoadEntry(const Entry& entry);
    struct Item;
    AssetPtr MakeEntry(const Entry& entry, const Item& item);
    /// The asset a reference of asset `from` names; raises kv::Error when it names nothing.
    AssetPtr Resolve(const AssetRef& ref, const std::string& from);
    const Entry* FindEntry(std::string_view assetName, std::optional<AssetKind> kind) const;

    std::string m_name;
    std::vector<std::string> m_dependencies;
    std::vector<Entry> m_entries;
    std::unique_ptr<Contents> m_contents;
    bool m_loaded = true;
};

using BundlePtr = std::shared_ptr<Bundle>;

}  // namespace kv::engine
