/*
 * Flips a switch on a left click or a submit and keeps the switches of a group exclusive. Input
 * runs through Flip into Set, which decides whether the state may change, then tells the group,
 * updates the graphic and calls the listeners. The group answers by calling back into Set on its
 * other toggles. A toggle joins the group's list when enabled and leaves it when disabled.
 */
#include "engine/gui/toggle.h"

namespace kv::engine {

void Toggle::Describe(ComponentTypeBuilder<Toggle>& type) {
    DescribeSelectable(type);
    type.Field("isOn", &Toggle::m_isOn).Field("group", &Toggle::m_group).Field("graphic", &Toggle::m_graphic);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (m_group) m_group->RegisterToggle(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (m_group) m_group->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (m_group) m_group->UnregisterToggle(*this);
    m_group = group;
    // An inactive toggle only stores the group here; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (m_isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    m_graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (m_graphic) m_graphic->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, 0, true);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    // In a group that does not allow it, the toggle that is on stays on.
    if (!on && m_group && m_group->IsActiveAndEnabled() && !m_group->allowSwitchOff && IsActiveAndEnabled()) {
        bool anotherOn = false;
        for (auto* other : m_group->ActiveToggles())
            if (other != this) anotherOn = true;
        if (!anotherOn) return;
    }
    // The state changes before the group hears of it: each toggle the group then turns off looks
    // for another one that is on, finds this one, and may go off.
    m_isOn = on;
    if (on && m_group && IsActiveAndEnabled()) m_group->NotifyToggleOn(*this);
    ShowGraphic();
    if (notify) m_onValueChanged.Invoke(m_isOn);
}

void Toggle::Flip() {
    if (!IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (auto& known : m_toggles)
        if (known.get() == &toggle) return;
    m_toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Empty references are dropped along with the given toggle.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& known) { return !known || known.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    for (auto& known : m_toggles)
        if (known && known.get() != &toggle && known->isOn()) known->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (auto& known : m_toggles)
        if (known && known->isOn()) on.push_back(known.get());
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    // Without this, the last toggle still on would refuse to go off in Set.
    allowSwitchOff = true;
    for (auto& known : m_toggles)
        if (known) known->SetIsOn(false);
    allowSwitchOff = allowed;
}

}  // namespace kv::engine
