#include "base/error.h"
#include "framework/core/core_bindings.h"
#include "framework/core/timer_manager.h"
#include "script/state.h"

namespace kv {
namespace {

template <void (TimerManager::*Operation)(const std::shared_ptr<TimerInfo>&)>
auto OnEntry() {
    return [](TimerManager& timers, std::shared_ptr<TimerInfo> entry) {
        if (!entry) throw Error("a timer entry is needed");
        (timers.*Operation)(entry);
    };
}

}  // namespace

void BindTimerManager(script::State& state) {
    // An entry reaches scripts as an opaque handle: no constructor and no members, only something to hand back.
    state.Global().Class<TimerInfo>("TimerInfo");
    state.Global()
        .Class<TimerManager, View>("TimerManager")
        .Method("StartTimer", &TimerManager::StartTimer)
        .Method("StopTimer", &TimerManager::StopTimer)
        .Method("AddTimerEvent", OnEntry<&TimerManager::AddTimerEvent>())
        .Method("RemoveTimerEvent", OnEntry<&TimerManager::RemoveTimerEvent>())
        .Method("StopTimerEvent", OnEntry<&TimerManager::StopTimerEvent>())
        .Method("ResumeTimerEvent", OnEntry<&TimerManager::ResumeTimerEvent>())
        .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval);
}

}  // namespace kv
