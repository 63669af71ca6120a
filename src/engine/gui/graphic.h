#pragma once

#include "engine/core/asset.h"
#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/gui/canvas_renderer.h"
#include "engine/gui/rect.h"
#include "engine/gui/ui_behaviour.h"
#include "engine/gui/vertex_helper.h"

namespace kv::engine {

class Canvas;
class Graphic;

/// A component that changes the mesh of the graphic on its object each time the graphic rebuilds it (outlines,
/// shadows, gradients, letter spacing). Modifiers run in component order; an inactive one is skipped.
class MeshModifier : public UiBehaviour {
public:
    virtual void ModifyMesh(VertexHelper& mesh) = 0;

    void OnEnable() override { SetGraphicDirty(); }
    void OnDisable() override { SetGraphicDirty(); }

protected:
    /// Has the graphic on this object rebuild its mesh, for instance after a setting changed.
    void SetGraphicDirty();
};

/// Lets a component veto pointer hits on its element and below it (masks use it).
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

/// Base of everything an interface canvas draws: it builds a mesh for its rectangle, which its canvas renderer
/// keeps and its canvas batches. The mesh is only rebuilt when the graphic says it changed.
class Graphic : public UiBehaviour {
public:
    /// Declares the fields every graphic has; each graphic type's Describe calls it.
    template <class T>
    static void DescribeGraphic(ComponentTypeBuilder<T>& type) {
        type.Field("color", static_cast<Color T::*>(&T::m_color))
            .Field("material", static_cast<AssetPtr T::*>(&T::m_material))
            .Field("raycastTarget", static_cast<bool T::*>(&T::m_raycastTarget));
    }

    const Color& color() const { return m_color; }
    void SetColor(Color color);
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    /// The material set on this graphic, or null for the default interface material.
    const AssetPtr& material() const { return m_material; }
    void SetMaterial(AssetPtr material);
    virtual AssetPtr mainTexture() const { return nullptr; }

    CanvasRenderer& canvasRenderer();
    /// The nearest enabled canvas above or on this object, or null.
    Canvas* canvas();
    /// Place in its canvas's drawing order, or -1 when not drawn.
    int depth() const { return m_depth; }

    void SetVerticesDirty();
    void SetMaterialDirty();
    /// The element's preferred size may have changed: lay its layout root out again.
    void SetLayoutDirty();
    void SetAllDirty();
    /// Builds the mesh now when it is out of date.
    void Rebuild();

    /// Whether a screen point hits this graphic: inside its rectangle and not vetoed by a mask above it.
    virtual bool Raycast(Vector2 screenPoint);

    /// Fades the canvas renderer's colour towards a target over engine time; 0 seconds sets it at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnRectTransformMoved() override;
    void OnTransformParentChanged() override;

protected:
    /// Fills the mesh in local space; the plain form is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& mesh);
    /// The rectangle snapped to whole pixels when the canvas asks for it.
    Rect GetPixelAdjustedRect() const;

    Color m_color{1, 1, 1, 1};
    AssetPtr m_material;
    bool m_raycastTarget = true;

private:
    friend class Canvas;
    void SetCanvasDirty();

    Ref<Canvas> m_canvas;
    bool m_canvasKnown = false;
    bool m_verticesDirty = true;
    int m_depth = -1;
    Ref<CanvasRenderer> m_renderer;
};

}  // namespace kv::engine
