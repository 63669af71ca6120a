/*
 * Sends left-button clicks and submit events down one path that raises the click event only while
 * the button is interactable.
 */
#include "engine/gui/button.h"

namespace kv::engine {

void Button::Press() {
    if (!IsInteractable()) return;
    m_onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace kv::engine
