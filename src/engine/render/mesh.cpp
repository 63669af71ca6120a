/*
 * Stores vertex attributes and index lists, measures and checks them, and builds a few basic
 * shapes. Setters accept what they are given and end in MarkChanged, which raises m_version and
 * refits the bounds when positions may have moved; Problem reports lists that do not fit together.
 * The shape builders write through the mutable arrays, which track nothing themselves, and call
 * MarkChanged once at the end. Triangles are wound clockwise as seen from their front, and the
 * normals computed here depend on that.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace kv::engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    m_vertices = std::move(vertices);
    MarkChanged();
}
void Mesh::SetNormals(std::vector<Vector3> normals) {
    m_normals = std::move(normals);
    // The bounds depend on positions alone, so the other attributes skip the refit.
    MarkChanged(false);
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    m_uv = std::move(uv);
    MarkChanged(false);
}
void Mesh::SetUV2(std::vector<Vector2> uv2) {
    m_uv2 = std::move(uv2);
    MarkChanged(false);
}
void Mesh::SetColors(std::vector<Color> colors) {
    m_colors = std::move(colors);
    MarkChanged(false);
}
void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    m_boneWeights = std::move(weights);
    MarkChanged(false);
}
void Mesh::SetBindposes(std::vector<Matrix4> bindposes) {
    m_bindposes = std::move(bindposes);
    MarkChanged(false);
}
void Mesh::SetTriangles(std::vector<uint32_t> indices, size_t submesh) {
    mutableTriangles(submesh) = std::move(indices);
    MarkChanged(false);
}

std::vector<uint32_t>& Mesh::mutableTriangles(size_t submesh) {
    // Asking for a sub-mesh past the end creates it and the ones before it, empty. Growing may
    // move the lists, so a reference taken earlier to another sub-mesh's list must not be used
    // afterwards.
    if (submesh >= m_submeshes.size()) m_submeshes.resize(submesh + 1);
    return m_submeshes[submesh];
}

const std::vector<uint32_t>& Mesh::triangles(size_t submesh) const {
    // A shared empty list lets a missing sub-mesh be returned by reference, without growing the
    // mesh as mutableTriangles does.
    static const std::vector<uint32_t> kNone;
    return submesh < m_submeshes.size() ? m_submeshes[submesh] : kNone;
}

void Mesh::MarkChanged(bool recalculateBounds) {
    ++m_version;
    if (recalculateBounds) RecalculateBounds();
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_uv2.clear();
    m_colors.clear();
    m_boneWeights.clear();
    // The lists are emptied but not removed, so subMeshCount stays the same; bind poses stay too.
    for (auto& list : m_submeshes) list.clear();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from a real vertex, not zero, keeps the origin out of the box of a mesh that lies
    // away from it.
    Vector3 low = m_vertices[0], high = m_vertices[0];
    for (const auto& v : m_vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    m_bounds = Bounds::FromMinMax(low, high);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_vertices.size(), Vector3(0));
    // The test i + 2 < size leaves out one or two leftover indices and does not wrap on an empty
    // list.
    for (const auto& list : m_submeshes)
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
            // The normals array is as long as the vertices, so a larger index would read and write
            // past both.
            if (a >= m_vertices.size() || b >= m_vertices.size() || c >= m_vertices.size()) continue;
            // Left-handed space: clockwise triangles seen from outside face the viewer.
            Vector3 n = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            // The cross product is added at full length, twice the triangle's area, so large
            // triangles weigh more. Vertices shared by triangles come out smooth; doubled ones
            // keep a hard edge.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    // A vertex that no triangle uses, or whose sums cancel out, has no direction to normalize and
    // gets up.
    for (auto& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vector3(0, 1, 0);
    SetNormals(std::move(normals));
}

std::string Mesh::Problem() const {
    const size_t count = m_vertices.size();
    // An attribute may be absent, but if present it needs one value per vertex.
    auto sized = [count](size_t size) { return size == 0 || size == count; };
    if (!sized(m_normals.size()) || !sized(m_uv.size()) || !sized(m_uv2.size()) || !sized(m_colors.size()) ||
        !sized(m_boneWeights.size()))
        return fmt::format("mesh '{}' has attributes of another length than its {} vertices", name(), count);
    for (const auto& list : m_submeshes) {
        if (list.size() % 3 != 0) return fmt::format("mesh '{}' has an index list that is not whole triangles", name());
        for (uint32_t index : list)
            if (index >= count) return fmt::format("mesh '{}' has index {} past its {} vertices", name(), index, count);
    }
    // All four slots are checked, including those of zero weight. Without bind poses there is no
    // upper limit, so only negative indices are reported.
    for (const auto& weight : m_boneWeights)
        for (int bone : weight.boneIndex)
            if (bone < 0 || (!m_bindposes.empty() && static_cast<size_t>(bone) >= m_bindposes.size()))
                return fmt::format("mesh '{}' has bone index {} outside its bind poses", name(), bone);
    return {};
}

namespace {
// Appends a square of four vertices with a shared normal, wound to face along it.
void AddFace(Mesh& mesh, const Vector3& center, const Vector3& right, const Vector3& up) {
    auto& v = mesh.mutableVertices();
    auto& n = mesh.mutableNormals();
    auto& uv = mesh.mutableUV();
    auto& tris = mesh.mutableTriangles();
    // Indices start after the vertices already there, so faces can be added one after another.
    auto base = static_cast<uint32_t>(v.size());
    // The given right and up are half edges. The order up, right matches the winding below: right
    // +x and up +y give a normal of -z.
    Vector3 normal = glm::normalize(glm::cross(up, right));
    v.insert(v.end(), {center - right - up, center - right + up, center + right + up, center + right - up});
    n.insert(n.end(), 4, normal);
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Cube(float size) {
    auto mesh = std::make_shared<Mesh>("Cube");
    // Each face adds its own four vertices, 24 in all, because a shared corner could hold only one
    // normal and one uv.
    float h = size * 0.5f;
    AddFace(*mesh, {0, 0, -h}, {h, 0, 0}, {0, h, 0});   // front, facing -z
    AddFace(*mesh, {0, 0, h}, {-h, 0, 0}, {0, h, 0});   // back
    AddFace(*mesh, {h, 0, 0}, {0, 0, h}, {0, h, 0});    // right
    AddFace(*mesh, {-h, 0, 0}, {0, 0, -h}, {0, h, 0});  // left
    AddFace(*mesh, {0, h, 0}, {h, 0, 0}, {0, 0, h});    // top
    AddFace(*mesh, {0, -h, 0}, {h, 0, 0}, {0, 0, -h});  // bottom
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int cells) {
    auto mesh = std::make_shared<Mesh>("Plane");
    // At least one cell, since the uv step divides by cells.
    cells = std::max(cells, 1);
    auto& v = mesh->mutableVertices();
    auto& n = mesh->mutableNormals();
    auto& uv = mesh->mutableUV();
    auto& tris = mesh->mutableTriangles();
    // Cells share their corners, so 2 cells a side need 3 by 3 vertices.
    const int side = cells + 1;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            float u = static_cast<float>(x) / cells, w = static_cast<float>(z) / cells;
            v.emplace_back((u - 0.5f) * size, 0.0f, (w - 0.5f) * size);
            n.emplace_back(0, 1, 0);
            uv.emplace_back(u, w);
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            auto i = static_cast<uint32_t>(z * side + x);
            auto s = static_cast<uint32_t>(side);
            // Going along z before x winds the triangles to face up. A single cell gives 0, 2, 3
            // and 0, 3, 1.
            tris.insert(tris.end(), {i, i + s, i + s + 1, i, i + s + 1, i + 1});
        }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments) {
    auto mesh = std::make_shared<Mesh>("Sphere");
    // Fewer than two rings or three segments would enclose no volume.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto& v = mesh->mutableVertices();
    auto& n = mesh->mutableNormals();
    auto& uv = mesh->mutableUV();
    auto& tris = mesh->mutableTriangles();
    const float pi = std::numbers::pi_v<float>;
    for (int r = 0; r <= rings; ++r) {
        float theta = pi * r / rings;  // from the top down
        // The last column repeats the first one's place, so that u can end at 1 instead of running
        // back to 0 across the final segment.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * pi * s / segments;
            Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            v.push_back(dir * radius);
            n.push_back(dir);
            uv.emplace_back(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings);
        }
    }
    // The repeated column counts: 16 segments make rows of 17, and 12 rings make 13 rows, 221
    // vertices in all.
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = r * row + s, b = a + row;
            // In the first and last ring one triangle of each pair shrinks to a sliver or nothing,
            // as a whole row of vertices lies at the pole.
            tris.insert(tris.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(float size) {
    auto mesh = std::make_shared<Mesh>("Quad");
    float h = size * 0.5f;
    AddFace(*mesh, {0, 0, 0}, {h, 0, 0}, {0, h, 0});
    mesh->MarkChanged();
    return mesh;
}

}  // namespace kv::engine
