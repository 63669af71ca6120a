#include "framework/core/core_bindings.h"
#include "framework/core/timer_manager.h"
#include "script/state.h"

namespace kv {

void BindTimerManager(script::State& state) {
    state.Global()
        .Class<TimerManager, View>("TimerManager")
        .Method("StartTimer", &TimerManager::StartTimer)
        .Method("StopTimer", &TimerManager::StopTimer)
        .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval);
}

}  // namespace kv
