#pragma once

#include "base/log.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace kv::engine {

/// A widget's event (a click, a new value): listeners are called in the order they were added. A listener may add
/// or remove listeners while it runs; the change applies from the next call. A listener that throws is logged
/// and the others still run.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the id removes it again.
    int AddListener(Listener listener) {
        m_listeners.push_back({m_nextId, std::move(listener)});
        return m_nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(m_listeners, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        const auto listeners = m_listeners;
        for (auto& entry : listeners) {
            try {
                entry.listener(args...);
            } catch (const std::exception& e) {
                log::Error("interface event listener failed: {}", e.what());
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
};

}  // namespace kv::engine
