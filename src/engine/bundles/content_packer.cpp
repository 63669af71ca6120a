/*
 * Packs content roots into a package folder. Packer::Run gathers the sources of all roots, a later
 * root replacing what an earlier one gave under the same path, and reads and checks each bundle
 * asset. Write then resolves the references between bundles, and only after that clears the old
 * package and writes the new one. Dependencies are known only once ResolveRefs has run, and both
 * the bundle indexes and the manifest need them. Put records an MD5 for each file it writes, from
 * which the closing file list is made.
 */
#include "engine/bundles/content_packer.h"

#include "base/error.h"
#include "base/files.h"
#include "base/hash.h"
#include "base/text.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/json_values.h"

#include <algorithm>
#include <map>
#include <set>

namespace kv::engine {
namespace {

namespace fs = std::filesystem;

// A plain file of a root may take only the last of these names; ReadFiles refuses the others,
// since the packer writes them itself.
constexpr std::string_view kManifestBundle = "ab";
constexpr std::string_view kCodeBundle = "luacode.ab";
constexpr std::string_view kDataBundle = "luadata.ab";
constexpr std::string_view kFileList = "files.txt";
constexpr std::string_view kVersionFile = "game_version.txt";

/// One source file, as the root it came from shows it.
struct Source {
    fs::path file;
    std::string shown;  // the path below its root, for reports
};

[[noreturn]] void Broken(const Source& source, std::string_view problem) {
    throw Error("{}: {}", source.shown, problem);
}

/// One asset of a bundle being packed.
struct PackedAsset {
    Source source;
    std::string name, path;
    AssetKind kind;
    // The bytes, and for JSON kinds the document, stay empty while sources are gathered; Check
    // fills them.
    std::string bytes;
    std::optional<Json> document;
};

struct PackedBundle {
    std::map<std::string, PackedAsset> assets;  // by asset path
    std::set<std::string> dependencies;
};

std::string Generic(const fs::path& path) { return path.generic_string(); }

/// Regular files below a folder in a fixed order, with their paths below it.
std::vector<std::pair<fs::path, std::string>> FilesBelow(const fs::path& folder) {
    std::vector<std::pair<fs::path, std::string>> found;
    // A missing folder gives an empty list, so a root need not have all of lua, bundles and files.
    if (!fs::is_directory(folder)) return found;
    for (auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::string below = Generic(fs::relative(entry.path(), folder));
        found.emplace_back(entry.path(), below);
    }
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return found;
}

// One part that starts with a dot hides the file, so "ui/.old/a.png" is skipped as well as
// ".a.png".
bool Hidden(const std::string& below) {
    for (auto& part : text::Split(below, '/'))
        if (part.starts_with(".")) return true;
    return false;
}

std::string NameWithoutEnding(const std::string& below) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // base. Only the last ending goes: "Data/hero.skin.lua" gives "hero.skin", and ".lua" stays
    // whole.
    std::string base = below.substr(below.find_last_of('/') + 1);
    auto dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

class Packer {
public:
    explicit Packer(const ContentPackOptions& options) : m_options(options) {}

    void Run() {
        // Indexing creates both script bundles, so the package holds them even when no root has
        // scripts.
        m_bundles[std::string(kCodeBundle)];
        m_bundles[std::string(kDataBundle)];
        for (auto& root : m_options.roots) {
            if (!fs::is_directory(root)) throw Error("{}: not a content folder", root.string());
            std::set<std::string> seen;  // asset keys of this root, to catch two files that become one asset
            AddScripts(root, seen);
            AddBundles(root, seen);
            AddFiles(root);
        }
        // Checking waits until the roots are all in, so an asset that a later root replaced is not
        // read.
        for (auto& [key, bundle] : m_bundles)
            for (auto& [path, asset] : bundle.assets) Check(key, bundle, asset);
        Write();
    }

private:
    // The key is the lower-case asset path, so "A.png" and "a.png" in one folder clash. The set is
    // fresh for each root: the same key in two roots is a replacement, not an error.
    void Claim(std::set<std::string>& seen, const std::string& key, const Source& source) {
        if (!seen.insert(key).second) Broken(source, fmt::format("another file of this root also gives '{}'", key));
    }

    void AddScripts(const fs::path& root, std::set<std::string>& seen) {
        for (auto& [file, below] : FilesBelow(root / "lua")) {
            if (Hidden(below) || !below.ends_with(".lua")) continue;
            Source source{file, "lua/" + below};
            std::string path = ScriptAssetPath(below);
            // "Data/Hero.lua" goes to luadata.ab as "assets/lua/data/hero.lua.bytes", with the
            // name "Hero".
            auto& bundle = m_bundles[std::string(below.starts_with("Data/") ? kDataBundle : kCodeBundle)];
            Claim(seen, path, source);
            bundle.assets[path] = PackedAsset{source, NameWithoutEnding(below), path, AssetKind::Text, {}, {}};
        }
    }

