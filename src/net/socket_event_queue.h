#pragma once

#include "net/byte_buffer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace kv {

/// One event for the scripts: a received frame (its command number and a read-mode buffer over its body), a
/// completed connect (a pseudo-command number and an empty buffer), or whatever a script posts.
struct NetworkEvent {
    int32_t nEventID = 0;
    std::shared_ptr<ByteBuffer> buff;
};

/// The socket event queue: I/O threads append, the main thread delivers once per frame, oldest first.
class SocketEventQueue {
public:
    using Handler = std::function<void(int32_t eventId, const std::shared_ptr<ByteBuffer>& buffer)>;

    /// Thread-safe.
    void AddEvent(int32_t eventId, std::shared_ptr<ByteBuffer> buffer);
    /// Drops every queued event.
    void Clear();
    size_t Size() const;

    /// Hands each event to the handler, one call each, until the queue is empty; events added meanwhile, by
    /// I/O threads or by the handler itself, are delivered in the same pass. An event leaves the queue before
    /// its call, so it is delivered at most once; a handler that throws is logged and delivery goes on.
    void Deliver(const Handler& handler);

private:
    mutable std::mutex m_mutex;
    std::deque<NetworkEvent> m_events;
};

}  // namespace kv
