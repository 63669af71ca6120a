#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"

#include <cmath>

namespace kv::engine::rect_utility {

namespace {
// The screen plane of the root canvas above the element; the pixels themselves without one.
ScreenPlane PlaneOf(const Transform& element) {
    for (const Transform* at = &element; at; at = at->parent())
        if (auto* canvas = at->sceneObject().GetComponent<Canvas>(); canvas && canvas->enabled())
            return canvas->rootCanvas().screenPlane();
    return {};
}
}  // namespace

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    // A ray through the screen point, square to the screen plane, meets the rectangle's plane.
    const ScreenPlane plane = PlaneOf(rect);
    const Matrix4 toLocal = rect.worldToLocalMatrix();
    const Vector3 origin = Vector3(toLocal * Vector4(plane.WorldPoint(screenPoint), 1));
    const Vector3 direction = Vector3(toLocal * Vector4(glm::cross(plane.right, plane.up), 0));
    if (std::abs(direction.z) < 1e-12f) return false;
    const float t = -origin.z / direction.z;
    localPoint = Vector2(origin + direction * t);
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace kv::engine::rect_utility
