/*
 * Ticks a list of shared timer entries from one repeating invoke. Callers add an entry once and
 * afterwards only set marks on it; Run reads the marks, ticks the unmarked entries and drops those
 * marked for removal.
 */
#include "framework/core/timer_manager.h"

#include "framework/core/app_const.h"

#include <algorithm>

namespace kv {

void TimerManager::OnStart() { StartTimer(AppConst::TimerInterval); }

void TimerManager::StartTimer(float value) {
    m_interval = value;
    // Cancelling first keeps at most one schedule alive; m_schedule holds its id, and 0 means that
    // none is running.
    StopTimer();
    m_schedule = InvokeRepeating(0, value, [this] { Run(); });
}

void TimerManager::StopTimer() {
    if (m_schedule) CancelInvoke(m_schedule);
    m_schedule = 0;
}

TimerInfo* TimerManager::Find(const std::shared_ptr<TimerInfo>& info) const {
    auto found = std::find(m_objects.begin(), m_objects.end(), info);
    return found == m_objects.end() ? nullptr : found->get();
}

void TimerManager::AddTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (info && !Find(info)) m_objects.push_back(info);
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (auto* entry = Find(info)) entry->remove = true;
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (auto* entry = Find(info)) entry->stop = true;
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (auto* entry = Find(info)) entry->remove = false;
}

void TimerManager::Run() {
    if (m_objects.empty()) return;
    // The index and the size read on every pass allow a tick to append entries: growth would
    // invalidate iterators, and an entry added this way is still reached in the same run.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        auto entry = m_objects[i];  // a tick may change the list
        if (entry->remove || entry->stop) continue;
        // An entry whose object is gone or cannot be ticked is passed over.
        if (auto* behaviour = dynamic_cast<ITimerBehaviour*>(entry->target.get())) behaviour->TimerUpdate();
        ++entry->tick;
    }
    // Erasing waits until the loop is over so that no index shifts under it; an entry marked
    // during this run goes now.
    std::erase_if(m_objects, [](const auto& entry) { return entry->remove; });
}

}  // namespace kv
