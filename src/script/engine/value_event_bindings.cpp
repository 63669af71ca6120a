#include "script/engine/value_event_bindings.h"

#include "base/error.h"
#include "script/engine/value_event.h"
#include "script/state.h"

namespace kv::engine {
namespace {

template <class Event>
void BindEvent(script::State& state, const char* module, const char* name) {
    state.ModuleAt(module)
        .Class<Event>(name)
        .Doc("The functions an element calls with its new value.")
        .Method("AddListener", &Event::AddListener)
        .Method("RemoveListener", &Event::RemoveListener)
        .Method("RemoveAllListeners", &Event::RemoveAllListeners)
        .Method("Invoke", &Event::Invoke)
        .Method("GetPersistentEventCount", &Event::GetPersistentEventCount);
}

}  // namespace

void BindValueEvents(script::State& state) {
    BindEvent<SliderEvent>(state, "Engine.UI.Slider", "SliderEvent");
    BindEvent<ToggleEvent>(state, "Engine.UI.Toggle", "ToggleEvent");
}

}  // namespace kv::engine