    void AddBundles(const fs::path& root, std::set<std::string>& seen) {
        for (auto& [file, below] : FilesBelow(root / "bundles")) {
            if (Hidden(below)) continue;
            Source source{file, "bundles/" + below};
            auto parts = text::Split(below, '/');
            // The first folder ending in .ab closes the bundle key; the last part is the file and
            // cannot be that folder. "UI/Main.ab/Icons/Hero.png" stops at 1, giving the key
            // "UI/Main.ab" and the inside path "Icons/Hero.png".
            size_t folder = 0;
            while (folder + 1 < parts.size() && !text::ToLowerAscii(parts[folder]).ends_with(".ab")) ++folder;
            if (folder + 1 >= parts.size()) Broken(source, "lies in no NAME.ab folder");
            std::string key, inside;
            for (size_t i = 0; i < parts.size(); ++i) {
                std::string& part = i <= folder ? key : inside;
                if (!part.empty()) part += '/';
                part += parts[i];
            }
            key = text::ToLowerAscii(key);
            if (key == kCodeBundle || key == kDataBundle || key == kManifestBundle)
                Broken(source, fmt::format("bundle '{}' is made from lua/ and cannot be a folder", key));
            auto kind = KindOfFile(inside);
            if (!kind || *kind == AssetKind::Manifest) Broken(source, "is no kind of asset a bundle can hold");
            // Cutting three characters drops the ".ab" that the search above made sure of:
            // "ui/main.ab" and "Icons/Hero.png" give "assets/ui/main/icons/hero.png".
            std::string path = "assets/" + key.substr(0, key.size() - 3) + "/" + text::ToLowerAscii(inside);
            Claim(seen, path, source);
            m_bundles[key].assets[path] = PackedAsset{source, NameWithoutEnding(inside), path, *kind, {}, {}};
        }
    }

    // Plain files keep their spelling and are not claimed: the key is the path itself, so one root
    // cannot give it twice. A later root replaces the file.
    void AddFiles(const fs::path& root) {
        for (auto& [file, below] : FilesBelow(root / "files")) {
            if (Hidden(below)) continue;
            m_files[below] = Source{file, "files/" + below};
        }
    }

    void Check(const std::string& key, PackedBundle& bundle, PackedAsset& asset) {
        asset.bytes = files::Read(asset.source.file);
        // Text returns before the format checks, and only text from lua/ is passed to checkScript;
        // a text file inside a bundle folder is packed as it is.
        if (asset.kind == AssetKind::Text) {
            if (m_options.checkScript && asset.source.shown.starts_with("lua/"))
                if (auto problem = m_options.checkScript("@" + asset.source.shown, asset.bytes))
                    Broken(asset.source, *problem);
            return;
        }
        try {
            if (!IsJsonKind(asset.kind)) {
                CheckEncodedBytes(FormatOfFile(asset.path), asset.bytes);
                return;
            }
            asset.document = ParseJson(asset.bytes);
            CheckJsonAsset(asset.kind, *asset.document);
            if (m_options.componentTypes && (asset.kind == AssetKind::Template || asset.kind == AssetKind::Scene))
                CheckObjectTreeFields(asset.kind, *asset.document, *m_options.componentTypes);
        } catch (const std::exception& e) {
            Broken(asset.source, e.what());
        }
        m_pendingRefs.push_back({key, &bundle, &asset});
    }

    // Each reference is matched by name, and by kind when it gives one, the way Bundle::FindEntry
    // looks it up at load time, so a missing target already shows while packing.
    void ResolveRefs() {
        for (auto& [key, bundle, asset] : m_pendingRefs) {
            ForEachAssetRef(*asset->document, [&](const Json& value, const std::string& place) {
                AssetRef ref = ReadAssetRef(value, place);
                std::string target = ref.bundle.empty() ? key : ref.bundle;
                auto found = m_bundles.find(target);
                if (found == m_bundles.end())
                    Broken(asset->source,
                           fmt::format("at {}: refers to bundle '{}', which no root holds", place, target));
                bool held = std::any_of(found->second.assets.begin(), found->second.assets.end(), [&](auto& entry) {
                    return entry.second.name == ref.asset && (!ref.kind || entry.second.kind == *ref.kind);
                });
                if (!held)
                    Broken(asset->source, fmt::format("at {}: refers to asset '{}', which bundle '{}' does not hold",
                                                      place, ref.asset, target));
                // A reference within the same bundle is no dependency, and the set drops repeats.
                if (target != key) bundle->dependencies.insert(target);
            });
        }
    }

    /// Every bundle that key depends on, directly or not, deepest first; a cycle lists each bundle once.
    void Collect(const std::string& key, const std::string& start, std::set<std::string>& visited,
                 std::vector<std::string>& order) {
        // A bundle is added after its own dependencies: with a on b and c, and b on c, a gets c,
        // b. Skipping start keeps a bundle out of its own list when a cycle leads back to it.
        // Indexing m_bundles adds nothing here, as ResolveRefs has refused unknown targets.
        for (auto& dependency : m_bundles[key].dependencies) {
            if (dependency == start || !visited.insert(dependency).second) continue;
            Collect(dependency, start, visited, order);
            order.push_back(dependency);
        }
    }

