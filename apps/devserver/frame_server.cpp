/*
 * Accepts TCP clients and exchanges framed messages with them on one I/O thread per server. A
 * session alternates between reading a 4-byte length and the rest of that frame, which is
 * decrypted, stored for waiting threads and passed to the handler. Calls from other threads are
 * posted to the I/O thread, so the socket, the write queue and the reading flags need no lock;
 * mutexes guard the stored messages, the ended flag and the session lists. Stopping closes the
 * acceptor and the sessions, so that the thread runs out of work and can be joined.
 */
#include "devserver/frame_server.h"

#include "base/error.h"
#include "base/log.h"
#include "net/frame_codec.h"
#include "net/wire_order.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kv::devserver {
namespace {

using asio::ip::tcp;

/// A client frame's length field counts the command, the plain length and whole cipher blocks; a frame larger
/// than the biggest body allows is not one.
constexpr uint32_t kMaxClientFrameLength = 4 + kMaxBodyBytes + 16;

/// Parses what follows a client frame's length field.
ClientMessage ParseClientFrame(std::string_view rest, const CipherKeys& keys) {
    if (rest.size() < 4) throw Error("a client frame of {} bytes is shorter than its head", rest.size());
    auto command = wire::ReadLittle<uint16_t>(rest.data());
    auto plainLength = wire::ReadLittle<uint16_t>(rest.data() + 2);
    std::string body = DecryptBody(rest.substr(4), keys);
    // If 16 bytes were decrypted and the plain length is 5, the resize keeps the first 5. A plain
    // length above the decrypted size is refused, since resize would fill the gap with zero bytes.
    if (plainLength > body.size())
        throw Error("a client frame announces {} body bytes and carries {}", plainLength, body.size());
    body.resize(plainLength);
    return {command, std::move(body)};
}

}  // namespace

struct FrameServerCore : std::enable_shared_from_this<FrameServerCore> {
    asio::io_context context;
    // Keeps run() from returning while no operation is pending; the destructor resets it so that
    // the thread can finish.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
    tcp::acceptor acceptor{context};
    CipherKeys keys;
    FrameServer::Handler handler;
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<FrameSession>> untaken;
    // Weak, so that the list keeps no session alive. Entries stay until the server stops, which
    // makes the size the count of sessions accepted.
    std::vector<std::weak_ptr<FrameSession>> sessions;

    void Accept();
};

namespace {

class Session final : public FrameSession, public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<FrameServerCore> server)
        : m_socket(std::move(socket)), m_server(std::move(server)) {}

    void Start() {
        std::error_code ignored;
        m_socket.set_option(tcp::no_delay(true), ignored);
        ReadLength();
    }

    void Send(uint16_t command, std::string_view body) override { SendRaw(ServerFrame(command, body)); }

    void SendRaw(std::string bytes) override {
        OnServerThread([bytes = std::move(bytes)](Session& self) {
            self.m_outgoing.push_back(std::move(bytes));
            // A size of 1 means the queue was empty and no write is in flight; otherwise the
            // running write's completion takes this entry in turn. Overlapping async_write calls
            // on one socket could mix their bytes.
            if (self.m_outgoing.size() == 1) self.WriteNext();
        });
    }

    void Close() override {
        OnServerThread([](Session& self) {
            self.m_closing = true;
            if (self.m_outgoing.empty()) self.Shut();
        });
    }

    void Reset() override {
        OnServerThread([](Session& self) {
            std::error_code ignored;
            // Lingering for zero seconds makes close() abort the connection with a reset and
            // discard unsent data.
            self.m_socket.set_option(asio::socket_base::linger(true, 0), ignored);
            self.m_socket.close(ignored);
            self.MarkEnded();
        });
    }

    void SetReading(bool reading) override {
        OnServerThread([reading](Session& self) {
            self.m_paused = !reading;
            // Resuming while a read is still pending must not start a second one. Pausing lets the
            // frame being read arrive and be delivered; the next ReadLength then stops.
            if (reading && !self.m_reading) self.ReadLength();
        });
    }

    std::vector<ClientMessage> WaitForMessages(size_t count, std::chrono::milliseconds timeout) override {
        std::unique_lock lock(m_mutex);
        // The end of the session also wakes the wait, so fewer than count messages can come back.
        // The result is a copy of the whole history, not just of new messages.
        m_changed.wait_for(lock, timeout, [&] { return m_messages.size() >= count || m_ended; });
        return m_messages;
    }

    bool WaitForEnd(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_ended; });
    }

    /// Ends the session from the server's thread when the server stops.
    void Shut() {
        std::error_code ignored;
        m_socket.shutdown(tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
        MarkEnded();
    }

private:
    template <typename Work>
    void OnServerThread(Work work) {
        // The flag is tested again on the server's thread because the stop may run between the
        // post and the work. The captured pointer keeps the session alive until then.
        if (m_server->stopping) return;
        asio::post(m_server->context, [self = shared_from_this(), work = std::move(work)] {
            if (!self->m_server->stopping) work(*self);
        });
    }

    void ReadLength() {
        if (m_paused || !m_socket.is_open()) return;
        m_reading = true;
        asio::async_read(m_socket, asio::buffer(m_length), [self = shared_from_this()](std::error_code error, size_t) {
            self->m_reading = false;
            if (error) return self->MarkEnded();
            uint32_t length = wire::ReadLittle<uint32_t>(self->m_length.data());
            // Checked before ReadRest sizes its buffer, so the length field cannot demand more
            // memory than the largest frame needs. Lengths below 4 pass here and are refused by
            // ParseClientFrame.
            if (length > kMaxClientFrameLength) return self->Fail(fmt::format("a length field of {}", length));
            self->ReadRest(length);
        });
    }

    void ReadRest(uint32_t length) {
        m_rest.assign(length, '\0');
        m_reading = true;
        asio::async_read(m_socket, asio::buffer(m_rest), [self = shared_from_this()](std::error_code error, size_t) {
            self->m_reading = false;
            if (error) return self->MarkEnded();
            // The handler runs inside this try as well, so a standard exception from it ends the
            // session just as a malformed frame does.
            try {
                self->Deliver(ParseClientFrame(self->m_rest, self->m_server->keys));
            } catch (const std::exception& failure) {
                return self->Fail(failure.what());
            }
            self->ReadLength();
        });
    }

    void Deliver(ClientMessage message) {
        {
            std::lock_guard lock(m_mutex);
            m_messages.push_back(message);
        }
        m_changed.notify_all();
        // Called without the lock and on the I/O thread: a handler that blocks holds up every
        // session of this server.
        if (m_server->handler) m_server->handler(*this, message);
    }

    void WriteNext() {
        if (m_outgoing.empty()) {
            if (m_closing) Shut();
            return;
        }
        // The entry stays at the front while it is written because the buffer only refers to its
        // bytes; push_back on a deque leaves them in place.
        asio::async_write(m_socket, asio::buffer(m_outgoing.front()),
                          [self = shared_from_this()](std::error_code error, size_t) {
                              self->m_outgoing.pop_front();
                              if (error) return self->m_outgoing.clear();
                              self->WriteNext();
                          });
    }

    void Fail(std::string_view reason) {
        log::Warning("devserver: dropping a client that sent {}", reason);
        Shut();
    }

    /// The client is gone: its socket is given up at once (a session nobody takes would keep it open for good),
    /// while what it sent stays readable.
    void MarkEnded() {
        std::error_code ignored;
        m_socket.close(ignored);
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_changed.notify_all();
    }

    tcp::socket m_socket;
    std::shared_ptr<FrameServerCore> m_server;
    std::array<char, 4> m_length{};
    std::string m_rest;
    std::deque<std::string> m_outgoing;
    bool m_closing = false, m_paused = false, m_reading = false;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ClientMessage> m_messages;
    bool m_ended = false;
};

}  // namespace

