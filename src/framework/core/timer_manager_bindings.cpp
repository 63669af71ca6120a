/*
 * Exposes the timer manager and its entries to scripts. Entries are only passed through, so the
 * four calls that take one share a wrapper that refuses nil before it forwards to the manager,
 * while the schedule calls and the interval are bound directly.
 */
#include "base/error.h"
#include "framework/core/core_bindings.h"
#include "framework/core/timer_manager.h"
#include "script/state.h"

namespace kv {
namespace {

// The member function is a template argument, so the returned lambda captures nothing and each
// instantiation calls one fixed operation. An operation with another signature does not compile
// here.
template <void (TimerManager::*Operation)(const std::shared_ptr<TimerInfo>&)>
auto OnEntry() {
    return [](TimerManager& timers, std::shared_ptr<TimerInfo> entry) {
        // The manager itself passes over a null entry without a word; raising here shows the
        // script its mistake at the call.
        if (!entry) throw Error("a timer entry is needed");
        (timers.*Operation)(entry);
    };
}

}  // namespace

void BindTimerManager(script::State& state) {
    // An entry reaches scripts as an opaque handle: no constructor and no members, only something to hand back.
    state.Global()
        .Class<TimerInfo>("TimerInfo")
        .Doc("A timer event of the timer manager, which scripts hold and hand back but do not make.");
    // View is named as the base, as in the C++ class.
    state.Global()
        .Class<TimerManager, View>("TimerManager")
        .Doc("The repeating timer and its events.")
        .Method("StartTimer", &TimerManager::StartTimer)
        .Doc("Ticks the events now and then every so many seconds of game time, replacing a running schedule.")
        .Method("StopTimer", &TimerManager::StopTimer)
        .Doc("Stops the ticking.")
        .Method("AddTimerEvent", OnEntry<&TimerManager::AddTimerEvent>())
        .Doc("Adds an event to the ticked list; raises for nil.")
        .Method("RemoveTimerEvent", OnEntry<&TimerManager::RemoveTimerEvent>())
        .Doc("Marks an event for removal; raises for nil.")
        .Method("StopTimerEvent", OnEntry<&TimerManager::StopTimerEvent>())
        .Doc("Marks an event as stopped; raises for nil.")
        .Method("ResumeTimerEvent", OnEntry<&TimerManager::ResumeTimerEvent>())
        .Doc("Takes an event's removal mark back (the stop mark stays); raises for nil.")
        .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval)
        .Doc("The seconds between ticks; setting it leaves a running schedule's pace alone.");
}

}  // namespace kv
