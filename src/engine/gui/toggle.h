#pragma once

#include "engine/gui/selectable.h"
#include "engine/gui/ui_event.h"

#include <vector>

namespace kv::engine {

class ToggleGroup;

/// An on-off switch that a click flips. Its graphic (the check mark) shows while it is on. In a group, turning
/// one on turns the others off.
class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(ComponentTypeBuilder<Toggle>& type);

    bool isOn() const { return m_isOn; }
    /// Sets the state and reports a change to the listeners.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return m_group.get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return m_graphic.get(); }
    void SetGraphic(Graphic* graphic);

    UIEvent<bool>& onValueChanged() { return m_onValueChanged; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

private:
    void Set(bool on, bool notify);
    void Flip();
    void ShowGraphic();

    bool m_isOn = true;
    Ref<ToggleGroup> m_group;
    Ref<Graphic> m_graphic;
    UIEvent<bool> m_onValueChanged;
};

/// Keeps at most one of its toggles on; unless switching off is allowed, the one that is on stays on when clicked.
class ToggleGroup final : public UiBehaviour {
public:
    static void Describe(ComponentTypeBuilder<ToggleGroup>& type) {
        type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace kv::engine
