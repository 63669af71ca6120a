#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/vertex_helper.h"

namespace kv::engine {

/// Holds what a graphic hands its canvas to draw: the mesh in the element's local space, the texture and the
/// material, and a colour that multiplies the mesh's colours (fades and tints change it without rebuilding the
/// mesh). Changing any of it has the canvas rebuild its batches.
class CanvasRenderer final : public Component {
public:
    const Color& GetColor() const { return m_color; }
    void SetColor(Color color);
    float GetAlpha() const { return m_color.a; }
    void SetAlpha(float alpha);
    /// A culled renderer is not drawn (it lies wholly outside its mask).
    bool cull() const { return m_cull; }
    void SetCull(bool cull);

    const VertexHelper& mesh() const { return m_mesh; }
    void SetMesh(const VertexHelper& mesh);
    void Clear();
    const AssetPtr& texture() const { return m_texture; }
    const AssetPtr& material() const { return m_material; }
    void SetTexture(AssetPtr texture);
    void SetMaterial(AssetPtr material);

    void OnEnable() override { SetCanvasDirty(); }
    void OnDisable() override { SetCanvasDirty(); }

private:
    void SetCanvasDirty();

    Color m_color{1, 1, 1, 1};
    bool m_cull = false;
    VertexHelper m_mesh;
    AssetPtr m_texture;
    AssetPtr m_material;
};

}  // namespace kv::engine
