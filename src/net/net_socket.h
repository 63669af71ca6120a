#pragma once

#include "net/net_settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

class ByteBuffer;
class NetIoThreads;
class SocketEventQueue;

/// The role of a connection, which decides its connect event.
enum enumServerType {
    enumServerType_Unknown = 0,
    enumServerType_Login = 1,
    enumServerType_Game = 2,
    enumServerType_CrossBattle = 3,
};

/// Pseudo-command numbers of socket events, outside the 16-bit range of server commands.
struct Protocal {
    static constexpr int32_t Connect = 100001;              // a login connection has connected
    static constexpr int32_t Exception = 100002;            // disconnect notice after a failure
    static constexpr int32_t Disconnect = 100003;           // disconnect notice after the server closed
    static constexpr int32_t ConnectPlayerServer = 100004;  // a game connection has connected
};

/// The TCP client of one server connection. It connects (looking a host name up first and retrying a failed
/// connect three times), posts its connect event and every received frame to the event queue from an I/O
/// thread, and sends messages as frames with encrypted bodies, one send in flight, oldest first. It reports no
/// failure to the scripts: it logs and closes. Commands come from the main thread; the I/O threads and the queue
/// must outlive the connection. Destroying it closes it.
class NetSocket {
public:
    NetSocket(NetIoThreads& io, SocketEventQueue& events, NetSettings settings = NetSettings::FromEnvironment());
    ~NetSocket();
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    /// Connects as a login connection; success posts Protocal::Connect.
    void SendConnect(const std::string& address, int32_t port);
    /// Connects as a game connection; success posts Protocal::ConnectPlayerServer.
    void SendConnectPlayerServer(const std::string& address, int32_t port);
    /// Resolves hostName unless it holds a dotted-quad address, then makes a first attempt.
    void ConnectServer(const std::string& hostName, int32_t port);

    /// Sends the buffer's bytes (the command bytes, then the body) and closes the buffer, whatever the outcome.
    /// False while not connected, or while the frames waiting to go out pass the limit of the settings. A
    /// message without its command or with too long a body raises kv::Error and sends nothing.
    bool SendMessage(ByteBuffer& buffer);
    bool WriteMessage(std::string_view message);

    /// Forgets the socket, empties the send list and closes; completions arriving later change nothing.
    void Close();

    bool IsConnected() const;
    bool IsClosed() const;
    size_t GetSendQueueSize() const;
    enumServerType ServerType() const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

}  // namespace kv
