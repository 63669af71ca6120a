/*
 * Exposes the slider's float event and the toggle's bool event to Lua through one template, so
 * both offer the same methods. BindValueEvents supplies the owner's module path and the type name
 * for each.
 */
#include "script/engine/value_event_bindings.h"

#include "base/error.h"
#include "script/engine/value_event.h"
#include "script/state.h"

namespace kv::engine {
namespace {

// Event must have the members bound here. Their signatures set the value type scripts pass: a
// float for SliderEvent, a bool for ToggleEvent. Each Doc describes the entry just before it, so
// the pairs must stay together.
template <class Event>
void BindEvent(script::State& state, const char* module, const char* name) {
    state.ModuleAt(module)
        .Class<Event>(name)
        .Doc("The functions an element calls with its new value.")
        .Method("AddListener", &Event::AddListener)
        .Doc("Adds a function called with the new value; returns its id.")
        .Method("RemoveListener", &Event::RemoveListener)
        .Doc("Removes a function by its id.")
        .Method("RemoveAllListeners", &Event::RemoveAllListeners)
        .Doc("Removes every function added.")
        .Method("Invoke", &Event::Invoke)
        .Doc("Calls every function with a value.")
        .Method("GetPersistentEventCount", &Event::GetPersistentEventCount)
        .Doc("The number of functions added.");
}

}  // namespace

void BindValueEvents(script::State& state) {
    BindEvent<SliderEvent>(state, "Engine.UI.Slider", "SliderEvent");
    BindEvent<ToggleEvent>(state, "Engine.UI.Toggle", "ToggleEvent");
}

}  // namespace kv::engine