    void Put(const std::string& relative, const std::string& bytes) {
        auto target = files::SafeJoin(m_folder, relative);
        if (!target) throw Error("{}: cannot be written into the package", relative);
        files::WriteReplacing(*target, bytes);
        m_written[relative] = hash::Md5Hex(bytes);
    }

    /// Reads the plain files and refuses those that would take a name the packer writes.
    std::map<std::string, std::string> ReadFiles() {
        std::map<std::string, std::string> read;
        for (auto& [below, source] : m_files) {
            if (below == kFileList || below == kManifestBundle || m_bundles.count(below))
                Broken(source, "takes the name of a file the packer makes");
            read[below] = files::Read(source.file);
            if (below == kVersionFile) CheckVersionRecord(source, read[below]);
        }
        return read;
    }

    void Write() {
        // Everything is checked before the old package is removed, so a broken source leaves it as it was.
        ResolveRefs();
        auto plainFiles = ReadFiles();
        m_folder = m_options.out / "ANDROID";
        fs::create_directories(m_folder);
        files::RemoveContents(m_folder);

        Json manifest = {{"bundles", Json::object()}};
        for (auto& [key, bundle] : m_bundles) {
            std::set<std::string> visited;
            std::vector<std::string> all;
            Collect(key, key, visited, all);
            // The manifest takes the full list, while the bundle's own index below takes just the
            // direct dependencies.
            manifest["bundles"][key] = all;
            BundleWriter writer(key);
            writer.SetDependencies({bundle.dependencies.begin(), bundle.dependencies.end()});
            for (auto& [path, asset] : bundle.assets) writer.AddAsset(asset.name, path, asset.kind, asset.bytes);
            Put(key, writer.Write());
        }
        // Braces, because with parentheses this line would declare a function.
        BundleWriter manifestBundle{std::string(kManifestBundle)};
        manifestBundle.AddAsset("AssetBundleManifest", "assetbundlemanifest", AssetKind::Manifest, manifest.dump(1));
        Put(std::string(kManifestBundle), manifestBundle.Write());

        for (auto& [below, bytes] : plainFiles) Put(below, bytes);
        if (!m_written.count(std::string(kVersionFile))) Put(std::string(kVersionFile), DefaultVersionRecord());

        std::string list;
        // The map gives the lines in path order, one "path|md5" each. The list is written without
        // Put, so it does not name itself.
        for (auto& [path, md5] : m_written) list += path + "|" + md5 + "\n";
        files::WriteReplacing(m_folder / kFileList, list);
    }

    static void CheckVersionRecord(const Source& source, const std::string& bytes) {
        try {
            if (!ParseJson(bytes).is_object()) Broken(source, "needs one JSON object");
        } catch (const std::exception& e) {
            // An error from Broken above is caught here too; it already begins with the shown path
            // and passes on without a second prefix.
            if (std::string_view(e.what()).starts_with(source.shown)) throw;
            Broken(source, e.what());
        }
    }

    /// A version record with every text empty and resource updates off, members in the order the client writes.
    static std::string DefaultVersionRecord() {
        // Put together as text so that the members keep the order given here.
        std::string record = "{";
        for (auto member : {"version_down_url", "version_down_url_ex", "server_version", "code_version", "update_res",
                            "res_version", "res_web_url", "serverlist_url", "ios_link", "android_link", "describute",
                            "notice_url", "info", "memory", "filesMD5"}) {
            if (record.size() > 1) record += ',';
            record += fmt::format("\"{}\":{}", member, std::string_view(member) == "update_res" ? "false" : "\"\"");
        }
        return record + "}";
    }

    // The pointers lead into m_bundles and its asset maps; map elements keep their address when
    // others are added.
    struct PendingRefs {
        std::string key;
        PackedBundle* bundle;
        PackedAsset* asset;
    };

    const ContentPackOptions& m_options;
    std::map<std::string, PackedBundle> m_bundles;  // by key
    std::map<std::string, Source> m_files;          // by path below files/
    std::vector<PendingRefs> m_pendingRefs;
    std::map<std::string, std::string> m_written;  // path in the package -> MD5
    fs::path m_folder;
};

}  // namespace

std::string ScriptAssetPath(const std::string& pathBelowLua) {
    // Lower-casing first lets an ending such as ".LUA" be dropped too. A path without the ending
    // still gets ".lua.bytes": "Main" gives "assets/lua/main.lua.bytes".
    std::string lower = text::ToLowerAscii(pathBelowLua);
    if (lower.ends_with(".lua")) lower.resize(lower.size() - 4);
    return "assets/lua/" + lower + ".lua.bytes";
}

void PackContent(const ContentPackOptions& options) { Packer(options).Run(); }

}  // namespace kv::engine
