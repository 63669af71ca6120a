/*
 * Registration only stores BindNet as a callback and names the two managers for start-up; the
 * script tables are filled later, when BindNet runs on a state.
 */
#include "net/net_bindings.h"

#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "net/http_manager.h"
#include "net/network_manager.h"
#include "script/state.h"

namespace kv {

void BindNet(script::State& state) {
    auto zuravodado = state.ModuleAt("ZuravodadO");
    BindByteBuffer(zuravodado);
    auto managers = zuravodado.Sub("Manager");
    BindHttpManager(managers);
    BindNetworkManager(managers);
}

void RegisterNet() {
    ScriptBindings::Instance().Add("net", BindNet);
    ManagerStartup::Instance().Set<HttpManager>();
    ManagerStartup::Instance().Set<NetworkManager>();
}

}  // namespace kv
