#pragma once

#include "engine/core/transform.h"
#include "engine/gui/rect.h"

#include <array>

namespace kv::engine {

/// The transform of an interface element: a rectangle placed relative to its parent's rectangle. The anchors are
/// fractions of the parent's rectangle; with both anchors at one point the element has a fixed size (`sizeDelta`)
/// and sits at `anchoredPosition` from that point, with stretched anchors its size follows the parent. The pivot
/// is the fraction of its own rectangle that the anchored position places and that rotation and scale turn about.
/// It keeps its local position in step with the anchored position, so the plain transform operations still work.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    const Vector2& anchorMin() const { return m_anchorMin; }
    const Vector2& anchorMax() const { return m_anchorMax; }
    const Vector2& pivot() const { return m_pivot; }
    const Vector2& sizeDelta() const { return m_sizeDelta; }
    const Vector2& anchoredPosition() const { return m_anchoredPosition; }
    Vector3 anchoredPosition3D() const { return {m_anchoredPosition, localPosition().z}; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    /// Keeps the anchored position; the rectangle moves about the new pivot.
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 size);
    void SetAnchoredPosition(Vector2 position);
    void SetAnchoredPosition3D(Vector3 position);

    /// The offsets of the lower left and upper right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    /// The rectangle in local space: its pivot is the origin.
    Rect rect() const { return {-m_pivot.x * m_size.x, -m_pivot.y * m_size.y, m_size.x, m_size.y}; }
    /// Corners in local space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    /// The same corners in world space.
    std::array<Vector3, 4> GetWorldCorners() const;

    /// Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors the rectangle to one parent edge at an inset, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The parent's rectangle in its own space, or an empty rectangle at the origin.
    Rect parentRect() const;

protected:
    void OnTransformChanged() override;

private:
    Vector2 AnchorReference() const;
    void ApplyAnchoredPosition();
    /// The rectangle's size or the parent's may have changed: recompute, and tell the element and its children.
    void Recalculate();
    void NotifyMoved();
    void NotifyResized();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
    Vector2 m_anchoredPosition{0, 0};
    Vector2 m_size{100, 100};
    Vector2 m_appliedLocal{0, 0};        // the local x and y this transform last wrote
    Transform* m_knownParent = nullptr;  // to tell a new parent from a move
    bool m_applying = false;
};

/// Rectangle helpers for screen points, through the screen plane of the canvas the rectangle is on.
namespace rect_utility {
/// Whether the screen point lies inside the rectangle, edges included.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
/// The screen point in the rectangle's local space; false when the rectangle is turned edge-on.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
}  // namespace rect_utility

}  // namespace kv::engine
