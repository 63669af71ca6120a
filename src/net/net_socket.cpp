#include "net/net_socket.h"

#include "base/error.h"
#include "base/log.h"
#include "framework/core/util_log.h"
#include "net/byte_buffer.h"
#include "net/frame_codec.h"
#include "net/net_io_threads.h"
#include "net/socket_event_queue.h"

#include <asio/dispatch.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <asio/write.hpp>

#include <cstring>
#include <deque>
#include <mutex>
#include <regex>
#include <vector>

namespace kv {
namespace {

using asio::ip::tcp;

constexpr int kMaxConnectRetries = 3;

/// True when the text holds a dotted-quad IPv4 address anywhere; such a text is used without a look-up.
bool ContainsDottedQuad(const std::string& text) {
    static const std::regex pattern(
        R"(((?:(?:25[0-5]|2[0-4]\d|(?:1\d{2}|[1-9]?\d))\.){3}(?:25[0-5]|2[0-4]\d|(?:1\d{2}|[1-9]?\d))))");
    return std::regex_search(text, pattern);
}

/// Bytes a connection takes from its socket in one read. Frames that fit are cut out of these bytes, so that a run of
/// small frames costs one read rather than two reads each.
constexpr size_t kInboxBytes = 16u << 10;

/// One TCP socket of a connection with what it has read. After it is set up, only its strand touches it, so a closed
/// socket's late completions and its replacement's never meet.
struct Link {
    explicit Link(asio::io_context& io) : strand(asio::make_strand(io)), socket(strand) {}

    asio::strand<asio::io_context::executor_type> strand;
    tcp::socket socket;
    std::vector<char> inbox = std::vector<char>(kInboxBytes);
    size_t inboxBegin = 0;  // the bytes read and not yet cut into frames are inbox[inboxBegin, inboxEnd)
    size_t inboxEnd = 0;
    // A frame too long for the inbox is read straight into its own body.
    bool readingLongBody = false;
    ProtoMsg longFrame;
    size_t longBodyFilled = 0;
    // Frames read and not yet queued: they go to the queue together, a lock for many frames.
    std::vector<NetworkEvent> received;
    size_t receivedBytes = 0;
};

/// Adds a received frame to what the link passes to the queue: a read-mode buffer over its body.
void AddReceivedFrame(Link& link, uint16_t command, std::string body) {
    size_t length = body.size();
    auto buffer = std::make_shared<ByteBuffer>(std::move(body));
    buffer->iServerDataLength = static_cast<int32_t>(length);
    link.received.push_back({command, std::move(buffer)});
    link.receivedBytes += length;
}

/// One frame of the send list.
struct PacketOut {
    std::shared_ptr<const std::string> buff;
    std::shared_ptr<Link> sock;  // the socket the frame was queued for
    bool start = false;          // its send has begun
};

}  // namespace

struct NetSocket::Impl : std::enable_shared_from_this<Impl> {
    Impl(asio::io_context& context, SocketEventQueue& queue, NetSettings netSettings)
        : io(context), events(queue), settings(std::move(netSettings)) {}

    asio::io_context& io;
    SocketEventQueue& events;
    NetSettings settings;  // its cipher keys are guarded by stateMutex, since SetAESKey may replace the key

    // Guards the current socket and what the connect needs. A completion holds it from its check to its last
    // step, so none runs on, or posts, once Close has taken it.
    mutable std::mutex stateMutex;
    std::shared_ptr<Link> link;  // none while closed
    bool connected = false;
    std::string ip;
    int32_t port = 0;
    int connectTime = 0;  // retries made
    enumServerType serverType = enumServerType_Unknown;

    // Guards the send list; taken after stateMutex when both are needed, and no socket call is made under it.
    mutable std::mutex sendMutex;
    std::deque<PacketOut> sendList;
    size_t unsentBytes = 0;

