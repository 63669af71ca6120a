#pragma once

#include "net/byte_buffer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kv {

/// One event for the scripts: a received frame (its command number and a read-mode buffer over its body), a
/// completed connect (a pseudo-command number and an empty buffer), or whatever a script posts.
struct NetworkEvent {
    int32_t nEventID = 0;
    std::shared_ptr<ByteBuffer> buff;
};

/// How much the queue may hold before the connections stop reading. A flooding server is then slowed by TCP, while
/// the game's frames and memory stay its own; nothing is dropped.
struct EventQueueBounds {
    size_t events = 4096;
    size_t bytes = 16u << 20;  // of received bodies
};

/// The socket event queue: I/O threads append, the main thread delivers once per frame, oldest first. An event
/// counts against the bounds from its arrival until its delivery has returned.
class SocketEventQueue {
public:
    using Handler = std::function<void(int32_t eventId, const std::shared_ptr<ByteBuffer>& buffer)>;
    /// Starts a stopped reader again; called once, from whichever thread brought the queue back under its bounds.
    using Resume = std::function<void()>;

    explicit SocketEventQueue(EventQueueBounds bounds = {});

    /// Appends one event whatever the queue holds: connect events and what the scripts post are never held back.
    /// Thread-safe, as is everything but Deliver.
    void AddEvent(int32_t eventId, std::shared_ptr<ByteBuffer> buffer);
    /// Appends what a connection has read, in order, and empties the list. True while the queue is within its
    /// bounds; otherwise the reader is to stop, and resume is called once delivery has brought the queue down to
    /// half its bounds.
    bool AddReceived(std::vector<NetworkEvent>& received, Resume resume);
    /// Drops every queued event.
    void Clear();
    /// Events queued and not yet taken for delivery.
    size_t Size() const;
    /// Events, and their bodies' bytes, that count against the bounds now.
    size_t HeldEvents() const;
    size_t HeldBytes() const;
    const EventQueueBounds& Bounds() const { return m_bounds; }

    /// Hands each event that was queued when the call began to the handler, one call each, oldest first; what
    /// arrives meanwhile, from I/O threads or from the handler itself, waits for the next call, so that a frame's
    /// work is bounded. An event leaves the queue before its call, so it is delivered at most once; a handler
    /// that throws is logged and delivery goes on. Main thread.
    void Deliver(const Handler& handler);

private:
    bool WithinBoundsLocked() const;
    /// Takes delivered or dropped events off the counts; the readers to resume.
    std::vector<Resume> Release(size_t events, size_t bytes);

    /// An event with the bytes it was counted with when it arrived.
    struct Queued {
        NetworkEvent event;
        size_t bytes = 0;
    };

    const EventQueueBounds m_bounds;
    mutable std::mutex m_mutex;
    std::deque<Queued> m_events;
    std::atomic<bool> m_anyQueued = false;  // lets a delivery with nothing to do pass without the lock
    size_t m_heldEvents = 0;
    size_t m_heldBytes = 0;
    std::vector<Resume> m_stopped;  // readers waiting for room
};

}  // namespace kv
