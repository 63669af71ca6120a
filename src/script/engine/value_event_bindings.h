#pragma once

namespace kv::script {
class State;
}

namespace kv::engine {

/// Registers by hand the value-change event types of the slider and the toggle, one level below their owner
/// classes (`Engine.UI.Slider.SliderEvent`, `Engine.UI.Toggle.ToggleEvent`); `slider.onValueChanged` hands one out.
/// Needs the interface toolkit's classes registered first.
void BindValueEvents(script::State& state);

}  // namespace kv::engine