    void CloseLocked();
    void RealConnectLocked();
    void OnConnect(const std::shared_ptr<Link>& attempt, const std::error_code& error);
    void ContinueReadLocked(const std::shared_ptr<Link>& current);
    bool QueueReceivedLocked(const std::shared_ptr<Link>& current);
    void WaitReadableLocked(const std::shared_ptr<Link>& current);
    /// What one step of reading came to: the connection stopped, the socket is empty, bytes were taken but no
    /// frame is whole yet, or a frame was added to what the link has received.
    enum class Step { Stopped, Waiting, Part, Frame };
    Step NextStepLocked(Link& current);
    Step CutFrameLocked(Link& current);
    Step StartLongBodyLocked(Link& current, const ProtoHead& head);
    Step ReadSomeLocked(Link& current);
    void FailReadLocked(std::string_view description);
    bool Send(std::string frame);
    void StartNextSend();
    void OnSent(const std::shared_ptr<Link>& target, const std::shared_ptr<const std::string>& frame,
                const std::error_code& error);
};

void NetSocket::Impl::CloseLocked() {
    auto forgotten = std::exchange(link, nullptr);
    bool wasConnected = std::exchange(connected, false);
    {
        std::lock_guard lock(sendMutex);
        sendList.clear();
        unsentBytes = 0;
    }
    if (!forgotten) return;
    asio::post(forgotten->strand, [forgotten, wasConnected] {
        std::error_code ignored;
        if (wasConnected) forgotten->socket.shutdown(tcp::socket::shutdown_both, ignored);
        forgotten->socket.close(ignored);
    });
}

void NetSocket::Impl::RealConnectLocked() {
    try {
        if (port < 0 || port > 65535) throw kv::Error("port {} is out of range", port);
        tcp::endpoint endpoint(asio::ip::make_address(ip), static_cast<uint16_t>(port));
        auto attempt = std::make_shared<Link>(io);
        attempt->socket.open(endpoint.protocol());
        attempt->socket.set_option(tcp::no_delay(true));
        link = attempt;
        asio::post(attempt->strand, [self = shared_from_this(), attempt, endpoint] {
            attempt->socket.async_connect(
                endpoint, [self, attempt](const std::error_code& error) { self->OnConnect(attempt, error); });
        });
    } catch (const std::exception& error) {
        CloseLocked();
        Util::LogWarning(error.what());
    }
}

void NetSocket::Impl::OnConnect(const std::shared_ptr<Link>& attempt, const std::error_code& error) {
    std::lock_guard lock(stateMutex);
    if (link != attempt) return;
    if (error) {
        CloseLocked();
        log::Error("[network] NetRecvSocket.OnConnect() failed. ");
        if (connectTime < kMaxConnectRetries) {
            ++connectTime;
            RealConnectLocked();
        }
        return;
    }
    log::Error("OnConnect(). connect success.");
    connectTime = 0;
    connected = true;
    if (serverType == enumServerType_Login)
        events.AddEvent(Protocal::Connect, std::make_shared<ByteBuffer>());
    else if (serverType == enumServerType_Game)
        events.AddEvent(Protocal::ConnectPlayerServer, std::make_shared<ByteBuffer>());
    else
        log::Error("Unknown Socket Type");
    std::error_code ignored;
    attempt->socket.non_blocking(true, ignored);  // reads take what is there and wait only when nothing is
    ContinueReadLocked(attempt);
}

// Frames are cut out of what the inbox holds, and the socket is read only when no whole frame is left there; a
// read takes what the socket has, up to the inbox's room. Only an empty socket waits for the next completion; a
// long burst yields the strand now and then. While the event queue is over its bounds, nothing more is cut or read
// until delivery has made room.
void NetSocket::Impl::ContinueReadLocked(const std::shared_ptr<Link>& current) {
    constexpr int kFramesPerTurn = 64;
    constexpr size_t kBytesPerQueueing = 64u << 10;
    for (int frames = 0; frames < kFramesPerTurn;) {
        if (link != current || !connected) return;
        switch (NextStepLocked(*current)) {
            case Step::Waiting:
                if (QueueReceivedLocked(current)) WaitReadableLocked(current);
                return;
            case Step::Stopped: QueueReceivedLocked(current); return;
            case Step::Part: break;
            case Step::Frame:
                ++frames;
                if (current->receivedBytes >= kBytesPerQueueing && !QueueReceivedLocked(current)) return;
                break;
        }
    }
    if (!QueueReceivedLocked(current)) return;
    asio::post(current->strand, [self = shared_from_this(), current] {
        std::lock_guard lock(self->stateMutex);
        self->ContinueReadLocked(current);
    });
}

// False when the queue is over its bounds: reading stops, and the queue resumes it once there is room.
bool NetSocket::Impl::QueueReceivedLocked(const std::shared_ptr<Link>& current) {
    if (current->received.empty()) return true;
    current->receivedBytes = 0;
    return events.AddReceived(current->received, [self = shared_from_this(), current] {
        asio::post(current->strand, [self, current] {
            std::lock_guard lock(self->stateMutex);
            self->ContinueReadLocked(current);
        });
    });
}

void NetSocket::Impl::WaitReadableLocked(const std::shared_ptr<Link>& current) {
    try {
        current->socket.async_wait(tcp::socket::wait_read,
                                   [self = shared_from_this(), current](const std::error_code& error) {
                                       std::lock_guard lock(self->stateMutex);
                                       if (self->link != current || !self->connected) return;
                                       if (error) return self->FailReadLocked(error.message());
                                       self->ContinueReadLocked(current);
                                   });
    } catch (const std::exception& error) {
        CloseLocked();
        log::Error("[network] NetRecvSocket.ContinueRead() failed. {}", error.what());
    }
}

NetSocket::Impl::Step NetSocket::Impl::NextStepLocked(Link& current) {
    if (!current.readingLongBody) {
        Step cut = CutFrameLocked(current);
        if (cut != Step::Part) return cut;
    }
    return ReadSomeLocked(current);
}

// Cuts the first frame out of the inbox, or, while it is not whole, moves its start to the front so that the rest
// fits behind. A head is checked as soon as it is there, before anything is allocated for its body.
NetSocket::Impl::Step NetSocket::Impl::CutFrameLocked(Link& current) {
    constexpr size_t kHeadBytes = ProtoHead::getHeadLen();
    const char* frame = current.inbox.data() + current.inboxBegin;
    size_t held = current.inboxEnd - current.inboxBegin;
    if (held >= kHeadBytes) {
        ProtoHead head;
        head.setBuffer(frame);
        if (head.dataLen < 2 || head.dataLen > settings.maxFrameLength) {
            FailReadLocked(
                fmt::format("the length field {} is outside 2 to {}", head.dataLen, settings.maxFrameLength));
            return Step::Stopped;
        }
        size_t bodyBytes = head.dataLen - 2;
        if (held >= kHeadBytes + bodyBytes) {
            AddReceivedFrame(current, head.cmdID, std::string(frame + kHeadBytes, bodyBytes));
            current.inboxBegin += kHeadBytes + bodyBytes;
            return Step::Frame;
        }
        if (kHeadBytes + bodyBytes > current.inbox.size()) return StartLongBodyLocked(current, head);
    }
    std::memmove(current.inbox.data(), frame, held);
    current.inboxBegin = 0;
    current.inboxEnd = held;
    return Step::Part;
}

// A frame longer than the inbox gets its body at once, with what the inbox holds of it; the socket then reads
// straight into the body.
NetSocket::Impl::Step NetSocket::Impl::StartLongBodyLocked(Link& current, const ProtoHead& head) {
    constexpr size_t kHeadBytes = ProtoHead::getHeadLen();
    auto& body = current.longFrame.msgBody;
    try {
        body.assign(head.dataLen - 2, '\0');
    } catch (const std::bad_alloc&) {
        FailReadLocked(fmt::format("no memory for a body of {} bytes", head.dataLen - 2));
        return Step::Stopped;
    }
    current.longFrame.msgHead = head;
    current.longBodyFilled = current.inboxEnd - current.inboxBegin - kHeadBytes;
    std::memcpy(body.data(), current.inbox.data() + current.inboxBegin + kHeadBytes, current.longBodyFilled);
    current.inboxBegin = current.inboxEnd = 0;
    current.readingLongBody = true;
    return Step::Part;
}

// Reads what the socket holds into the room there is: the rest of a long body, or the free end of the inbox. The
// room is never empty, so a read of nothing means that the server closed.
NetSocket::Impl::Step NetSocket::Impl::ReadSomeLocked(Link& current) {
    auto& body = current.longFrame.msgBody;
    auto room = current.readingLongBody
                    ? asio::buffer(body.data() + current.longBodyFilled, body.size() - current.longBodyFilled)
                    : asio::buffer(current.inbox.data() + current.inboxEnd, current.inbox.size() - current.inboxEnd);
    std::error_code error;
    size_t count = current.socket.read_some(room, error);
    if (error == asio::error::would_block || error == asio::error::try_again) return Step::Waiting;
    if (error == asio::error::eof || (!error && count == 0)) {  // the server closed
        CloseLocked();
        return Step::Stopped;
    }
    if (error) {
        FailReadLocked(error.message());
        return Step::Stopped;
    }
    if (!current.readingLongBody) {
        current.inboxEnd += count;
        return Step::Part;
    }
    current.longBodyFilled += count;
    if (current.longBodyFilled < body.size()) return Step::Part;
    current.readingLongBody = false;
    AddReceivedFrame(current, current.longFrame.msgHead.cmdID, std::exchange(body, {}));
    return Step::Frame;
}

void NetSocket::Impl::FailReadLocked(std::string_view description) {
    CloseLocked();
    log::Error("[network] NetRecvSocket.OnRead() failed. {}", description);
}

bool NetSocket::Impl::Send(std::string frame) {
    {
        std::lock_guard state(stateMutex);
        if (!link || !connected) return true;  // dropped without a word, as a closing connection does
        std::lock_guard lock(sendMutex);
        if (unsentBytes + frame.size() > settings.maxUnsentBytes) return false;
        unsentBytes += frame.size();
        sendList.push_back({std::make_shared<const std::string>(std::move(frame)), link, false});
    }
    StartNextSend();
    return true;
}

void NetSocket::Impl::StartNextSend() {
    std::shared_ptr<const std::string> frame;
    std::shared_ptr<Link> target;
    {
        std::lock_guard lock(sendMutex);
        if (sendList.empty() || sendList.front().start) return;
        sendList.front().start = true;
        frame = sendList.front().buff;
        target = sendList.front().sock;
    }
    {
        std::lock_guard state(stateMutex);
        if (link != target || !connected) {
            // The frame stays first and started: nothing more goes out until the connection is closed.
            log::Error("网络没有连接");
            return;
        }
    }
    asio::dispatch(target->strand, [self = shared_from_this(), target, frame] {
        asio::async_write(
            target->socket, asio::buffer(*frame),
            [self, target, frame](const std::error_code& error, size_t) { self->OnSent(target, frame, error); });
    });
}

void NetSocket::Impl::OnSent(const std::shared_ptr<Link>& target, const std::shared_ptr<const std::string>& frame,
                             const std::error_code& error) {
    {
        std::lock_guard state(stateMutex);
        if (link != target || !connected) return;
        if (error) return CloseLocked();
        std::lock_guard lock(sendMutex);
        if (!sendList.empty() && sendList.front().buff == frame) {
            unsentBytes -= frame->size();
            sendList.pop_front();
        }
    }
    StartNextSend();
}

NetSocket::NetSocket(NetIoThreads& io, SocketEventQueue& events, NetSettings settings)
    : m_impl(std::make_shared<Impl>(io.Context(), events, std::move(settings))) {}

NetSocket::~NetSocket() { Close(); }

void NetSocket::SendConnect(const std::string& address, int32_t port) {
    {
        std::lock_guard lock(m_impl->stateMutex);
        m_impl->serverType = enumServerType_Login;
    }
    ConnectServer(address, port);
}

void NetSocket::SendConnectPlayerServer(const std::string& address, int32_t port) {
    {
        std::lock_guard lock(m_impl->stateMutex);
        m_impl->serverType = enumServerType_Game;
    }
    ConnectServer(address, port);
}

void NetSocket::ConnectServer(const std::string& hostName, int32_t port) {
    try {
        std::string address = hostName;
        if (!ContainsDottedQuad(hostName)) {
            tcp::resolver resolver(m_impl->io);
            auto answer = resolver.resolve(hostName, "");
            if (answer.empty()) throw kv::Error("no address for the name");
            address = answer.begin()->endpoint().address().to_string();
        }
        std::lock_guard lock(m_impl->stateMutex);
        m_impl->CloseLocked();
        m_impl->ip = address;
        m_impl->port = port;
        m_impl->RealConnectLocked();
    } catch (const std::exception& error) {
        log::Error("[network] NetRecvSocket.ConnectServer() failed. {}", hostName);
        log::Error("[network] NetRecvSocket.ConnectServer() failed. {}", error.what());
    }
}

bool NetSocket::SendMessage(ByteBuffer& buffer) {
    struct CloseAfter {
        ByteBuffer& buffer;
        ~CloseAfter() { buffer.Close(); }
    } closeAfter{buffer};
    return WriteMessage(buffer.ToBytes());
}

bool NetSocket::WriteMessage(std::string_view message) {
    if (!IsConnected()) return false;
    return m_impl->Send(PackEncryptMsg(message));
}

std::string NetSocket::PackEncryptMsg(std::string_view message) const { return kv::PackEncryptMsg(message, Keys()); }

CipherKeys NetSocket::Keys() const {
    std::lock_guard lock(m_impl->stateMutex);
    return m_impl->settings.cipher;
}

void NetSocket::SetAESKey(std::string_view keys) {
    auto& key = m_impl->settings.cipher.key;
    if (keys.size() != key.size()) throw kv::Error("an AES key is {} bytes, not {}", key.size(), keys.size());
    std::lock_guard lock(m_impl->stateMutex);
    std::copy(keys.begin(), keys.end(), key.begin());
}

std::string NetSocket::AesDecrypt(std::string_view data) const { return DecryptBody(data, Keys()); }

void NetSocket::OnDisconnected(DisType dis, std::string_view msg) {
    log::Error("close OnDisconnected");
    Close();
    bool exception = dis == DisType::Exception;
    int32_t eventId = exception ? Protocal::Exception : Protocal::Disconnect;
    auto buffer = std::make_shared<ByteBuffer>();
    buffer->WriteShort(static_cast<uint16_t>(eventId & 0xFFFF));
    m_impl->events.AddEvent(eventId, std::move(buffer));
    Util::LogError(fmt::format("Connection was closed by the server:>{} Distype:>{}", msg,
                               exception ? "Exception" : "Disconnect"));
}

void NetSocket::OnDisconnect() {
    if (NotifyDisconnect) NotifyDisconnect({});
}

void NetSocket::Error(std::string_view) { Close(); }

void NetSocket::Close() {
    std::lock_guard lock(m_impl->stateMutex);
    m_impl->CloseLocked();
}

bool NetSocket::IsConnected() const {
    std::lock_guard lock(m_impl->stateMutex);
    return m_impl->link && m_impl->connected;
}

bool NetSocket::IsClosed() const {
    std::lock_guard lock(m_impl->stateMutex);
    return !m_impl->link;
}

size_t NetSocket::GetSendQueueSize() const {
    std::lock_guard lock(m_impl->stateMutex);
    std::lock_guard send(m_impl->sendMutex);
    return m_impl->sendList.size();
}

enumServerType NetSocket::ServerType() const {
    std::lock_guard lock(m_impl->stateMutex);
    return m_impl->serverType;
}

}  // namespace kv
