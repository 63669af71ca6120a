#pragma once

#include "base/log.h"
#include "devserver/frame_server.h"
#include "net/byte_buffer.h"
#include "net/net_io_threads.h"
#include "net/net_socket.h"
#include "net/socket_event_queue.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace kv::testing {

using namespace std::chrono_literals;

/// Polls until the condition holds or the time is up; answers the condition.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

/// Keeps the log off standard error while it lives; lines still reach listeners. Made first among a fixture's
/// members, it outlives whatever logs as it is destroyed.
struct QuietLog {
    QuietLog() { log::SetQuiet(true); }
    ~QuietLog() { log::SetQuiet(false); }
};

/// A received event as the scripts would see it.
struct SeenEvent {
    int32_t id;
    std::string body;
    int32_t length;
};

/// A loopback frame server and a client connection on two I/O threads, with the log captured and kept off
/// standard error.
class NetFixture : public ::testing::Test {
protected:
    static NetSettings Settings() { return NetSettings{}; }

    /// Delivers queued events until at least count have been seen or the time is up.
    const std::vector<SeenEvent>& WaitForEvents(size_t count, std::chrono::milliseconds timeout = 10s) {
        WaitUntil(
            [&] {
                Deliver();
                return seen.size() >= count;
            },
            timeout);
        return seen;
    }

    void Deliver() {
        events.Deliver([this](int32_t id, const std::shared_ptr<ByteBuffer>& buffer) {
            // A connect event carries an empty write-mode buffer, a frame a read-mode one over its body.
            std::string body = id >= Protocal::Connect ? buffer->ToBytes() : buffer->ReadBytes();
            seen.push_back({id, std::move(body), buffer->iServerDataLength});
        });
    }

    /// Connects as a login connection and takes the server's side of it once the connect event is seen.
    std::shared_ptr<devserver::FrameSession> Connect() {
        client->SendConnect("127.0.0.1", server.Port());
        auto session = server.WaitForSession();
        EXPECT_TRUE(session);
        EXPECT_EQ(WaitForEvents(1).at(0).id, Protocal::Connect);
        seen.clear();
        return session;
    }

    QuietLog quiet;
    LogCapture log;
    devserver::FrameServer server{"127.0.0.1", 0};
    NetIoThreads io{2};
    SocketEventQueue events;
    std::unique_ptr<NetSocket> client = std::make_unique<NetSocket>(io, events, Settings());
    std::vector<SeenEvent> seen;
};

}  // namespace kv::testing
