#pragma once

#include "engine/gui/selectable.h"
#include "engine/gui/ui_event.h"

namespace kv::engine {

/// A widget that reports clicks: a press and a release of the left button (or a finger) on it, with no drag
/// taken by something else in between.
class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(ComponentTypeBuilder<Button>& type) { DescribeSelectable(type); }

    UIEvent<>& onClick() { return m_onClick; }

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

private:
    void Press();

    UIEvent<> m_onClick;
};

}  // namespace kv::engine
