#pragma once

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_resource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv::engine {

/// Up to four bones that move one vertex, with their weights.
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

/// Triangles with their vertex attributes, in local space; one index list per sub-mesh, each drawn with the
/// renderer's material of the same index. Skinned meshes also carry bone weights and bind poses.
class Mesh final : public Asset {
public:
    explicit Mesh(std::string name = "Mesh") : Asset(std::move(name)) {}

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<Vector3>& normals() const { return m_normals; }
    const std::vector<Vector2>& uv() const { return m_uv; }
    const std::vector<Vector2>& uv2() const { return m_uv2; }
    const std::vector<Color>& colors() const { return m_colors; }
    const std::vector<BoneWeight>& boneWeights() const { return m_boneWeights; }
    const std::vector<Matrix4>& bindposes() const { return m_bindposes; }

    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUV(std::vector<Vector2> uv);
    void SetUV2(std::vector<Vector2> uv2);
    void SetColors(std::vector<Color> colors);
    void SetBoneWeights(std::vector<BoneWeight> weights);
    void SetBindposes(std::vector<Matrix4> bindposes);
    void SetTriangles(std::vector<uint32_t> indices, size_t submesh = 0);

    /// Direct access for meshes rebuilt every frame (lines, particles, poses); call MarkChanged after writing.
    std::vector<Vector3>& mutableVertices() { return m_vertices; }
    std::vector<Vector3>& mutableNormals() { return m_normals; }
    std::vector<Vector2>& mutableUV() { return m_uv; }
    std::vector<Color>& mutableColors() { return m_colors; }
    std::vector<uint32_t>& mutableTriangles(size_t submesh = 0);
    void MarkChanged(bool recalculateBounds = true);

    size_t subMeshCount() const { return m_submeshes.size(); }
    const std::vector<uint32_t>& triangles(size_t submesh = 0) const;
    void Clear();

    const Bounds& bounds() const { return m_bounds; }
    void RecalculateBounds();
    void RecalculateNormals();
    /// Empty when the mesh can be drawn, else what is wrong (an index past the vertices, attributes of other
    /// lengths).
    std::string Problem() const;
    uint64_t version() const { return m_version; }

    /// Meshes for tests, tools and defaults, centred on the origin.
    static std::shared_ptr<Mesh> Cube(float size = 1);
    /// A flat square in the x-z plane facing up, divided into cells.
    static std::shared_ptr<Mesh> Plane(float size = 10, int cells = 1);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 12, int segments = 16);
    /// A square in the x-y plane facing -z, towards a default camera.
    static std::shared_ptr<Mesh> Quad(float size = 1);

    GpuResource& gpu() const { return m_gpu; }

private:
    std::vector<Vector3> m_vertices, m_normals;
    std::vector<Vector2> m_uv, m_uv2;
    std::vector<Color> m_colors;
    std::vector<BoneWeight> m_boneWeights;
    std::vector<Matrix4> m_bindposes;
    std::vector<std::vector<uint32_t>> m_submeshes{1};
    Bounds m_bounds;
    uint64_t m_version = 1;
    mutable GpuResource m_gpu;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace kv::engine
