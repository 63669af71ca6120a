/*
 * Scrolls by changing the content's anchored position, and judges the result in the view's local
 * space, where UpdateBounds puts both rectangles. CalculateOffset is the shared edge test: it
 * gives the shift that would close a gap between content and view, and dragging, wheel and glide
 * apply it according to the movement type. Drag events place the content directly, while
 * OnLateUpdate measures speed during a drag, glides or springs back after it, and reports changes.
 * The bounds are a snapshot, so UpdateBounds has to run before they are read.
 */
#include "engine/gui/scroll_rect.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv::engine {

void ScrollRect::Describe(ComponentTypeBuilder<ScrollRect>& type) {
    type.Field("content", &ScrollRect::m_content)
        .Field("viewport", &ScrollRect::m_viewport)
        .Field("horizontal", &ScrollRect::m_horizontal)
        .Field("vertical", &ScrollRect::m_vertical)
        .Field("movementType", &ScrollRect::m_movementType)
        .Field("elasticity", &ScrollRect::m_elasticity)
        .Field("inertia", &ScrollRect::m_inertia)
        .Field("decelerationRate", &ScrollRect::m_decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::m_scrollSensitivity);
}

namespace {

// Moves a value towards a target like a critically damped spring that settles in about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The lower limit keeps the division below finite when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // A result beyond the target is replaced by the target, and as the two are then equal the
    // velocity becomes 0.
    if ((target - current > 0) == (result > target)) {  // never overshoot
        result = target;
        velocity = deltaTime > 0 ? (result - target) / deltaTime : 0;
    }
    return result;
}

// How far an element pulled this far past its edge actually moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // Also keeps the division below from meeting a zero size. In a view of 200, a pull of 100
    // yields about 43, and no pull reaches the full 200.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const { return m_viewport ? m_viewport.get() : rectTransform(); }

