/*
 * Derives a rectangle's size and local position from its anchors, pivot, size delta and anchored
 * position. Setters store the new values and then write the local position, going through
 * Recalculate where the size may change too, which passes a new size on to the child rectangles.
 * In the other direction, OnTransformChanged turns a move made by plain transform operations back
 * into an anchored position. m_applying tells the two directions apart, and m_appliedLocal is the
 * position outside moves are measured from.
 */
#include "engine/gui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/gui/ui_behaviour.h"

namespace kv::engine {

RectTransform* UiBehaviour::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Rect RectTransform::parentRect() const {
    // Under a plain transform the empty result makes the size equal m_sizeDelta and puts the
    // anchor reference at the parent's origin.
    if (auto* parentRect = dynamic_cast<const RectTransform*>(parent())) return parentRect->rect();
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = parentRect();
    // Stretched anchors have no single point, so the pivot picks one between them: anchors 0.2 and
    // 0.6 with pivot 0.5 give 0.4 of the parent's size.
    const Vector2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return parent.min() + parent.size() * anchor;
}

void RectTransform::ApplyAnchoredPosition() {
    const Vector2 local = AnchorReference() + m_anchoredPosition;
    m_appliedLocal = local;
    if (Vector2(localPosition()) == local) return;
    m_applying = true;
    SetLocalPosition({local, localPosition().z});
    m_applying = false;
}

void RectTransform::OnTransformChanged() {
    if (!m_applying) {
        if (parent() != m_knownParent) {
            // A new parent: keep the local position the reparenting chose, and measure against the new rectangle.
            m_knownParent = parent();
            Recalculate();
            m_anchoredPosition = Vector2(localPosition()) - AnchorReference();
            m_appliedLocal = Vector2(localPosition());
            for (auto& component : sceneObject().components())
                if (auto* behaviour = dynamic_cast<UiBehaviour*>(component.get()))
                    behaviour->OnTransformParentChanged();
        } else if (Vector2(localPosition()) != m_appliedLocal) {
            // An outside move is added as a difference: a local x taken from 10 to 15 raises the
            // anchored x by 5.
            m_anchoredPosition += Vector2(localPosition()) - m_appliedLocal;
            m_appliedLocal = Vector2(localPosition());
        }
    }
    NotifyMoved();
}

void RectTransform::NotifyMoved() {
    for (auto& component : sceneObject().components())
        if (auto* behaviour = dynamic_cast<UiBehaviour*>(component.get())) behaviour->OnRectTransformMoved();
}

void RectTransform::NotifyResized() {
    for (auto& component : sceneObject().components())
        if (auto* behaviour = dynamic_cast<UiBehaviour*>(component.get())) behaviour->OnRectTransformDimensionsChange();
}

void RectTransform::Recalculate() {
    // In a parent 800 wide, anchors 0.25 and 0.75 with a size delta of 20 give 800 * 0.5 + 20 =
    // 420.
    const Vector2 size = parentRect().size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    const bool resized = size != m_size;
    m_size = size;
    ApplyAnchoredPosition();
    // Moving without resizing leaves the children's own values valid, so the recursion stops at a
    // rectangle whose size did not change.
    if (!resized) return;
    NotifyResized();
    for (auto* child : children())
        if (auto* rectChild = dynamic_cast<RectTransform*>(child)) rectChild->Recalculate();
}

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, m_anchorMax); }
void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(m_anchorMin, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
    Recalculate();
}

void RectTransform::SetPivot(Vector2 pivot) {
    m_pivot = pivot;
    ApplyAnchoredPosition();
    NotifyResized();  // the rectangle moved about its origin
}

void RectTransform::SetSizeDelta(Vector2 size) {
    m_sizeDelta = size;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    m_anchoredPosition = position;
    ApplyAnchoredPosition();
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    m_anchoredPosition = Vector2(position);
    // Written here directly because ApplyAnchoredPosition keeps the old z and returns early when x
    // and y are unchanged.
    m_appliedLocal = AnchorReference() + m_anchoredPosition;
    m_applying = true;
    SetLocalPosition({m_appliedLocal, position.z});
    m_applying = false;
}

Vector2 RectTransform::offsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
Vector2 RectTransform::offsetMax() const { return m_anchoredPosition + m_sizeDelta * (Vector2(1) - m_pivot); }

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    // The opposite corner stays put. With pivot 0.5, size delta 100 and anchored position 10 the
    // offsets are -40 and 60; setting the lower one to -20 gives size delta 80 and position 20,
    // and the upper one is still 60.
    m_sizeDelta -= change;
    m_anchoredPosition += change * (Vector2(1) - m_pivot);
    Recalculate();
    ApplyAnchoredPosition();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    m_sizeDelta += change;
    m_anchoredPosition += change * m_pivot;
    Recalculate();
    ApplyAnchoredPosition();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4& toWorld = localToWorldMatrix();
    for (auto& corner : corners) corner = Vector3(toWorld * Vector4(corner, 1));
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 delta = m_sizeDelta;
    // Solves the size formula of Recalculate for the size delta, so the result is negative when
    // the anchors alone span more than the wanted size.
    delta[i] = size - parentRect().size()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    m_anchorMin[i] = anchor;
    m_anchorMax[i] = anchor;
    m_sizeDelta[i] = size;
    Vector2 position = m_anchoredPosition;
    // Positions run away from the edge on either side: inset 10, size 100 and pivot 0.5 give 60
    // from the left edge and -60 from the right.
    position[i] = fromEnd ? -inset - size * (1 - m_pivot[i]) : inset + size * m_pivot[i];
    m_anchoredPosition = position;
    Recalculate();
    ApplyAnchoredPosition();
}

}  // namespace kv::engine
