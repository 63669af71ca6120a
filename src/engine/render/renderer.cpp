/*
 * Keeps a renderer's materials and sorting, decides whether a camera sees it, and turns its mesh
 * into draw items. Enabling adds the renderer to the RenderSystem and disabling removes it;
 * isVisible() asks that system for its cameras. m_materials and m_ownCopies run in parallel, so a
 * change to one must keep the other in step. MeshRenderer feeds its object's MeshFilter mesh into
 * the shared item building.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace kv::engine {

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    m_materials = std::move(materials);
    m_ownCopies.assign(m_materials.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (m_materials.empty()) m_materials.resize(1);
    // The sharedMaterials field is bound straight to m_materials, so the flags may be shorter than
    // the list here; resizing puts entry 0 in range.
    m_ownCopies.resize(m_materials.size(), false);
    m_materials[0] = std::move(material);
    m_ownCopies[0] = false;
}

// Goes through materials(), so asking for the first material also copies the other slots; an empty
// first slot returns null before anything is copied.
MaterialPtr Renderer::material() {
    if (m_materials.empty() || !m_materials[0]) return nullptr;
    return materials()[0];
}

std::vector<MaterialPtr> Renderer::materials() {
    m_ownCopies.resize(m_materials.size(), false);
    for (size_t i = 0; i < m_materials.size(); ++i) {
        // A slot already copied is left alone, so repeated calls hand out the same instance and
        // edits to it last.
        if (m_ownCopies[i] || !m_materials[i]) continue;
        m_materials[i] = std::make_shared<Material>(*m_materials[i], m_materials[i]->name() + " (Instance)");
        m_ownCopies[i] = true;
    }
    return m_materials;
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    if (!IsActiveAndEnabled() || !camera.IsActiveAndEnabled()) return false;
    if ((camera.cullingMask & (1u << sceneObject().layer())) == 0 || camera.IsDegenerate()) return false;
    // The box comes after the cheap tests because computing it can mean posing a whole skinned
    // mesh.
    Bounds box = bounds();
    return box.IsFinite() && camera.frustum().Intersects(box);
}

bool Renderer::isVisible() const {
    auto* system = RenderSystem::Find();
    if (!system) return false;
    for (auto* camera : system->cameras())
        if (IsVisibleFrom(*camera)) return true;
    return false;
}

int Renderer::sortingLayerValue() const {
    auto* system = RenderSystem::Find();
    return system ? system->settings().SortingLayerValue(m_sortingLayerName) : 0;
}

void Renderer::OnEnable() { RenderSystem::Get().Add(*this); }

void Renderer::OnDisable() {
    if (auto* system = RenderSystem::Find()) system->Remove(*this);
}

DrawItem Renderer::MakeItem(const Mesh& mesh, size_t submesh, Material& material, const Matrix4& model,
                            const DrawContext& context) const {
    DrawItem item{&mesh, submesh, &material, model, this, material.renderQueue()};
    // Measured to the centre of the mesh's box after the model matrix, so a large mesh sorts by
    // its middle, not its nearest point.
    item.distance = glm::length(Vector3(model * Vector4(mesh.bounds().center, 1)) - context.cameraPosition);
    item.sortingLayer = sortingLayerValue();
    item.sortingOrder = sortingOrder;
    return item;
}

void Renderer::AddMeshItems(const Mesh& mesh, const Matrix4& model, const DrawContext& context,
                            std::vector<DrawItem>& out) const {
    if (m_materials.empty()) return;
    for (size_t submesh = 0; submesh < mesh.subMeshCount(); ++submesh) {
        if (mesh.triangles(submesh).empty()) continue;
        // With two materials and four sub-meshes the indices are 0, 1, 1, 1. The early return for
        // an empty list keeps size() - 1 from wrapping round.
        Material* material = m_materials[std::min(submesh, m_materials.size() - 1)].get();
        if (material) out.push_back(MakeItem(mesh, submesh, *material, model, context));
    }
}

void MeshFilter::Describe(ComponentTypeBuilder<MeshFilter>& type) { type.Field("sharedMesh", &MeshFilter::sharedMesh); }

void MeshRenderer::Describe(ComponentTypeBuilder<MeshRenderer>& type) { DescribeRenderer(type); }

Bounds MeshRenderer::bounds() const {
    auto* filter = sceneObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return {transform().position(), {0, 0, 0}};
    return filter->sharedMesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) {
    auto* filter = sceneObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return;
    AddMeshItems(*filter->sharedMesh, transform().localToWorldMatrix(), context, out);
}

}  // namespace kv::engine
