/*
 * Hands events from the threads that append them to the one that delivers them. Deliver and Clear
 * swap the whole deque out under the mutex and work on it unlocked, so appending is not blocked
 * while a handler runs. The held counts also cover a batch being delivered and go down only
 * through Release, which also decides when stopped readers may go on.
 */
#include "net/socket_event_queue.h"

#include "base/log.h"

namespace kv {
namespace {

// Measured once on arrival and stored with the event, so that Release later subtracts exactly what
// was added. A missing buffer or a length of zero or less counts as 0.
size_t BodyBytes(const NetworkEvent& event) {
    return event.buff && event.buff->iServerDataLength > 0 ? static_cast<size_t>(event.buff->iServerDataLength) : 0;
}

// Must be called without m_mutex held: a resumed reader may call AddReceived at once, which takes
// that lock.
void ResumeAll(std::vector<SocketEventQueue::Resume> readers) {
    for (auto& resume : readers) resume();
}

}  // namespace

SocketEventQueue::SocketEventQueue(EventQueueBounds bounds) : m_bounds(bounds) {}

void SocketEventQueue::AddEvent(int32_t eventId, std::shared_ptr<ByteBuffer> buffer) {
    NetworkEvent event{eventId, std::move(buffer)};
    size_t bytes = BodyBytes(event);
    std::lock_guard lock(m_mutex);
    m_events.push_back({std::move(event), bytes});
    m_anyQueued.store(true, std::memory_order_release);
    ++m_heldEvents;
    m_heldBytes += bytes;
}

bool SocketEventQueue::AddReceived(std::vector<NetworkEvent>& received, Resume resume) {
    std::lock_guard lock(m_mutex);
    for (auto& event : received) {
        size_t bytes = BodyBytes(event);
        m_heldBytes += bytes;
        m_events.push_back({std::move(event), bytes});
    }
    m_heldEvents += received.size();
    m_anyQueued.store(!m_events.empty(), std::memory_order_release);
    received.clear();
    // Checked after appending, so the batch that crosses the bound is kept whole: 4090 held and 10
    // received make 4100 against 4096, and the answer is false. The callback is stored under the
    // same lock, so no Release can slip in between and leave the reader stopped.
    if (WithinBoundsLocked()) return true;
    m_stopped.push_back(std::move(resume));
    return false;
}

bool SocketEventQueue::WithinBoundsLocked() const {
    return m_heldEvents <= m_bounds.events && m_heldBytes <= m_bounds.bytes;
}

std::vector<SocketEventQueue::Resume> SocketEventQueue::Release(size_t events, size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_heldEvents -= events;
    m_heldBytes -= bytes;
    // Half the bounds, so that a resumed reader has room for a good run before it stops again.
    if (m_heldEvents > m_bounds.events / 2 || m_heldBytes > m_bounds.bytes / 2) return {};
    // Moving the list out empties it, so each callback is handed out once. With the default bounds
    // this happens at 2048 events and 8 MiB or less, both at once.
    return std::move(m_stopped);
}

void SocketEventQueue::Clear() {
    std::deque<Queued> dropped;
    {
        std::lock_guard lock(m_mutex);
        // Events that a running Deliver has already taken are not in m_events: they are still
        // delivered and stay counted until then.
        dropped.swap(m_events);
        m_anyQueued.store(false, std::memory_order_relaxed);
    }
    size_t bytes = 0;
    for (auto& queued : dropped) bytes += queued.bytes;
    ResumeAll(Release(dropped.size(), bytes));
}

size_t SocketEventQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_events.size();
}

size_t SocketEventQueue::HeldEvents() const {
    std::lock_guard lock(m_mutex);
    return m_heldEvents;
}

size_t SocketEventQueue::HeldBytes() const {
    std::lock_guard lock(m_mutex);
    return m_heldBytes;
}

void SocketEventQueue::Deliver(const Handler& handler) {
    // An event appended at this very moment may be missed; it waits for the next call.
    if (!m_anyQueued.load(std::memory_order_acquire)) return;
    std::deque<Queued> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_events);
        m_anyQueued.store(false, std::memory_order_relaxed);
    }
    // Room is given back as delivery goes, so that the readers refill the queue while the handler works.
    constexpr size_t kReleaseEvery = 256;
    size_t events = 0, bytes = 0;
    // Called after every 256 events and once at the end: a batch of 600 gives back 256, 256 and
    // 88.
    auto release = [&] {
        ResumeAll(Release(events, bytes));
        events = bytes = 0;
    };
    for (; !batch.empty(); batch.pop_front()) {
        auto event = std::move(batch.front().event);
        // Counted before the handler runs, so that an event whose handler throws still gives its
        // room back.
        ++events;
        bytes += batch.front().bytes;
        try {
            handler(event.nEventID, event.buff);
        } catch (const std::exception& error) {
            log::Error("socket event {} failed: {}", event.nEventID, error.what());
        }
        if (events == kReleaseEvery) release();
    }
    release();
}

}  // namespace kv
