/*
 * Works out the world-space area a mask leaves visible, turns down pointer positions outside its
 * rectangle, and marks the canvas dirty when the clipping may have changed.
 */
#include "engine/gui/mask.h"

#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"

#include <algorithm>

namespace kv::engine {

Rect ClippingMask::clipRect() const {
    auto* rect = rectTransform();
    if (!rect) return {};
    const auto corners = rect->GetWorldCorners();
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    // Taking the extremes over the corners also covers rotation: a square of side 1 turned by 45
    // degrees gives bounds about 1.41 wide.
    for (auto& corner : corners) {
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool ClippingMask::IsRaycastLocationValid(Vector2 screenPoint) const {
    auto* rect = rectTransform();
    return !rect || rect_utility::RectangleContainsScreenPoint(*rect, screenPoint);
}

void ClippingMask::SetCanvasDirty() {
    if (auto* canvas = sceneObject().GetComponentInParent<Canvas>()) canvas->SetDirty();
}

void Mask::SetShowMaskGraphic(bool show) {
    if (show == m_showMaskGraphic) return;
    m_showMaskGraphic = show;
    SetCanvasDirty();
}

}  // namespace kv::engine
