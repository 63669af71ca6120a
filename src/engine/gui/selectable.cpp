/*
 * Turns pointer events and the interactable flag into a tint on the target graphic. The handlers
 * only record flags; currentSelectionState ranks them into one state, and UpdateTransition fades
 * the graphic to that state's colour. Each change of a flag that affects the state therefore has
 * to be followed by UpdateTransition, or the old tint remains.
 */
#include "engine/gui/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/gui/event_system.h"

namespace kv::engine {

void Selectable::OnCreate() {
    // A graphic that is already set takes precedence over the one on this object.
    if (!m_targetGraphic) m_targetGraphic = sceneObject().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable == m_interactable) return;
    m_interactable = interactable;
    // An element that can no longer be used gives up the selection, but only if it is the one
    // holding it.
    if (!interactable) {
        if (auto* events = EventSystem::current(); events && events->currentSelectedGameObject() == &sceneObject())
            events->SetSelectedGameObject(nullptr);
    }
    UpdateTransition(false);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_targetGraphic = graphic;
    UpdateTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    m_colors = colors;
    UpdateTransition(true);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: a held press outranks hovering, so the element still counts as
    // pressed when the pointer slides off before release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateTransition(bool instant) {
    if (m_transition != Transition::ColorTint || !m_targetGraphic) return;
    Color tint = m_colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: tint = m_colors.highlightedColor; break;
        case SelectionState::Pressed: tint = m_colors.pressedColor; break;
        case SelectionState::Disabled: tint = m_colors.disabledColor; break;
    }
    const float k = m_colors.colorMultiplier;
    // The multiplier scales alpha as well: 2 turns the default disabled alpha of 0.5 into 1.
    m_targetGraphic->CrossFadeColor({tint.r * k, tint.g * k, tint.b * k, tint.a * k},
                                    instant ? 0 : m_colors.fadeDuration, true, true);
}

void Selectable::OnDisable() {
    // Cleared so that a press or hover from before does not show when the element is enabled
    // again.
    m_pointerInside = m_pointerDown = m_hasSelection = false;
    if (m_transition == Transition::ColorTint && m_targetGraphic)
        m_targetGraphic->CrossFadeColor(m_colors.normalColor, 0, true, true);
}

void Selectable::Select() {
    auto* events = EventSystem::current();
    // Does nothing while the event system is in the middle of another selection change.
    if (events && !events->alreadySelecting()) events->SetSelectedGameObject(&sceneObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when not interactable, so an element made interactable during the press shows
    // as pressed.
    m_pointerDown = true;
    UpdateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    m_pointerDown = false;
    UpdateTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    UpdateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    UpdateTransition(false);
}

void Selectable::OnSelect(BaseEventData&) { m_hasSelection = true; }
void Selectable::OnDeselect(BaseEventData&) { m_hasSelection = false; }

}  // namespace kv::engine
