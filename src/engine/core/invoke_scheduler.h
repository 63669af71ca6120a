#pragma once

#include "engine/core/ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kv::engine {

class Component;

/// Identifies one timed call; 0 is never handed out.
using InvokeId = uint64_t;

/// The timed calls of every component (Component::Invoke, InvokeRepeating), on scaled game time. The engine runs
/// them once a frame, after the update handlers. A call ends with its component: one whose component is destroyed,
/// or asked to be, never fires again.
class InvokeScheduler {
public:
    InvokeScheduler() = default;
    InvokeScheduler(const InvokeScheduler&) = delete;

    /// Schedules a call at the scaled time `due`; a period above 0 repeats it.
    InvokeId Add(Component& owner, double due, double period, std::function<void()> callback);
    void Cancel(InvokeId id);
    void CancelAll(const Component& owner);
    bool Has(const Component& owner) const;
    /// Fires the calls that are due at scaled time `now`. A one-time call is taken off before it runs, so it
    /// never fires twice, also when it fails; a repeating call that fails goes on repeating.
    void Run(double now);
    size_t size() const { return m_entries.size() + m_added.size(); }

private:
    struct Entry {
        InvokeId id;
        Ref<Component> owner;
        double due;
        double period;
        std::function<void()> callback;
        bool live = true;  // cancelling only clears this, so a call can cancel itself while it runs
    };
    static void Fire(Entry& entry);

    std::vector<Entry> m_entries;
    std::vector<Entry> m_added;  // scheduled while Run fires; they join after it
    InvokeId m_nextId = 1;
    bool m_running = false;
};

}  // namespace kv::engine
