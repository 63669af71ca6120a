/*
 * Keeps the scripts' connections to the server and feeds what arrives into `Network.OnSocket`.
 * Each socket comes from getNewSocket with the same I/O threads and the same event queue, so the
 * events of the current, the previous and the dropped connections mix in one queue. OnCreate has
 * to run before a socket is made, because getNewSocket dereferences m_io. The static AddEvent and
 * UpdateEvent find the manager through Instance() and do nothing when it is null.
 */
#include "net/network_manager.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "framework/core/app_const.h"
#include "framework/core/util_log.h"
#include "framework/core/util_script.h"
#include "net/byte_buffer.h"
#include "net/net_io_threads.h"

namespace kv {
namespace {

/// Where the running client keeps its manager.
struct CurrentNetworkManager {
    NetworkManager* manager = nullptr;
};

CurrentNetworkManager& Current() { return engine::Engine::Current().Service<CurrentNetworkManager>(); }

}  // namespace

// Asks for the service only while the engine runs; otherwise the answer is null, which callers
// must check.
NetworkManager* NetworkManager::Instance() { return engine::Engine::Running() ? Current().manager : nullptr; }

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() = default;

void NetworkManager::OnCreate() {
    m_io = std::make_unique<NetIoThreads>(1);
    m_socket = getNewSocket();
    Current().manager = this;
}

// The script hook runs first, while the connection and Instance() are still in place. A standard
// exception from it is logged, so the teardown goes on.
void NetworkManager::OnDestroy() {
    try {
        CallMethod("OnDestroy");
    } catch (const std::exception& error) {
        log::Error("Network.OnDestroy failed: {}", error.what());
    }
    CloseCurConnect();
    SocketClient().Close();
    Util::Log("~NetworkManager was destroy");
    log::Error("NetWorkManager Destroy!");
    // A manager created later has already put itself here, and its entry must survive the end of
    // this one.
    if (Current().manager == this) Current().manager = nullptr;
}

std::unique_ptr<NetSocket> NetworkManager::getNewSocket() {
    return std::make_unique<NetSocket>(*m_io, m_netEvents, NetSettings::FromEnvironment());
}

NetSocket& NetworkManager::SocketClient() {
    if (!m_socket) m_socket = getNewSocket();
    return *m_socket;
}

// Sweeps the closed connections first, then parks this one if it is still open. A null or already
// closed connection is simply destroyed on return.
void NetworkManager::Drop(std::unique_ptr<NetSocket> connection) {
    std::erase_if(m_dropped, [](const auto& dropped) { return dropped->IsClosed(); });
    if (connection && !connection->IsClosed()) m_dropped.push_back(std::move(connection));
}

void NetworkManager::SendConnect() {
    // Parked before m_socket is overwritten, since the assignment would destroy a connection that
    // is still open.
    Drop(std::move(m_socket));
    m_socket = getNewSocket();
    auto& config = AppConst::Instance();
    m_socket->SendConnect(config.SocketAddress, config.SocketPort);
}

void NetworkManager::SendConnetPlayerServer() {
    Drop(std::move(m_socket));
    m_socket = getNewSocket();
    auto& config = AppConst::Instance();
    m_socket->SendConnectPlayerServer(config.SocketAddress, config.SocketPort);
}

void NetworkManager::SendConnectPlayerServerByNewSocket() {
    // With A current, the first call leaves A as previous and B current. A second call before
    // ClosePreSocket keeps A, drops B and makes C current.
    if (m_socket && !m_preSocket)
        m_preSocket = std::move(m_socket);
    else
        Drop(std::move(m_socket));
    m_socket = getNewSocket();
    auto& config = AppConst::Instance();
    m_socket->SendConnectPlayerServer(config.SocketAddress, config.SocketPort);
}

void NetworkManager::ClosePreSocket() {
    if (!m_preSocket) return;
    m_preSocket->Close();
    m_preSocket.reset();
}

bool NetworkManager::CloseCurConnect() {
    // SocketClient() makes a socket if there is none, so there is one to close even before the
    // first connect.
    SocketClient().Close();
    return false;
}

bool NetworkManager::SendMessage(ByteBuffer& buffer) { return SocketClient().SendMessage(buffer); }

void NetworkManager::AddEvent(int32_t eventId, std::shared_ptr<ByteBuffer> buffer) {
    if (auto* manager = Instance()) manager->m_netEvents.AddEvent(eventId, std::move(buffer));
}

void NetworkManager::OnInit() {
    // Start runs before the queue is emptied, so events that Start itself posts are discarded too.
    CallMethod("Start");
    m_netEvents.Clear();
}

void NetworkManager::Unload() { CallMethod("Unload"); }

std::optional<script::ValueList> NetworkManager::CallMethod(std::string_view func,
                                                            std::span<const script::Value> args) {
    return Util::CallMethod("Network", func, args);
}

void NetworkManager::UpdateEvent() {
    auto* manager = Instance();
    if (!manager) return;
    // The handler is looked up once a frame; while there is none, each event is still tried by name and logged.
    const script::LuaFunction onSocket = Util::FindMethodV2("Network.OnSocket");
    size_t bodyBytes = 0;
    // The sum is taken before the script gets the buffer, so nothing the script does to it changes
    // the count. Bodies of 100 and 40 bytes and an event without a body add up to 140.
    manager->m_netEvents.Deliver([&](int32_t eventId, const std::shared_ptr<ByteBuffer>& buffer) {
        if (buffer && buffer->iServerDataLength > 0) bodyBytes += static_cast<size_t>(buffer->iServerDataLength);
        if (!onSocket) {
            Util::CallMethodV2With("Network.OnSocket", eventId, buffer);
            return;
        }
        const script::Value args[] = {script::Value(eventId), script::Value(buffer)};
        onSocket.Call(args);
    });
    // A body the scripts drop is freed by their collector, which would otherwise see only its small handle.
    Util::CountNativeBytes(bodyBytes);
}

}  // namespace kv
