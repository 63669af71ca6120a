#pragma once

#include "engine/core/enum_names.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/ui_event.h"

namespace kv::engine {

/// A value between a least and a greatest, shown by a fill and a handle and set by pressing or dragging along
/// the slider. The fill stretches from the start to the value (or sets a filled image's amount); the handle sits
/// at the value.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Describe(ComponentTypeBuilder<Slider>& type);

    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);
    float value() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    Direction direction() const { return m_direction; }
    void SetDirection(Direction direction);
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    UIEvent<float>& onValueChanged() { return m_onValueChanged; }

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    int axis() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }

    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
    Direction m_direction = Direction::LeftToRight;
    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;
    Vector2 m_offset{0};  // where on the handle it was grabbed
    UIEvent<float> m_onValueChanged;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kSliderDirectionNames[] = {
    {0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"}, {3, "TopToBottom"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<Slider::Direction> = kSliderDirectionNames;

}  // namespace kv::engine