void FrameServerCore::Accept() {
    acceptor.async_accept([self = shared_from_this()](std::error_code error, tcp::socket socket) {
        if (error || self->stopping) return;
        auto session = std::make_shared<Session>(std::move(socket), self);
        {
            std::lock_guard lock(self->mutex);
            // Listed before Start, so a session can already be taken when its first message
            // reaches the handler; SampleServersCore::EnterGame relies on that.
            self->untaken.push_back(session);
            self->sessions.push_back(session);
        }
        self->changed.notify_all();
        session->Start();
        self->Accept();
    });
}

FrameServer::FrameServer(const std::string& host, uint16_t port, CipherKeys keys, Handler handler)
    : m_impl(std::make_shared<FrameServerCore>()) {
    m_impl->keys = keys;
    m_impl->handler = std::move(handler);
    tcp::endpoint endpoint(asio::ip::make_address(host), port);
    m_impl->acceptor.open(endpoint.protocol());
    m_impl->acceptor.set_option(tcp::acceptor::reuse_address(true));
    m_impl->acceptor.bind(endpoint);
    m_impl->acceptor.listen();
    m_impl->port = m_impl->acceptor.local_endpoint().port();
    // The first accept is queued before the thread starts, and keys, handler and port are set by
    // now, so the thread can read them without a lock.
    m_impl->Accept();
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->context.run(); });
}

FrameServer::~FrameServer() {
    // The closing is posted because sockets are touched on the I/O thread. A handler must not
    // destroy the server, since a thread cannot join itself.
    asio::post(m_impl->context, [impl = m_impl] {
        impl->stopping = true;
        std::error_code ignored;
        impl->acceptor.close(ignored);
        std::vector<std::weak_ptr<FrameSession>> sessions;
        {
            std::lock_guard lock(impl->mutex);
            sessions.swap(impl->sessions);
            impl->untaken.clear();
        }
        for (auto& weak : sessions)
            if (auto session = weak.lock()) static_cast<Session&>(*session).Shut();
    });
    m_impl->work.reset();
    m_impl->thread.join();
}

uint16_t FrameServer::Port() const { return m_impl->port; }

std::shared_ptr<FrameSession> FrameServer::WaitForSession(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_impl->mutex);
    if (!m_impl->changed.wait_for(lock, timeout, [&] { return !m_impl->untaken.empty(); })) return nullptr;
    auto session = m_impl->untaken.front();
    m_impl->untaken.pop_front();
    return session;
}

size_t FrameServer::SessionCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->sessions.size();
}

std::string ServerFrame(uint16_t command, std::string_view body) {
    // The length counts the 2-byte command and the body but not itself: a 5-byte body gives 7.
    std::string frame = ProtoHead(static_cast<uint32_t>(body.size() + 2), command).getArray();
    frame.append(body);
    return frame;
}

FrameServer::Handler EchoHandler() {
    return [](FrameSession& session, const ClientMessage& message) { session.Send(message.command, message.body); };
}

}  // namespace kv::devserver
