/*
 * Reaches the script host by its registered name and passes calls, look-ups and memory requests on
 * to it. The host is looked up again on every use, and when there is none the functions return an
 * empty result or do nothing.
 */
#include "framework/core/util_script.h"

#include "base/text.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"

namespace kv::Util {
namespace {

LuaManager* Host() { return AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua); }

}  // namespace

std::optional<script::ValueList> CallMethod(std::string_view module, std::string_view func,
                                            std::span<const script::Value> args) {
    auto* host = Host();
    if (!host) return std::nullopt;
    // The cut is made on the joined name, so it covers both parts: module "Panel(Clone)" and func
    // "Show" become "Panel.Show".
    std::string name = text::ReplaceAll(std::string(module) + "." + std::string(func), "(Clone)", "");
    return host->CallFunction(name, args);
}

std::optional<script::ValueList> CallMethodV2(std::string_view fullFuncName, std::span<const script::Value> args) {
    auto* host = Host();
    if (!host) return std::nullopt;
    return host->CallFunction(fullFuncName, args);
}

script::LuaFunction FindMethodV2(std::string_view fullFuncName) {
    auto* host = Host();
    // The host can exist without a script state, so both are checked before the look-up.
    return host && host->lua() ? host->lua()->GetFunction(fullFuncName, false) : script::LuaFunction();
}

void CountNativeBytes(size_t bytes) {
    if (auto* host = Host(); host && host->lua()) host->lua()->CountNativeBytes(bytes);
}

void ClearMemory() { ClearLuaMemory(); }

void ClearLuaMemory() {
    if (auto* host = Host()) host->LuaGC();
}

}  // namespace kv::Util
