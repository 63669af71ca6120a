#pragma once

#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"
#include "engine/gui/event_handlers.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/ui_behaviour.h"
#include "engine/gui/ui_event.h"

namespace kv::engine {

/// Moves a content rectangle inside a viewport as it is dragged or scrolled. Released, the content keeps gliding
/// and slows down (inertia); pulled past its edges it is held back and springs back (elastic), or it stops at
/// them (clamped). Time is the engine's unscaled clock, so with the fixed step a glide repeats exactly.
class ScrollRect final : public UiBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    static void Describe(ComponentTypeBuilder<ScrollRect>& type);

    RectTransform* content() const { return m_content.get(); }
    void SetContent(RectTransform* content) { m_content = content; }
    /// The area the content shows through: the viewport, or this element when there is none.
    RectTransform* viewport() const { return m_viewport.get(); }
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool horizontal() const { return m_horizontal; }
    bool vertical() const { return m_vertical; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    MovementType movementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    float elasticity() const { return m_elasticity; }
    void SetElasticity(float seconds) { m_elasticity = seconds; }
    bool inertia() const { return m_inertia; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    /// The fraction of speed kept after one second.
    float decelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    float scrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { m_scrollSensitivity = sensitivity; }

    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = Vector2(0); }
    bool dragging() const { return m_dragging; }

    /// The scroll position, 0 to 1 on each axis: (0, 0) shows the content's lower left corner.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    /// Reports the normalised position whenever the content moved or changed size.
    UIEvent<Vector2>& onValueChanged() { return m_onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* viewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 1;
    UIEvent<Vector2> m_onValueChanged;

    Rect m_viewBounds;
    Rect m_contentBounds;
    Rect m_prevViewBounds;
    Rect m_prevContentBounds;
    Vector2 m_prevPosition{0};
    Vector2 m_velocity{0};
    Vector2 m_pointerStartLocal{0};
    Vector2 m_contentStartPosition{0};
    bool m_dragging = false;
    bool m_hasPrevious = false;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kScrollMovementTypeNames[] = {{0, "Unrestricted"}, {1, "Elastic"}, {2, "Clamped"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<ScrollRect::MovementType> = kScrollMovementTypeNames;

}  // namespace kv::engine
