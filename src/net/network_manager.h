#pragma once

#include "framework/core/view.h"
#include "net/net_socket.h"
#include "net/socket_event_queue.h"
#include "script/value.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kv {

class NetIoThreads;

/// The manager through which scripts use the server connection. It owns the current connection and, while the
/// scripts switch game servers, the previous one; it connects to the address and port of the configuration, sends
/// the scripts' messages and keeps the socket event queue, which the game manager has delivered once a frame, one
/// call of `Network.OnSocket` each, oldest first. Connections are opened only by the scripts.
class NetworkManager final : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Network;

    /// The running client's manager: set when it is created, cleared when it is destroyed.
    static NetworkManager* Instance();

    NetworkManager();
    ~NetworkManager() override;

    void OnCreate() override;
    void OnDestroy() override;

    /// Drops the current connection, makes a new one and connects it as a login connection; its connect event is
    /// Protocal::Connect.
    void SendConnect();
    /// The same as a game connection; its connect event is Protocal::ConnectPlayerServer.
    void SendConnetPlayerServer();
    /// Keeps the current connection, still open, as the previous one unless one is kept already (then the current
    /// one is dropped), and connects a new game connection.
    void SendConnectPlayerServerByNewSocket();
    void ClosePreSocket();
    /// Closes the current connection; answers false.
    bool CloseCurConnect();
    /// Sends the buffer on the current connection and closes the buffer; false while it is not connected.
    bool SendMessage(ByteBuffer& buffer);
    /// Queues an event for the scripts; nothing while no manager runs.
    static void AddEvent(int32_t eventId, std::shared_ptr<ByteBuffer> buffer);

    /// Calls `Network.Start`, then empties the queue: what was posted before is never delivered.
    void OnInit();
    /// Calls `Network.Unload`.
    void Unload();
    /// Calls the script function "Network.<func>".
    std::optional<script::ValueList> CallMethod(std::string_view func, std::span<const script::Value> args = {});

    /// The current connection; a closed one is made with the manager and whenever there is none.
    NetSocket& SocketClient();
    std::unique_ptr<NetSocket> getNewSocket();
    NetSocket* preSocket() const { return m_preSocket.get(); }
    SocketEventQueue& netEvents() { return m_netEvents; }

    /// Delivers the queued events to `Network.OnSocket`; a script error is logged and delivery goes on.
    static void UpdateEvent();

private:
    void Drop(std::unique_ptr<NetSocket> connection);

    std::unique_ptr<NetIoThreads> m_io;  // outlives every connection below
    SocketEventQueue m_netEvents;
    // Dropped connections are not closed: like any other they deliver what still arrives until they fail or their
    // server closes them. Closed ones are let go at the next connect.
    std::vector<std::unique_ptr<NetSocket>> m_dropped;
    std::unique_ptr<NetSocket> m_socket;
    std::unique_ptr<NetSocket> m_preSocket;
};

}  // namespace kv
