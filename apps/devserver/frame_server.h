#pragma once

#include "net/message_cipher.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv::devserver {

/// A message a client sent, its body decrypted and cut to its plain length.
struct ClientMessage {
    uint16_t command = 0;
    std::string body;
};

/// One accepted client connection of a FrameServer. Thread-safe.
class FrameSession {
public:
    virtual ~FrameSession() = default;

    /// A frame as servers send it: the length field, the command and the plain body.
    virtual void Send(uint16_t command, std::string_view body) = 0;
    /// Bytes as they are, for pieces of frames or for garbage.
    virtual void SendRaw(std::string bytes) = 0;
    /// Shuts the connection down in order.
    virtual void Close() = 0;
    /// Drops the connection with a reset.
    virtual void Reset() = 0;
    /// Stops or resumes reading from the client; a stopped session leaves the client's frames in the network.
    virtual void SetReading(bool reading) = 0;

    /// Every message received so far, waiting up to the timeout until there are at least count.
    virtual std::vector<ClientMessage> WaitForMessages(size_t count, std::chrono::milliseconds timeout) = 0;
    /// Whether the client's side has closed or the session has ended, waiting up to the timeout.
    virtual bool WaitForEnd(std::chrono::milliseconds timeout) = 0;
};

struct FrameServerCore;

/// A loopback stand-in for a login or game server: it accepts clients, decrypts the frames they send and hands
/// each message to a handler on its own I/O thread. A client frame that is not well formed ends its session.
class FrameServer {
public:
    using Handler = std::function<void(FrameSession& session, const ClientMessage& message)>;

    /// Listens on host at port, or on a free port when port is 0.
    FrameServer(const std::string& host, uint16_t port, CipherKeys keys = CipherKeys::Defaults(), Handler handler = {});
    ~FrameServer();
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    uint16_t Port() const;
    /// The next session accepted and not yet taken, waiting up to the timeout; none when none came.
    std::shared_ptr<FrameSession> WaitForSession(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    /// Sessions accepted so far.
    size_t SessionCount() const;

private:
    std::shared_ptr<FrameServerCore> m_impl;
};

/// The frame a server sends: the length field, the command and the plain body.
std::string ServerFrame(uint16_t command, std::string_view body);

/// An echo handler: answers every message with a frame of the same command and body.
FrameServer::Handler EchoHandler();

}  // namespace kv::devserver
