/*
 * Exposes NetworkManager to the scripts as a subclass of View. The entries forward straight to the
 * C++ methods, except CallMethod, which goes through a small adapter for its variable arguments
 * and optional result.
 */
#include "net/byte_buffer.h"
#include "net/net_bindings.h"
#include "net/network_manager.h"
#include "script/state.h"

namespace kv {

// Each Doc describes the entry just before it, so the two have to move together. The names are
// what scripts call, odd spellings included; renaming one breaks its callers. The connect event
// numbers in the texts are literals and must be kept equal to the Protocal constants by hand.
// AddEvent is a static entry because it takes no object and looks the manager up itself.
void BindNetworkManager(script::Module& module) {
    module.Class<NetworkManager, View>("NetworkManager")
        .Doc("The game server connection, `LuaHelper.GetNetManager()`: frames sent and received as byte buffers.")
        .Method("SendConnect", &NetworkManager::SendConnect)
        .Doc(
            "Drops the current connection and connects a login connection to AppConst.SocketAddress and SocketPort; "
            "its connect event is 100001.")
        .Method("SendConnetPlayerServer", &NetworkManager::SendConnetPlayerServer)
        .Doc("The same as a game connection; its connect event is 100004.")
        .Method("SendConnectPlayerServerByNewSocket", &NetworkManager::SendConnectPlayerServerByNewSocket)
        .Doc("Keeps the current connection open as the previous one and connects a new game connection.")
        .Method("ClosePreSocket", &NetworkManager::ClosePreSocket)
        .Doc("Closes the previous connection.")
        .Method("CloseCurConnect", &NetworkManager::CloseCurConnect)
        .Doc("Closes the current connection; answers false.")
        .Method("SendMessage", &NetworkManager::SendMessage)
        .Doc(
            "Sends the buffer (a 2-byte command and the body) and closes it; false while not connected or while too "
            "much waits unsent.")
        .StaticMethod("AddEvent", &NetworkManager::AddEvent)
        .Doc("Queues an event for Network.OnSocket(id, buffer) at the next frame.")
        .Method("OnInit", &NetworkManager::OnInit)
        .Doc("Calls Network.Start, then empties the event queue.")
        .Method("Unload", &NetworkManager::Unload)
        .Doc("Calls Network.Unload.")
        .Method("CallMethod",
                [](NetworkManager& manager, const std::string& func, script::VarArgs args) {
                    // An absent result becomes an empty list, so a script gets an array in both
                    // cases and cannot tell a call without a result from one that returned
                    // nothing.
                    return manager.CallMethod(func, args.values).value_or(script::ValueList{});
                })
        .Doc("Calls the script function Network.NAME with the arguments; its results as an array.");
}

}  // namespace kv
