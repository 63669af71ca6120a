/*
 * Keeps an ordered list of search folders and resolves module names against it. LuaPath turns a
 * name into a relative file, fills an empty list with the default folder and leaves the rest to
 * SearchLuaPath, where earlier folders win.
 */
#include "framework/toolkit/util_lua_paths.h"

#include "base/text.h"
#include "engine/core/engine.h"
#include "framework/core/app_const.h"

#include <algorithm>
#include <filesystem>

namespace kv::Util {
namespace {

// Held as a service of the current engine, so all functions here work on one list.
struct SearchFolders {
    std::vector<std::string> luaPaths;
};

std::vector<std::string>& Folders() { return engine::Engine::Current().Service<SearchFolders>().luaPaths; }

}  // namespace

const std::vector<std::string>& LuaPaths() { return Folders(); }

void AddLuaPath(std::string_view path) {
    auto& folders = Folders();
    if (std::find(folders.begin(), folders.end(), path) != folders.end()) return;
    std::string folder(path);
    if (!folder.ends_with('/')) folder += '/';
    folders.push_back(std::move(folder));
}

void RemoveLuaPath(std::string_view path) {
    auto& folders = Folders();
    if (auto found = std::find(folders.begin(), folders.end(), path); found != folders.end()) folders.erase(found);
}

std::string SearchLuaPath(std::string_view fileName) {
    std::string candidate(fileName);
    for (auto& folder : Folders()) {
        candidate = folder + std::string(fileName);
        // With an error code, an unreadable path counts as not found instead of throwing.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
    }
    return candidate;
}

std::string LuaPath(std::string_view name) {
    std::string module(name);
    // Cut before the dots become slashes; otherwise "Logic.Network.lua" would end up as
    // "Logic/Network/lua.lua".
    if (text::ToLowerAscii(module).ends_with(".lua")) module.resize(module.rfind('.'));
    module = text::ReplaceAll(module, ".", "/");
    if (Folders().empty()) AddLuaPath(AppConst::Instance().RESOURCES_DATA_PATH().value_or("") + "lua/");
    return SearchLuaPath(module + ".lua");
}

}  // namespace kv::Util
