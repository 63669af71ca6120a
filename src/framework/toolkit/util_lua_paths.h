#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Search folders of script files, for the scripts' own use; the script host itself reads the code cache.
namespace kv::Util {

/// Resolves a module name ("Logic.Network", "Logic.Network.lua") to a script file in the search folders, adding
/// the data folder's "lua/" when there are none.
std::string LuaPath(std::string_view name);
/// Adds a folder, with '/' appended, unless the text as passed is listed already.
void AddLuaPath(std::string_view path);
/// The first folder + fileName that exists; else the last one tried; fileName itself with no folders.
std::string SearchLuaPath(std::string_view fileName);
/// Removes the first entry equal to the text as passed.
void RemoveLuaPath(std::string_view path);
const std::vector<std::string>& LuaPaths();

}  // namespace kv::Util
