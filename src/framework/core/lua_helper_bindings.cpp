/*
 * Publishes the native lookup helper to scripts as a class of static methods, so a script calls
 * them without making an object. BindLuaHelper is one of the bindings that ScriptBindings runs
 * over a state when the script host is created, before its start script runs.
 */
#include "framework/core/core_bindings.h"
#include "framework/core/lua_helper.h"
#include "script/state.h"

namespace kv {

void BindLuaHelper(script::State& state) {
    // GetType goes through a lambda that takes an owned string, which stays alive while the
    // string_view parameter refers to it. The other methods are bound directly by address. Manager
    // getters return a View pointer, and a null one reaches the script as nil.
    state.Global()
        .Class<LuaHelper>("LuaHelper")
        .Doc("Where scripts find the managers.")
        .StaticMethod("GetType", [](std::string name) { return LuaHelper::GetType(name); })
        .Doc("The class table of a full class name (\"ZuravodadO.ByteBuffer\"), or nil.")
        .StaticMethod("GetResManager", &LuaHelper::GetResManager)
        .Doc("The bundle manager, or nil before it is registered.")
        .StaticMethod("GetNetManager", &LuaHelper::GetNetManager)
        .Doc("The network manager, or nil.")
        .StaticMethod("GetMusicManager", &LuaHelper::GetMusicManager)
        .Doc("The music manager, or nil.")
        .StaticMethod("GetHttpManager", &LuaHelper::GetHttpManager)
        .Doc("The HTTP manager, or nil.")
        .StaticMethod("GetAssetManager", &LuaHelper::GetAssetManager)
        .Doc("The typed loader, or nil.")
        .StaticMethod("GetEntityManager", &LuaHelper::GetEntityManager)
        .Doc("The entity registry, or nil.")
        .StaticMethod("GetInterfaceManager", &LuaHelper::GetInterfaceManager)
        .Doc("The application command router, or nil.")
        .StaticMethod("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc)
        .Doc("Logs the text and its length (while AppConst.CanDebug), then calls the function with the text.");
}

}  // namespace kv
