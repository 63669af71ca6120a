#include "net/byte_buffer.h"
#include "net/net_bindings.h"
#include "net/network_manager.h"
#include "script/state.h"

namespace kv {

void BindNetworkManager(script::Module& module) {
    module.Class<NetworkManager, View>("NetworkManager")
        .Method("SendConnect", &NetworkManager::SendConnect)
        .Method("SendConnetPlayerServer", &NetworkManager::SendConnetPlayerServer)
        .Method("SendConnectPlayerServerByNewSocket", &NetworkManager::SendConnectPlayerServerByNewSocket)
        .Method("ClosePreSocket", &NetworkManager::ClosePreSocket)
        .Method("CloseCurConnect", &NetworkManager::CloseCurConnect)
        .Method("SendMessage", &NetworkManager::SendMessage)
        .StaticMethod("AddEvent", &NetworkManager::AddEvent)
        .Method("OnInit", &NetworkManager::OnInit)
        .Method("Unload", &NetworkManager::Unload)
        .Method("CallMethod", [](NetworkManager& manager, const std::string& func, script::VarArgs args) {
            return manager.CallMethod(func, args.values).value_or(script::ValueList{});
        });
}

}  // namespace kv
