#pragma once

#include "engine/render/renderer.h"

namespace kv::engine {

/// Builds the camera-facing band of lines and trails: each point gets a width and a colour, and the band turns
/// to face the camera along its length.
class Band {
public:
    struct Point {
        Vector3 position;
        float width;
        Color color;
    };
    /// Rebuilds the mesh, in world space; fewer than two points make it empty.
    static void Build(Mesh& mesh, const std::vector<Point>& points, const Vector3& cameraPosition);
};

/// Draws a band through a list of points, from a start width and colour to an end width and colour. The points
/// are world positions, or local ones when useWorldSpace is off.
class LineRenderer final : public Renderer {
public:
    static void Describe(ComponentTypeBuilder<LineRenderer>& type);
    LineRenderer();

    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 1, endWidth = 1;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};

    size_t positionCount() const { return positions.size(); }
    void SetPositionCount(size_t count) { positions.resize(count, Vector3(0)); }
    /// Sets one point; an index past the end is ignored.
    void SetPosition(size_t index, const Vector3& position);
    Vector3 GetPosition(size_t index) const { return index < positions.size() ? positions[index] : Vector3(0); }

    Bounds bounds() const override;
    void CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) override;

private:
    Vector3 WorldPoint(size_t index) const;
    Mesh m_mesh{"line"};
    std::vector<Band::Point> m_points;
};

/// Leaves a band behind its moving object: a point is added when the object has moved minVertexDistance, and
/// points older than `time` seconds of game time fall away. The newest point has the start width and colour.
class TrailRenderer final : public Renderer {
public:
    static void Describe(ComponentTypeBuilder<TrailRenderer>& type);
    TrailRenderer();

    float time = 5;
    float minVertexDistance = 0.1f;
    float startWidth = 1, endWidth = 0;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    bool emitting = true;

    size_t positionCount() const { return m_trail.size(); }
    void Clear() { m_trail.clear(); }

    Bounds bounds() const override;
    void CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) override;
    void OnLateUpdate() override;
    void OnEnable() override;

private:
    struct Sample {
        Vector3 position;
        double time;
    };
    std::vector<Sample> m_trail;  // oldest first
    Mesh m_mesh{"trail"};
    std::vector<Band::Point> m_points;
};

}  // namespace kv::engine
