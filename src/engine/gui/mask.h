#pragma once

#include "engine/core/component_type.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect.h"

namespace kv::engine {

/// Clips what is drawn below its element to the element's rectangle, and refuses pointer hits outside it. Both
/// kinds clip to the axis-aligned bounds of the rectangle in world space.
class ClippingMask : public UiBehaviour, public RaycastFilter {
public:
    /// The visible area in world units.
    Rect clipRect() const;
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    void OnEnable() override { SetCanvasDirty(); }
    void OnDisable() override { SetCanvasDirty(); }
    void OnRectTransformDimensionsChange() override { SetCanvasDirty(); }
    void OnRectTransformMoved() override { SetCanvasDirty(); }

protected:
    void SetCanvasDirty();
};

/// A rectangular mask that needs no graphic of its own.
class RectMask2D final : public ClippingMask {};

/// A mask shaped by the graphic on its object; that graphic is drawn only with `showMaskGraphic`.
class Mask final : public ClippingMask {
public:
    static void Describe(ComponentTypeBuilder<Mask>& type) { type.Field("showMaskGraphic", &Mask::m_showMaskGraphic); }
    bool showMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show);

private:
    bool m_showMaskGraphic = true;
};

}  // namespace kv::engine
