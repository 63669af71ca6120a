/*
 * Gives interface elements a mesh that is rebuilt lazily. Setters and transform callbacks only
 * mark the vertices, the canvas or the layout as out of date; Rebuild later has OnPopulateMesh
 * fill a mesh, lets the modifiers on the object change it and hands the result to the canvas
 * renderer. The nearest canvas is cached, and the cache is dropped whenever the graphic is enabled
 * or gets a new parent. Fades are passed to GuiSystem and change the renderer's colour, not the
 * graphic's own.
 */
#include "engine/gui/graphic.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/rect_transform.h"

#include <cmath>

namespace kv::engine {

void MeshModifier::SetGraphicDirty() {
    if (auto* graphic = sceneObject().GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

void Graphic::OnCreate() {
    auto* renderer = sceneObject().GetComponent<CanvasRenderer>();
    m_renderer = renderer ? renderer : &sceneObject().AddComponent<CanvasRenderer>();
}

CanvasRenderer& Graphic::canvasRenderer() {
    if (!m_renderer) OnCreate();
    return *m_renderer;
}

Canvas* Graphic::canvas() {
    // A canvas once found is reused, but a null result is not: while there is none, each call
    // walks up the parents again. Disabled canvases are passed over.
    if (!m_canvasKnown || !m_canvas) {
        m_canvas = nullptr;
        for (Transform* at = &transform(); at; at = at->parent())
            if (auto* found = at->sceneObject().GetComponent<Canvas>(); found && found->enabled()) {
                m_canvas = found;
                break;
            }
        m_canvasKnown = true;
    }
    return m_canvas.get();
}

void Graphic::SetCanvasDirty() {
    if (auto* owner = canvas()) owner->SetDirty();
}

void Graphic::SetColor(Color color) {
    if (color == m_color) return;
    m_color = color;
    SetVerticesDirty();
}

void Graphic::SetMaterial(AssetPtr material) {
    if (material == m_material) return;
    m_material = std::move(material);
    SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
    m_verticesDirty = true;
    SetCanvasDirty();
}

void Graphic::SetMaterialDirty() { SetCanvasDirty(); }

void Graphic::SetLayoutDirty() {
    // A graphic on its way out leaves its parent's layout to the group's own check of its children.
    if (sceneObject().IsDestroying() || IsDestroying()) return;
    if (auto* rect = rectTransform(); rect && Engine::Running()) GuiSystem::Current().MarkLayoutForRebuild(*rect);
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

void Graphic::OnEnable() {
    // The cached canvas is forgotten first, so that the calls below reach the one that is nearest
    // now.
    m_canvasKnown = false;
    SetAllDirty();
}

void Graphic::OnDisable() {
    SetCanvasDirty();
    SetLayoutDirty();
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }
// The mesh is in local space, so a move leaves its vertices valid and only the canvas has to know.
void Graphic::OnRectTransformMoved() { SetCanvasDirty(); }

void Graphic::OnTransformParentChanged() {
    SetCanvasDirty();  // the canvas it leaves
    m_canvasKnown = false;
    SetAllDirty();
}

void Graphic::Rebuild() {
    if (!m_verticesDirty) return;
    // Cleared before the mesh is built, so a change reported during the build stays marked for the
    // next Rebuild.
    m_verticesDirty = false;
    VertexHelper mesh;
    OnPopulateMesh(mesh);
    // Each modifier works on what the ones before it left, so component order affects the result.
    for (auto& component : sceneObject().components())
        if (auto* modifier = dynamic_cast<MeshModifier*>(component.get());
            modifier && modifier->IsActiveAndEnabled() && !modifier->IsDestroying())
            modifier->ModifyMesh(mesh);
    auto& renderer = canvasRenderer();
    renderer.SetMesh(mesh);
    renderer.SetTexture(mainTexture());
    renderer.SetMaterial(m_material);
}

void Graphic::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    const Rect r = GetPixelAdjustedRect();
    const UIVertex corners[4] = {{{r.xMin(), r.yMin(), 0}, m_color, {0, 0}},
                                 {{r.xMin(), r.yMax(), 0}, m_color, {0, 1}},
                                 {{r.xMax(), r.yMax(), 0}, m_color, {1, 1}},
                                 {{r.xMax(), r.yMin(), 0}, m_color, {1, 0}}};
    mesh.AddQuad(corners);
}

Rect Graphic::GetPixelAdjustedRect() const {
    auto* rect = rectTransform();
    if (!rect) return {};
    Rect r = rect->rect();
    auto* self = const_cast<Graphic*>(this);
    if (auto* owner = self->canvas();
        owner && owner->pixelPerfect() && owner->renderMode() != Canvas::RenderMode::WorldSpace) {
        // Edges are rounded in screen pixels and scaled back: at scale 1.5 an edge at 10.2 becomes
        // 15.3, rounds to 15 and returns as 10.
        const float scale = owner->scaleFactor();
        r = Rect::MinMax(std::round(r.xMin() * scale) / scale, std::round(r.yMin() * scale) / scale,
                         std::round(r.xMax() * scale) / scale, std::round(r.yMax() * scale) / scale);
    }
    return r;
}

// Asks the active filters on this object and on each parent; one refusal ends the search. The walk
// stops after the first enabled root canvas, whose own filters still count.
bool Graphic::Raycast(Vector2 screenPoint) {
    if (!IsActiveAndEnabled()) return false;
    for (Transform* at = &transform(); at; at = at->parent()) {
        for (auto& component : at->sceneObject().components()) {
            auto* filter = dynamic_cast<RaycastFilter*>(component.get());
            if (!filter || !component->IsActiveAndEnabled()) continue;
            if (!filter->IsRaycastLocationValid(screenPoint)) return false;
        }
        if (auto* owner = at->sceneObject().GetComponent<Canvas>(); owner && owner->enabled() && owner->isRootCanvas())
            break;
    }
    return true;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    GuiSystem::Current().StartColorTween(canvasRenderer(), target, duration, ignoreTimeScale, useAlpha);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Starting from the renderer's present colour leaves red, green and blue as they are. A
    // different fade still running on this renderer is replaced, so its colour stops where it had
    // got to.
    Color target = canvasRenderer().GetColor();
    target.a = alpha;
    GuiSystem::Current().StartColorTween(canvasRenderer(), target, duration, ignoreTimeScale, true);
}

}  // namespace kv::engine
