#pragma once

#include "script/value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

/// Calls of script functions by name and the script memory, through the script host registered as "LuaScriptMgr".
namespace kv::Util {

/// Calls the script function "<module>.<func>", every "(Clone)" removed from the name: its results, or nothing
/// when there is no script host, no such function (the host logs that) or no result. A script error is raised.
std::optional<script::ValueList> CallMethod(std::string_view module, std::string_view func,
                                            std::span<const script::Value> args = {});
/// Calls the script function of the dotted name exactly as passed.
std::optional<script::ValueList> CallMethodV2(std::string_view fullFuncName, std::span<const script::Value> args = {});

/// The script function of the dotted name, for a caller that calls it many times in a row; an empty handle when there
/// is no script host or no such function (nothing is logged then).
script::LuaFunction FindMethodV2(std::string_view fullFuncName);

template <class... Args>
std::optional<script::ValueList> CallMethodV2With(std::string_view fullFuncName, Args&&... args) {
    const script::Value values[] = {script::Value(std::forward<Args>(args))..., script::Value()};
    return CallMethodV2(fullFuncName, std::span<const script::Value>(values, sizeof...(Args)));
}

/// Counts native memory that a value handed to the scripts keeps alive, for the collector (State::CountNativeBytes).
void CountNativeBytes(size_t bytes);

/// Frees what is no longer referenced: a full collection of the script state.
void ClearMemory();
void ClearLuaMemory();

}  // namespace kv::Util
