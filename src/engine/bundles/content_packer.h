#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::engine {

class ComponentTypes;

/// Turns content folders into the packaged data folder `OUT/ANDROID/`: the code bundles "luacode.ab" and
/// "luadata.ab" from lua/**/*.lua, a bundle for each bundles/**/NAME.ab/ folder, the files of files/** as they are,
/// the manifest bundle "ab", "files.txt" (path|MD5 of every file written) and "game_version.txt". A later root
/// overrides an earlier one file by file; the same input gives the same bytes.
struct ContentPackOptions {
    std::vector<std::filesystem::path> roots;
    std::filesystem::path out;
    /// Checks a script's syntax; returns the place and problem ("12: 'end' expected") or nothing when it is sound.
    std::function<std::optional<std::string>(const std::string& chunkName, const std::string& source)> checkScript;
    /// The component types that templates and scenes may name; when given, each component's type, fields and
    /// values are checked against them.
    const ComponentTypes* componentTypes = nullptr;
};

/// Packs the content. Raises kv::Error for a broken source, naming its file and the place in it
/// ("bundles/ui/bag.ab/Cell.template: line 3, column 7: ...").
void PackContent(const ContentPackOptions& options);

/// The path of a script in the code cache: "assets/lua/" + the lower-case path below lua/ + ".lua.bytes".
std::string ScriptAssetPath(const std::string& pathBelowLua);

}  // namespace kv::engine
