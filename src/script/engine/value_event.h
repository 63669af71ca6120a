#pragma once

#include "base/error.h"
#include "engine/core/ref.h"
#include "engine/gui/slider.h"
#include "engine/gui/toggle.h"

#include <functional>

namespace kv::engine {

/// A widget's value-change event as scripts hold it: it reaches the event through a handle of its widget, so a
/// script that keeps it past the widget gets an error, not a dangling event.
template <class Widget, class ValueType>
class ValueEvent {
public:
    explicit ValueEvent(Widget& widget) : m_widget(widget) {}

    int AddListener(std::function<void(ValueType)> listener) { return Event().AddListener(std::move(listener)); }
    void RemoveListener(int id) { Event().RemoveListener(id); }
    void RemoveAllListeners() { Event().RemoveAllListeners(); }
    void Invoke(ValueType value) { Event().Invoke(value); }
    int GetPersistentEventCount() const { return static_cast<int>(Event().listenerCount()); }

private:
    UIEvent<ValueType>& Event() const {
        Widget* widget = m_widget.get();
        if (!widget) throw Error("the widget of this event was destroyed");
        return widget->onValueChanged();
    }
    Ref<Widget> m_widget;
};

using SliderEvent = ValueEvent<Slider, float>;
using ToggleEvent = ValueEvent<Toggle, bool>;

}  // namespace kv::engine
