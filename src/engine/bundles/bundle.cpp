/*
 * Opens a bundle archive in one pass and then makes its assets on demand. Open reads and checks
 * each entry into an Item, and the constructor keeps the index apart from those items, matched by
 * position. The load methods end in LoadEntry, which makes an asset through MakeEntry and keeps
 * it; references inside JSON assets come back through Resolve into LoadEntry, of this bundle or
 * another. Unload drops the items, after which LoadEntry gives null.
 */
#include "engine/bundles/bundle.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/bundles/asset_forms.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/bundle_directory.h"
#include "engine/bundles/json_values.h"
#include "engine/bundles/model_source.h"
#include "engine/bundles/zip_archive.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"

#include <map>

namespace kv::engine {
namespace {

// Leaves out the bundle's name, which Open puts in front: "bundle 'ui.ab': its index is wrong: it
// lists no assets".
[[noreturn]] void BadIndex(std::string_view problem) { throw Error("its index is wrong: {}", problem); }

// The contains tests come before a key is read, because a const object cannot gain a missing key.
// Dependencies may be absent, but one unknown kind refuses the whole index. Duplicate names pass,
// and FindEntry then picks the first.
std::vector<Bundle::Entry> ReadIndex(const Json& index, std::vector<std::string>& dependencies) {
    if (!index.is_object() || index.value("format", 0) != 1) BadIndex("it is not an index of format 1");
    if (!index.contains("assets") || !index["assets"].is_array()) BadIndex("it lists no assets");
    if (index.contains("dependencies")) {
        if (!index["dependencies"].is_array()) BadIndex("the dependencies are not a list of bundle keys");
        for (auto& key : index["dependencies"]) {
            if (!key.is_string()) BadIndex("the dependencies are not a list of bundle keys");
            dependencies.push_back(key.get<std::string>());
        }
    }
    std::vector<Bundle::Entry> entries;
    for (auto& asset : index["assets"]) {
        if (!asset.is_object() || !asset.contains("name") || !asset["name"].is_string() || !asset.contains("path") ||
            !asset["path"].is_string() || !asset.contains("kind") || !asset["kind"].is_string())
            BadIndex("an asset needs a name, a path and a kind");
        auto kind = KindFromName(asset["kind"].get<std::string>());
        if (!kind)
            BadIndex(fmt::format("asset '{}' has unknown kind '{}'", asset["name"].get<std::string>(),
                                 asset["kind"].get<std::string>()));
        entries.push_back({asset["name"].get<std::string>(), asset["path"].get<std::string>(), *kind});
    }
    return entries;
}

}  // namespace

// Open leaves bytes for text and for encoded kinds without a reader, a document for JSON kinds,
// and read or damaged for kinds with a reader. MakeEntry chooses its branch by the kind and by
// which of these is set.
struct Bundle::Item {
    std::string bytes;
    std::optional<Json> document;  // JSON kinds, parsed and checked when the bundle was opened
    AssetPtr read;                 // the form a reader made while the bundle was opened
    AssetPtr loaded;
    bool loading = false;
    bool damaged = false;  // its form could not be made; that was logged once
};

struct Bundle::Contents {
    std::vector<Item> items;
    std::vector<std::string> dependencies;
    std::vector<Entry> entries;
};

std::shared_ptr<Bundle> Bundle::Open(std::string name, std::string_view bytes, const AssetForms::Readers& readers) {
    try {
        ZipReader archive(bytes);
        auto contents = std::make_unique<Contents>();
        Json index = ParseJson(archive.Read(std::string(kIndexEntry)));
        contents->entries = ReadIndex(index, contents->dependencies);
        for (auto& entry : contents->entries) {
            Item item;
            try {
                item.bytes = archive.Read(entry.path);
                if (IsJsonKind(entry.kind)) {
                    item.document = ParseJson(item.bytes);
                    CheckJsonAsset(entry.kind, *item.document);
                    item.bytes.clear();
                } else if (entry.kind != AssetKind::Text) {
                    CheckEncodedBytes(FormatOfFile(entry.path), item.bytes);
                    if (auto reader = readers.find(entry.kind); reader != readers.end()) {
                        item.read =
                            reader->second(EncodedAsset(entry.name, entry.kind, FormatOfFile(entry.path), item.bytes));
                        // A reader that gives null does not fail the open: the item is marked
                        // damaged, and LoadEntry later returns null for it without another try.
                        item.damaged = !item.read;
                        item.bytes.clear();
                    }
                }
            } catch (const std::exception& e) {
                throw Error("asset '{}' ({}): {}", entry.name, entry.path, e.what());
            }
            // Items go in index order, one for each entry, since LoadEntry finds an item by its
            // entry's position.
            contents->items.push_back(std::move(item));
        }
        return std::shared_ptr<Bundle>(new Bundle(std::move(name), std::move(contents)));
    } catch (const std::exception& e) {
        throw Error("bundle '{}': {}", name, e.what());
    }
}

// The contents pointer is moved last, following the order of the members in the class, because the
// two initialisers before it still read through it.
Bundle::Bundle(std::string name, std::unique_ptr<Contents> contents)
    : m_name(std::move(name)),
      m_dependencies(std::move(contents->dependencies)),
      m_entries(std::move(contents->entries)),
      m_contents(std::move(contents)) {}

Bundle::~Bundle() = default;

std::vector<std::string> Bundle::GetAllAssetNames() const {
    std::vector<std::string> paths;
    for (auto& entry : m_entries) paths.push_back(entry.path);
    return paths;
}

// Looks only at the index, so it can still answer true after Unload.
bool Bundle::Contains(std::string_view assetName) const {
    for (auto& entry : m_entries)
        if (entry.name == assetName) return true;
    return false;
}

AssetPtr Bundle::LoadAsset(std::string_view assetName, std::optional<AssetKind> kind) {
    const Entry* entry = FindEntry(assetName, kind);
    return entry ? LoadEntry(*entry) : nullptr;
}

AssetPtr Bundle::LoadAssetAtPath(std::string_view path) {
    for (auto& entry : m_entries)
        if (entry.path == path) return LoadEntry(entry);
    return nullptr;
}

// Assets that come back null are left out, so positions need not match entries(). An error from
// one asset ends the whole call.
std::vector<AssetPtr> Bundle::LoadAllAssets() {
    std::vector<AssetPtr> assets;
    for (auto& entry : m_entries)
        if (auto asset = LoadEntry(entry)) assets.push_back(std::move(asset));
    return assets;
}

AssetPtr Bundle::LoadEntry(const Entry& entry) {
    if (!m_loaded) return nullptr;
    // The entry must be an element of m_entries, not a copy, because its address gives the index.
    auto& item = m_contents->items[&entry - m_entries.data()];
    if (item.loaded || item.damaged) return item.loaded;
    // If A refers to B and B back to A, the second request for A finds loading still set and
    // throws here instead of recursing without end.
    if (item.loading) throw Error("bundle '{}', asset '{}': it refers to itself", m_name, entry.name);
    item.loading = true;
    try {
        item.loaded = MakeEntry(entry, item);
    } catch (const std::exception& e) {
        item.loading = false;
        std::string what = e.what();
        // The inner asset has already been named, so its error passes unchanged through the assets
        // that led to it.
        if (what.starts_with("bundle '")) throw;
        throw Error("bundle '{}', asset '{}': {}", m_name, entry.name, what);
    }
    item.loading = false;
    // Null from MakeEntry is remembered as damage and not tried again, whereas a thrown error
    // leaves the entry open to another attempt.
    item.damaged = !item.loaded;
    return item.loaded;
}

AssetPtr Bundle::MakeEntry(const Entry& entry, const Item& item) {
    AssetPtr made;
    if (entry.kind == AssetKind::Text) {
        made = std::make_shared<TextAsset>(entry.name, item.bytes);
    } else if (item.read) {
        made = item.read;
    } else if (!item.document) {
        made = std::make_shared<EncodedAsset>(entry.name, entry.kind, FormatOfFile(entry.path), item.bytes);
    } else {
        auto resolve = [this, &entry](const AssetRef& ref) { return Resolve(ref, entry.name); };
        bool tree = entry.kind == AssetKind::Template || entry.kind == AssetKind::Scene;
        made = MakeJsonAsset(entry.kind, entry.name, *item.document, resolve,
                             tree ? &Engine::Current().Service<ComponentTypes>() : nullptr,
                             fmt::format("bundle '{}', asset '{}'", m_name, entry.name));
    }
    // The registered form has the last word: it can replace the asset, or give null, which
    // LoadEntry records as damage. Without an engine the plain asset is returned.
    if (!Engine::Running()) return made;
    const auto* form = Engine::Current().Service<AssetForms>().Find(entry.kind);
    return form ? (*form)(made, *this) : made;
}

AssetPtr Bundle::Resolve(const AssetRef& ref, const std::string& from) {
    Bundle* owner = this;
    std::shared_ptr<Bundle> other;
    if (!ref.bundle.empty() && ref.bundle != m_name) {
        if (Engine::Running()) other = Engine::Current().Service<BundleDirectory>().Find(ref.bundle);
        if (!other) throw Error("refers to bundle '{}', which is not loaded", ref.bundle);
        owner = other.get();
    }
    const Entry* entry = owner->FindEntry(ref.asset, ref.kind);
    if (!entry) throw Error("refers to asset '{}', which bundle '{}' does not hold", ref.asset, owner->name());
    // A damaged model, texture or clip has logged its line; the reference stays empty and the rest still loads.
    AssetPtr asset = owner->LoadEntry(*entry);
    if (!asset || ref.part.empty()) return asset;
    auto model = std::dynamic_pointer_cast<ModelSource>(asset);
    if (!model) throw Error("picks part '{}' out of asset '{}', which is not a model", ref.part, ref.asset);
    AssetPtr part = model->FindPart(ref.part);
    // An unknown part is logged and gives null, while an unknown bundle or asset throws and fails
    // the asset that refers to it.
    if (!part)
        log::Error("bundle '{}', asset '{}': model '{}' has no mesh, material or clip '{}'", m_name, from, ref.asset,
                   ref.part);
    return part;
}

const Bundle::Entry* Bundle::FindEntry(std::string_view assetName, std::optional<AssetKind> kind) const {
    for (auto& entry : m_entries)
        if (entry.name == assetName && (!kind || entry.kind == *kind)) return &entry;
    return nullptr;
}

void Bundle::Unload(bool /*unloadAllLoadedObjects*/) {
    // Assets are shared records: whoever still holds one keeps it whole, so unloading only lets go of ours.
    m_loaded = false;
    // LoadEntry tests m_loaded before it indexes, since the items are now gone while m_entries
    // stays.
    m_contents->items.clear();
}

}  // namespace kv::engine
