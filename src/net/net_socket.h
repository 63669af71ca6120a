#pragma once

#include "net/net_settings.h"
#include "script/value.h"

#include <cstdint>
#include <functional>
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

/// Why a connection ended, as the disconnect notice tells it.
enum class DisType {
    Exception = 0,   // after a failure
    Disconnect = 1,  // after the server closed the connection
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

    /// The frame for a message, its body encrypted with this connection's key; raises as the free PackEncryptMsg.
    std::string PackEncryptMsg(std::string_view message) const;
    /// Replaces this connection's key (16 bytes) for the frames packed from now on. Another length raises
    /// kv::Error, which tells the length only; nothing ever logs or shows a key.
    void SetAESKey(std::string_view keys);
    /// The cipher text (whole 16-byte blocks) decrypted with this connection's key and vector: a new buffer of the
    /// same length each call, the zero padding kept. Raises kv::Error for a length that is not whole blocks.
    std::string AesDecrypt(std::string_view data) const;

    /// The disconnect notice: logs "close OnDisconnected", closes, posts Protocal::Exception or
    /// Protocal::Disconnect with a buffer holding that number's low 16 bits, and tells the debug log why. Main
    /// thread.
    void OnDisconnected(DisType dis, std::string_view msg);
    /// Calls NotifyDisconnect, when it is set, with no values.
    void OnDisconnect();
    /// Closes the connection.
    void Error(std::string_view msg);
    void OnError(std::string_view) {}
    void OnRegister() {}

    /// Told by OnDisconnect; unset unless its owner sets it. Main thread.
    std::function<void(const script::ValueList& values)> NotifyDisconnect;

private:
    CipherKeys Keys() const;

    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

}  // namespace kv
