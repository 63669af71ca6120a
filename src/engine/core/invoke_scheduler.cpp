#include "engine/core/invoke_scheduler.h"

#include "base/log.h"
#include "engine/core/component.h"

#include <algorithm>

namespace kv::engine {
namespace {
// Scaled time is a sum of float steps; a call due within this margin of now is due now.
constexpr double kDueMargin = 1e-6;
// A period far shorter than a frame fires at most this often in one frame and then skips ahead.
constexpr int kMostRepeatsPerFrame = 64;
}  // namespace

InvokeId InvokeScheduler::Add(Component& owner, double due, double period, std::function<void()> callback) {
    InvokeId id = m_nextId++;
    (m_running ? m_added : m_entries).push_back({id, Ref<Component>(owner), due, period, std::move(callback)});
    return id;
}

void InvokeScheduler::Cancel(InvokeId id) {
    for (auto* list : {&m_entries, &m_added})
        for (auto& entry : *list)
            if (entry.id == id) entry.live = false;
}

void InvokeScheduler::CancelAll(const Component& owner) {
    for (auto* list : {&m_entries, &m_added})
        for (auto& entry : *list)
            if (entry.owner.id() == owner.id()) entry.live = false;
}

bool InvokeScheduler::Has(const Component& owner) const {
    for (auto* list : {&m_entries, &m_added})
        for (auto& entry : *list)
            if (entry.owner.id() == owner.id() && entry.live) return true;
    return false;
}

void InvokeScheduler::Fire(Entry& entry) {
    if (entry.period <= 0) entry.live = false;
    try {
        entry.callback();
    } catch (const std::exception& e) {
        auto* owner = entry.owner.get();
        log::Error("timed call on {} failed: {}", owner ? owner->name() : std::string("(destroyed)"), e.what());
    }
}

void InvokeScheduler::Run(double now) {
    if (m_entries.empty()) return;
    m_running = true;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        for (int repeat = 0; repeat < kMostRepeatsPerFrame; ++repeat) {
            Entry& entry = m_entries[i];
            Component* owner = entry.owner.get();
            if (!owner || owner->IsDestroying()) entry.live = false;
            if (!entry.live || entry.due > now + kDueMargin) break;
            entry.due += entry.period;
            Fire(entry);  // calls it adds wait in m_added, so the entry stays where it is
            if (repeat + 1 == kMostRepeatsPerFrame) entry.due = now + entry.period;
        }
    }
    std::erase_if(m_entries, [](const Entry& entry) { return !entry.live; });
    m_running = false;
    for (auto& added : m_added) m_entries.push_back(std::move(added));
    m_added.clear();
}

}  // namespace kv::engine
