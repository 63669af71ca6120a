#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace kv::engine {

/// One vertex of an interface mesh: position in the element's local space, colour and texture coordinate.
struct UIVertex {
    Vector3 position{0};
    Color color{1, 1, 1, 1};
    Vector2 uv0{0};
};

/// The mesh a graphic builds and its mesh modifiers change: vertices and triangles. Modifiers may also work on the
/// triangle stream, six vertices per quad (upper left, upper right, lower right, lower right, lower left, upper
/// left), and put a stream back.
class VertexHelper {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_indices.size()); }

    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    void AddVert(Vector3 position, Color color, Vector2 uv) { m_vertices.push_back({position, color, uv}); }
    void AddTriangle(int a, int b, int c) {
        m_indices.push_back(static_cast<uint32_t>(a));
        m_indices.push_back(static_cast<uint32_t>(b));
        m_indices.push_back(static_cast<uint32_t>(c));
    }
    /// Adds a quad from four corners: lower left, upper left, upper right, lower right.
    void AddQuad(const UIVertex (&corners)[4]) {
        const int start = currentVertCount();
        for (auto& corner : corners) AddVert(corner);
        AddTriangle(start + 1, start + 2, start + 3);
        AddTriangle(start + 3, start, start + 1);
    }
    UIVertex& vertex(int index) { return m_vertices[static_cast<size_t>(index)]; }
    const std::vector<UIVertex>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }

    /// The mesh as a triangle stream: three vertices per triangle, in index order.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const {
        stream.clear();
        stream.reserve(m_indices.size());
        for (uint32_t index : m_indices) stream.push_back(m_vertices[index]);
    }
    /// Replaces the mesh with a triangle stream.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
        Clear();
        m_vertices = stream;
        m_indices.resize(stream.size());
        for (size_t i = 0; i < stream.size(); ++i) m_indices[i] = static_cast<uint32_t>(i);
    }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

}  // namespace kv::engine
