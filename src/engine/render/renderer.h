#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"
#include "engine/render/geometry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv::engine {

class Camera;
class Renderer;

enum class ShadowCastingMode : uint8_t { Off, On, TwoSided, ShadowsOnly };

/// One mesh drawn with one material: what a renderer hands the drawing side for a camera.
struct DrawItem {
    const Mesh* mesh = nullptr;
    size_t submesh = 0;
    Material* material = nullptr;
    Matrix4 model{1};
    const Renderer* renderer = nullptr;
    int queue = 2000;
    float distance = 0;  // from the camera, for sorting
    int sortingLayer = 0;
    int sortingOrder = 0;
    uint32_t sequence = 0;                 // order of collection, the last tie-breaker
    const Texture* mainTexture = nullptr;  // drawn in place of the material's "_MainTex" when set
};

/// What a renderer may need to know of the camera it draws for.
struct DrawContext {
    const Camera& camera;
    Vector3 cameraPosition;
    Vector3 cameraForward;
};

/// Base of everything that draws: its materials (shared, or its own copies), its box in the world, shadow and
/// lightmap settings and its place in the sorting of transparent things. Whether it is visible is decided from
/// its box and the cameras alone, without drawing.
class Renderer : public Component {
public:
    const std::vector<MaterialPtr>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0]; }
    void SetSharedMaterial(MaterialPtr material);
    /// This renderer's own copy of its first material, made the first time it is asked for; changing it changes
    /// no other renderer.
    MaterialPtr material();
    /// Own copies of every material, made as needed.
    std::vector<MaterialPtr> materials();

    /// The box of what it draws, in world units.
    virtual Bounds bounds() const = 0;
    /// Seen by an enabled camera whose culling mask holds this object's layer: its box meets the camera's view.
    bool isVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;

    /// Adds what this renderer draws for a camera; the drawing side has already tested visibility. Items are
    /// drawn in their sorting: opaque ones (queue below 2500) by queue and nearest first, the others by sorting
    /// layer, sorting order, queue and farthest first.
    virtual void CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) = 0;

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int lightmapIndex = -1;  // into RenderSettings::lightmaps; -1 for none
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    int sortingOrder = 0;
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    /// The value of the sorting layer; layers later in the list draw over earlier ones.
    int sortingLayerValue() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// An item with this renderer's sorting and its distance from the camera.
    DrawItem MakeItem(const Mesh& mesh, size_t submesh, Material& material, const Matrix4& model,
                      const DrawContext& context) const;
    /// Items for each sub-mesh of a mesh, with the material of the same index (the last material for the rest).
    void AddMeshItems(const Mesh& mesh, const Matrix4& model, const DrawContext& context,
                      std::vector<DrawItem>& out) const;
    template <class T>
    static void DescribeRenderer(ComponentTypeBuilder<T>& type);

    std::vector<MaterialPtr> m_materials;
    std::vector<bool> m_ownCopies;  // which materials are this renderer's own copy
    std::string m_sortingLayerName = "Default";
};

/// Holds the mesh a MeshRenderer or a collider uses.
class MeshFilter final : public Component {
public:
    static void Describe(ComponentTypeBuilder<MeshFilter>& type);
    MeshPtr sharedMesh;
    const MeshPtr& mesh() const { return sharedMesh; }
};

/// Draws the mesh of the object's MeshFilter.
class MeshRenderer final : public Renderer {
public:
    static void Describe(ComponentTypeBuilder<MeshRenderer>& type);
    Bounds bounds() const override;
    void CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) override;
};

template <class T>
void Renderer::DescribeRenderer(ComponentTypeBuilder<T>& type) {
    // Members of the base, named through it and carried over to the derived type.
    type.template Field<std::vector<MaterialPtr>>("sharedMaterials", &Renderer::m_materials)
        .template Field<ShadowCastingMode>("shadowCastingMode", &Renderer::shadowCastingMode)
        .template Field<bool>("receiveShadows", &Renderer::receiveShadows)
        .template Field<int>("lightmapIndex", &Renderer::lightmapIndex)
        .template Field<Vector4>("lightmapScaleOffset", &Renderer::lightmapScaleOffset)
        .template Field<int>("sortingOrder", &Renderer::sortingOrder)
        .template Field<std::string>("sortingLayerName", &Renderer::m_sortingLayerName);
}

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kShadowCastingModeNames[] = {{0, "Off"}, {1, "On"}, {2, "TwoSided"}, {3, "ShadowsOnly"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<ShadowCastingMode> = kShadowCastingModeNames;

}  // namespace kv::engine
