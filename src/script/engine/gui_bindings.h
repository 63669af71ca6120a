#pragma once

#include "script/state.h"

namespace kv::script {

/// Registers the interface toolkit under `Engine.UI`: RectTransform, Canvas, the graphics (Graphic, Image, RawImage,
/// Text) and the widgets (Button, Toggle, Slider, ScrollView, InputField, Dropdown), layout elements and the event
/// system. Widget events take script functions, which the widget holds until it is destroyed.
void OpenEngineUI(State& state);

}  // namespace kv::script
