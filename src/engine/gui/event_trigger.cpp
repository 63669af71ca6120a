/*
 * Keeps one callback list per event kind, created on first request, and invokes the matching one
 * when an event arrives.
 */
#include "engine/gui/event_trigger.h"

namespace kv::engine {

// The reference holds only until another kind is added or Clear runs, as the entries live in a
// vector.
UIEvent<BaseEventData&>& EventTrigger::On(EventTriggerType type) {
    for (auto& entry : m_entries)
        if (entry.type == type) return entry.callbacks;
    m_entries.push_back({type, {}});
    return m_entries.back().callbacks;
}

void EventTrigger::Execute(EventTriggerType type, BaseEventData& data) {
    for (auto& entry : m_entries)
        if (entry.type == type) entry.callbacks.Invoke(data);
}

}  // namespace kv::engine
