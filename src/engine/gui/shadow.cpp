/*
 * Rebuilds a graphic's mesh with tinted, shifted copies placed ahead of the original triangles.
 * Each ModifyMesh takes a snapshot of the incoming mesh, clears it, adds the copies and appends
 * the snapshot last. The setters store a value and mark the graphic dirty, so that the mesh can be
 * built again with it.
 */
#include "engine/gui/shadow.h"

namespace kv::engine {

void Shadow::SetEffectColor(Color color) {
    m_effectColor = color;
    SetGraphicDirty();
}

void Shadow::SetEffectDistance(Vector2 distance) {
    m_effectDistance = distance;
    SetGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool use) {
    m_useGraphicAlpha = use;
    SetGraphicDirty();
}

void Shadow::AddShadowCopy(VertexHelper& mesh, const VertexHelper& original, Vector2 offset) const {
    // Indices in the snapshot count from its own first vertex, so they are raised by the number of
    // vertices already present: with 4 in the mesh, triangle 0, 1, 2 becomes 4, 5, 6.
    const int base = mesh.currentVertCount();
    for (const UIVertex& vertex : original.vertices()) {
        UIVertex copy = vertex;
        copy.position += Vector3(offset, 0);
        copy.color = m_effectColor;
        // An effect alpha of 0.5 on a vertex alpha of 0.5 gives 0.25, so the copy fades along with
        // the graphic.
        if (m_useGraphicAlpha) copy.color.a *= vertex.color.a;
        mesh.AddVert(copy);
    }
    const auto& indices = original.indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        mesh.AddTriangle(base + static_cast<int>(indices[i]), base + static_cast<int>(indices[i + 1]),
                         base + static_cast<int>(indices[i + 2]));
}

namespace {
// The copies are drawn first, so they lie behind the original.
void AppendOriginal(VertexHelper& mesh, const VertexHelper& original) {
    const int base = mesh.currentVertCount();
    for (const UIVertex& vertex : original.vertices()) mesh.AddVert(vertex);
    const auto& indices = original.indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        mesh.AddTriangle(base + static_cast<int>(indices[i]), base + static_cast<int>(indices[i + 1]),
                         base + static_cast<int>(indices[i + 2]));
}
}  // namespace

void Shadow::ModifyMesh(VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) return;
    // Must be a copy taken before Clear, which empties the mesh that the vertices come from.
    const VertexHelper original = mesh;
    mesh.Clear();
    AddShadowCopy(mesh, original, m_effectDistance);
    AppendOriginal(mesh, original);
}

// Four copies and the original make five times the geometry: a quad of 4 vertices becomes 20.
void Outline::ModifyMesh(VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) return;
    const VertexHelper original = mesh;
    const Vector2 d = m_effectDistance;
    mesh.Clear();
    AddShadowCopy(mesh, original, {d.x, d.y});
    AddShadowCopy(mesh, original, {d.x, -d.y});
    AddShadowCopy(mesh, original, {-d.x, d.y});
    AddShadowCopy(mesh, original, {-d.x, -d.y});
    AppendOriginal(mesh, original);
}

}  // namespace kv::engine
