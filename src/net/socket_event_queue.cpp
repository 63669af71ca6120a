#include "net/socket_event_queue.h"

#include "base/log.h"

namespace kv {

void SocketEventQueue::AddEvent(int32_t eventId, std::shared_ptr<ByteBuffer> buffer) {
    std::lock_guard lock(m_mutex);
    m_events.push_back({eventId, std::move(buffer)});
}

void SocketEventQueue::Clear() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

size_t SocketEventQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_events.size();
}

void SocketEventQueue::Deliver(const Handler& handler) {
    // Events leave the queue a batch at a time, oldest first; whatever arrives meanwhile forms the next batch.
    std::deque<NetworkEvent> batch;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_events.empty()) return;
            batch.swap(m_events);
        }
        for (; !batch.empty(); batch.pop_front()) {
            auto event = std::move(batch.front());
            try {
                handler(event.nEventID, event.buff);
            } catch (const std::exception& error) {
                log::Error("socket event {} failed: {}", event.nEventID, error.what());
            }
        }
    }
}

}  // namespace kv
