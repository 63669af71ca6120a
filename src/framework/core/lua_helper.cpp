/*
 * Gives scripts a way to reach native managers and script class tables. The getters fetch a
 * manager from the facade's registry as its base View, so the answer follows what is registered at
 * that moment. GetType goes through the script host instead, and OnJsonCallFunc hands a text back
 * to a script function.
 */
#include "framework/core/lua_helper.h"

#include "base/text.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"
#include "framework/core/util_log.h"

namespace kv {
namespace {

View* Registered(std::string_view name) { return AppFacade::Instance().GetManager<View>(name); }

}  // namespace

script::Value LuaHelper::GetType(std::string_view className) {
    auto* host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    // The host may be registered while its state is already closed, so both are checked; either
    // one missing gives nil.
    if (!host || !host->lua()) return {};
    auto found = host->lua()->Get(className);
    // A name that holds a function, number or other value also gives nil.
    return found.Is<script::LuaTable>() ? found : script::Value();
}

View* LuaHelper::GetResManager() { return Registered(ManagerName::Resource); }
View* LuaHelper::GetNetManager() { return Registered(ManagerName::Network); }
View* LuaHelper::GetMusicManager() { return Registered(ManagerName::Music); }
View* LuaHelper::GetHttpManager() { return Registered(ManagerName::Http); }
View* LuaHelper::GetAssetManager() { return Registered(ManagerName::Asset); }
View* LuaHelper::GetEntityManager() { return Registered(ManagerName::Entity); }
View* LuaHelper::GetInterfaceManager() { return Registered(ManagerName::Interface); }

void LuaHelper::OnJsonCallFunc(const std::string& data, const script::LuaFunction& func) {
    Util::LogWarning("OnJsonCallback data:>>" + data + " lenght:>>" + std::to_string(text::CodePointCount(data)));
    // An empty function leaves just the log line.
    if (func) func(data);
}

}  // namespace kv