void ScrollRect::UpdateBounds() {
    auto* view = viewRect();
    m_viewBounds = view ? view->rect() : Rect{};
    if (!m_content || !view) {
        m_contentBounds = {};
        return;
    }
    // Going through world space accounts for scale and rotation between content and view; turned
    // content is measured by the upright box around its corners.
    const auto corners = m_content->GetWorldCorners();
    const Matrix4 toView = view->worldToLocalMatrix();
    Vector2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (auto& corner : corners) {
        const Vector2 p = Vector2(toView * Vector4(corner, 1));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    const Vector2 size = max - min;
    // Without this, small content would always show a gap and be pushed about. In a view 100 wide,
    // content 60 wide with pivot 0 has its right side extended by 40 and its left side left alone.
    const Vector2 excess = glm::max(m_viewBounds.size() - size, Vector2(0));
    min -= excess * m_content->pivot();
    max += excess * (Vector2(1) - m_content->pivot());
    m_contentBounds = Rect::MinMax(min.x, min.y, max.x, max.y);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (m_movementType == MovementType::Unrestricted) return offset;
    const bool enabled[2] = {m_horizontal, m_vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        const float min = m_contentBounds.min()[axis] + delta[axis];
        const float max = m_contentBounds.max()[axis] + delta[axis];
        // With the view at 0 to 100 and content at 0 to 300, a delta of 20 would open a gap at the
        // low edge, so the offset is -20. Content bounds are at least as large as the view's, so
        // both edges cannot have a gap at once.
        if (min > m_viewBounds.min()[axis])
            offset[axis] = m_viewBounds.min()[axis] - min;
        else if (max < m_viewBounds.max()[axis])
            offset[axis] = m_viewBounds.max()[axis] - max;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    if (!m_content) return;
    const Vector2 current = m_content->anchoredPosition();
    // A switched-off axis keeps its current value, whatever the caller worked out for it.
    if (!m_horizontal) position.x = current.x;
    if (!m_vertical) position.y = current.y;
    if (position != current) {
        m_content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    // Stops a glide at the press, without waiting for OnBeginDrag.
    if (data.button == PointerEventData::InputButton::Left) m_velocity = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !m_content) return;
    UpdateBounds();
    // A view seen edge-on makes the conversion return without writing, which leaves this zero as
    // the start.
    m_pointerStartLocal = Vector2(0);
    rect_utility::ScreenPointToLocalPointInRectangle(*viewRect(), data.position, m_pointerStartLocal);
    m_contentStartPosition = m_content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button == PointerEventData::InputButton::Left) m_dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_dragging || data.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !m_content)
        return;
    Vector2 local;
    if (!rect_utility::ScreenPointToLocalPointInRectangle(*viewRect(), data.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag and not from the last event, so the content lines up
    // with the pointer again when it comes back from beyond an edge.
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    const Vector2 offset = CalculateOffset(position - m_content->anchoredPosition());
    // This puts the content exactly at the edge, which is final for clamped movement. Elastic
    // movement then gives back a reduced part of the pull: an offset of -100 in a view of 200 ends
    // about 43 past the edge.
    position += offset;
    if (m_movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], m_viewBounds.size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !m_content) return;
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // A single-axis view scrolls with whichever wheel axis moved more.
    if (m_vertical && !m_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_horizontal && !m_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = m_content->anchoredPosition();
    position.x += delta.x * m_scrollSensitivity;
    position.y -= delta.y * m_scrollSensitivity;  // the wheel turned up shows what is above
    // Elastic content may be wheeled past its edge here; OnLateUpdate springs it back.
    if (m_movementType == MovementType::Clamped) position += CalculateOffset(position - m_content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnLateUpdate() {
    if (!m_content) return;
    UpdateBounds();
    const float dt = Engine::Current().time().unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0));
    if (!m_dragging && dt > 0 && (offset != Vector2(0) || m_velocity != Vector2(0))) {
        Vector2 position = m_content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (m_movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_velocity[axis];
                // The target is where the edges meet. The glide's speed is handed to the spring,
                // so content that runs past its edge slows and returns without a jolt.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, m_elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                m_velocity[axis] = speed;
            } else if (m_inertia) {
                // The power makes the slowdown independent of frame rate: at a rate of 0.135, a
                // speed of 1000 falls to 135 after one second, however many frames that takes.
                m_velocity[axis] *= std::pow(m_decelerationRate, dt);
                // Decay alone never reaches zero, so slow remains are cut off to let the glide
                // end.
                if (std::abs(m_velocity[axis]) < 1) m_velocity[axis] = 0;
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0;
            }
        }
        if (m_movementType == MovementType::Clamped)
            position += CalculateOffset(position - m_content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && dt > 0) {
        const Vector2 current = (m_content->anchoredPosition() - m_prevPosition) / dt;
        // Blending evens out jerky pointer movement: a frame of 0.02 s takes over 20% of the new
        // speed, one of 0.1 s or longer all of it. This needs m_prevPosition from the previous
        // update, so it comes before the block that renews it.
        m_velocity += (current - m_velocity) * std::min(1.0f, dt * 10);
    }
    if (!m_hasPrevious || m_viewBounds != m_prevViewBounds || m_contentBounds != m_prevContentBounds ||
        m_content->anchoredPosition() != m_prevPosition) {
        m_onValueChanged.Invoke(normalizedPosition());
        m_prevViewBounds = m_viewBounds;
        m_prevContentBounds = m_contentBounds;
        m_prevPosition = m_content->anchoredPosition();
        m_hasPrevious = true;
    }
}

void ScrollRect::OnDisable() {
    // Later drag events are ignored until a new OnBeginDrag.
    m_dragging = false;
    m_velocity = Vector2(0);
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 result(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
        // With nothing hidden there is no range to divide by, so the result is just one end or the
        // other.
        if (hidden <= 0.0001f)
            result[axis] = m_viewBounds.min()[axis] > m_contentBounds.min()[axis] ? 1.0f : 0.0f;
        else
            result[axis] = (m_viewBounds.min()[axis] - m_contentBounds.min()[axis]) / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    if (!m_content) return;
    UpdateBounds();
    const float hidden = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
    // The reverse of normalizedPosition: 0.25 with 200 hidden puts the content's low edge 50 below
    // the view's.
    const float wantedMin = m_viewBounds.min()[axis] - value * hidden;
    Vector2 anchored = m_content->anchoredPosition();
    const float moved = wantedMin - m_contentBounds.min()[axis];
    if (std::abs(moved) <= 0.01f) return;
    anchored[axis] += moved;
    // Bypasses SetContentAnchoredPosition, so an axis switched off for dragging can still be set
    // from code.
    m_content->SetAnchoredPosition(anchored);
    m_velocity[axis] = 0;
    UpdateBounds();
}

}  // namespace kv::engine
