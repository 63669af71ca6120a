#pragma once

#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"
#include "engine/gui/event_handlers.h"
#include "engine/gui/graphic.h"
#include "engine/gui/ui_behaviour.h"

namespace kv::engine {

/// The colours a selectable tints its target graphic with in each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

/// Base of the widgets a pointer interacts with (buttons, toggles, sliders, input fields, drop-downs): it tracks
/// whether the pointer is over it or pressing it and tints its target graphic to match, and it can be made
/// non-interactable.
class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    /// Interactable, and active and enabled.
    bool IsInteractable() const { return m_interactable && IsActiveAndEnabled(); }
    /// The graphic the tint applies to; the graphic on the same object unless another was set.
    Graphic* targetGraphic() const { return m_targetGraphic.get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition transition() const { return m_transition; }
    void SetTransition(Transition transition) { m_transition = transition; }
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    SelectionState currentSelectionState() const;

    void Select();

    void OnCreate() override;
    void OnEnable() override { UpdateTransition(true); }
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

protected:
    template <class T>
    static void DescribeSelectable(ComponentTypeBuilder<T>& type) {
        type.Field("interactable", static_cast<bool T::*>(&T::m_interactable))
            .Field("targetGraphic", static_cast<Ref<Graphic> T::*>(&T::m_targetGraphic))
            .Field("transition", static_cast<Transition T::*>(&T::m_transition));
    }
    void UpdateTransition(bool instant);

    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kSelectableTransitionNames[] = {{0, "None"}, {1, "ColorTint"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<Selectable::Transition> = kSelectableTransitionNames;

}  // namespace kv::engine
