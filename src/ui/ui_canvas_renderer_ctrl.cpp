/*
 * Gathers the canvas renderers of a subtree once, when the component is created, and hands a later
 * colour or alpha to each one whose reference still holds.
 */
#include "ui/ui_canvas_renderer_ctrl.h"

#include "engine/core/scene_object.h"
#include "engine/gui/canvas_renderer.h"

namespace kv {

void UICanvasRendererCtrl::OnCreate() {
    m_canvasRenderers.clear();
    Collect(sceneObject());
}

// Goes depth first, an object before its children. An inactive child ends the descent there,
// though the starting object's own state is not tested.
void UICanvasRendererCtrl::Collect(const engine::SceneObject& object) {
    for (auto* renderer : object.GetComponents<engine::CanvasRenderer>()) m_canvasRenderers.emplace_back(renderer);
    for (auto* child : object.transform().children())
        if (child->sceneObject().activeSelf()) Collect(child->sceneObject());
}

void UICanvasRendererCtrl::SetColor(engine::Color newColor) {
    for (auto& renderer : m_canvasRenderers)
        if (renderer) renderer->SetColor(newColor);
}

void UICanvasRendererCtrl::SetAlpha(float alpha) {
    for (auto& renderer : m_canvasRenderers)
        if (renderer) renderer->SetAlpha(alpha);
}

}  // namespace kv
