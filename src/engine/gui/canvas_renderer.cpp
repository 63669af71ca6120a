/*
 * Stores a graphic's mesh, colour, texture and material, and marks the canvas found above it dirty
 * on a change. Canvas::Append reads these values at the next rebuild.
 */
#include "engine/gui/canvas_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"

namespace kv::engine {

void CanvasRenderer::SetCanvasDirty() {
    if (auto* canvas = sceneObject().GetComponentInParent<Canvas>()) canvas->SetDirty();
}

void CanvasRenderer::SetColor(Color color) {
    if (color == m_color) return;
    m_color = color;
    SetCanvasDirty();
}

// Goes through SetColor, so an unchanged alpha leaves the canvas alone.
void CanvasRenderer::SetAlpha(float alpha) {
    Color color = m_color;
    color.a = alpha;
    SetColor(color);
}

void CanvasRenderer::SetCull(bool cull) {
    if (cull == m_cull) return;
    m_cull = cull;
    SetCanvasDirty();
}

// Marks the canvas dirty without comparing, so setting an equal mesh also costs a rebuild.
void CanvasRenderer::SetMesh(const VertexHelper& mesh) {
    m_mesh = mesh;
    SetCanvasDirty();
}

void CanvasRenderer::Clear() {
    m_mesh.Clear();
    SetCanvasDirty();
}

void CanvasRenderer::SetTexture(AssetPtr texture) {
    if (texture == m_texture) return;
    m_texture = std::move(texture);
    SetCanvasDirty();
}

void CanvasRenderer::SetMaterial(AssetPtr material) {
    if (material == m_material) return;
    m_material = std::move(material);
    SetCanvasDirty();
}

}  // namespace kv::engine
