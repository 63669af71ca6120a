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
    for (;;) {
        NetworkEvent event;
        {
            std::lock_guard lock(m_mutex);
            if (m_events.empty()) return;
            event = std::move(m_events.front());
            m_events.pop_front();
        }
        try {
            handler(event.nEventID, event.buff);
        } catch (const std::exception& error) {
            log::Error("socket event {} failed: {}", event.nEventID, error.what());
        }
    }
}

}  // namespace kv
