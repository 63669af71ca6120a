/*
 * Converts between a value, its fraction of the range and the anchors that show it. Presses and
 * drags go through UpdateDrag to SetNormalizedValue and end in Set, which clamps, stores, redraws
 * and then notifies. UpdateVisuals works from stored state alone, so a setter that changes the
 * range, direction or parts calls it directly. A press records the grip in m_offset, and the drags
 * after it subtract that.
 */
#include "engine/gui/slider.h"

#include "engine/core/scene_object.h"
#include "engine/gui/image.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

// The builder gets plain member pointers, which bypass Set; OnEnable brings the value into range
// afterwards.
void Slider::Describe(ComponentTypeBuilder<Slider>& type) {
    DescribeSelectable(type);
    type.Field("fillRect", &Slider::m_fillRect)
        .Field("handleRect", &Slider::m_handleRect)
        .Field("direction", &Slider::m_direction)
        .Field("minValue", &Slider::m_minValue)
        .Field("maxValue", &Slider::m_maxValue)
        .Field("wholeNumbers", &Slider::m_wholeNumbers)
        .Field("value", &Slider::m_value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(m_value, false);
    // Set returns early when the value is unchanged, so the visuals need their own call.
    UpdateVisuals();
}

void Slider::SetRange(float min, float max) {
    m_minValue = min;
    m_maxValue = max;
    Set(m_value, true);
    // An unchanged value can still have moved along the track: 5 is halfway in 0 to 10 but a
    // quarter of the way in 0 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    m_fillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    m_handleRect = handle;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // Has to come before the clamp, because NaN passes through std::clamp unchanged.
    if (!std::isfinite(value)) value = m_minValue;
    // The range may run backwards, while std::clamp requires low not to exceed high.
    const float low = std::min(m_minValue, m_maxValue), high = std::max(m_minValue, m_maxValue);
    value = std::clamp(value, low, high);
    return m_wholeNumbers ? std::round(value) : value;
}

// Works for a backwards range too: 7 in 10 to 0 gives (7 - 10) / (0 - 10) = 0.3. Equal limits give
// 0 instead of a division by zero.
float Slider::normalizedValue() const {
    if (m_maxValue == m_minValue) return 0;
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(m_minValue + (m_maxValue - m_minValue) * value); }

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    // Stops a listener that sets the same value again from looping.
    if (clamped == m_value) return;
    m_value = clamped;
    UpdateVisuals();
    if (notify) m_onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float fraction = normalizedValue();
    if (auto* fill = m_fillRect.get()) {
        auto* image = fill->sceneObject().GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(fraction);
        } else {
            // Across the axis the fill keeps the full 0 to 1. Along it, a fraction of 0.3 spans 0
            // to 0.3, or 0.7 to 1 when reversed.
            Vector2 min(0), max(1);
            if (reversed())
                min[a] = 1 - fraction;
            else
                max[a] = fraction;
            fill->SetAnchors(min, max);
        }
    }
    if (auto* handle = m_handleRect.get()) {
        Vector2 min(0), max(1);
        // Equal anchors pin the handle to one point of the track, so its length does not stretch
        // with the value.
        min[a] = max[a] = reversed() ? 1 - fraction : fraction;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The track is the handle's parent, or else the fill's.
    RectTransform* track = nullptr;
    if (m_handleRect) track = dynamic_cast<RectTransform*>(m_handleRect->parent());
    if (!track && m_fillRect) track = dynamic_cast<RectTransform*>(m_fillRect->parent());
    if (!track) return;
    const int a = axis();
    const float length = track->rect().size()[a];
    if (length <= 0) return;
    Vector2 local;
    if (!rect_utility::ScreenPointToLocalPointInRectangle(*track, data.position, local)) return;
    // Measures from the track's lower left corner, then takes off the grip. On a track 200 long, a
    // pointer at 70 holding the handle 10 past its centre gives 60 / 200 = 0.3.
    local -= track->rect().min();
    local -= m_offset;
    const float fraction = std::clamp(local[a] / length, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable() || data.button != PointerEventData::InputButton::Left) return;
    Selectable::OnPointerDown(data);
    // Clears the grip of an earlier press, which would otherwise shift a press on the bare track.
    m_offset = Vector2(0);
    if (m_handleRect && rect_utility::RectangleContainsScreenPoint(*m_handleRect, data.position)) {
        // Grabbed by the handle: keep the grip, so the value does not jump.
        Vector2 onHandle;
        if (rect_utility::ScreenPointToLocalPointInRectangle(*m_handleRect, data.position, onHandle))
            m_offset = onHandle - m_handleRect->rect().center();
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable() || data.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(data);
}

}  // namespace kv::engine
