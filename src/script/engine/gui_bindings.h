#pragma once

namespace kv::script {
class State;
}

namespace kv::engine {

/// Registers the interface toolkit under `Engine.UI`: RectTransform, Canvas, the graphics (Graphic, Image, RawImage,
/// Text), the widgets (Button, Toggle, Slider, ScrollView, InputField, Dropdown), LayoutElement and EventSystem.
/// Widget events take script functions, which the widget holds until it is destroyed. The components derive from
/// Engine.Component (RectTransform from Engine.Transform) when those are registered first.
void BindGui(script::State& state);

}  // namespace kv::engine
