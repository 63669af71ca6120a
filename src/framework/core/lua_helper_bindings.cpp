#include "framework/core/core_bindings.h"
#include "framework/core/lua_helper.h"
#include "script/state.h"

namespace kv {

void BindLuaHelper(script::State& state) {
    state.Global()
        .Class<LuaHelper>("LuaHelper")
        .StaticMethod("GetType", [](std::string name) { return LuaHelper::GetType(name); })
        .StaticMethod("GetResManager", &LuaHelper::GetResManager)
        .StaticMethod("GetNetManager", &LuaHelper::GetNetManager)
        .StaticMethod("GetMusicManager", &LuaHelper::GetMusicManager)
        .StaticMethod("GetHttpManager", &LuaHelper::GetHttpManager)
        .StaticMethod("GetAssetManager", &LuaHelper::GetAssetManager)
        .StaticMethod("GetEntityManager", &LuaHelper::GetEntityManager)
        .StaticMethod("GetInterfaceManager", &LuaHelper::GetInterfaceManager)
        .StaticMethod("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc);
}

}  // namespace kv
