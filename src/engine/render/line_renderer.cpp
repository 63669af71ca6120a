/*
 * Turns lists of points into strips of triangles that face the camera, for fixed lines and for
 * trails left by moving objects. Both renderers work the same way when drawn: CollectDraws refills
 * m_points in world space, Band::Build rewrites the renderer's own mesh for that camera position,
 * and AddMeshItems gets the mesh with an identity matrix. A trail's samples are gathered and aged
 * in OnLateUpdate, so drawing only reads them. The bounds come from the points, not from the mesh,
 * and so do not wait for a draw.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace kv::engine {
namespace {

// Blends alpha like the other channels and does not clamp t; both callers pass 0 to 1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Gives null when the shader is not found, and the constructors then leave the material unset.
MaterialPtr DefaultMaterial(const char* shaderName) {
    auto shader = Shader::Find(shaderName);
    return shader ? std::make_shared<Material>(shader, shaderName) : nullptr;
}

/// The box around points given one by one, grown by half the band's width.
class BoxBuilder {
public:
    // Starting at the first point with no extent keeps the world origin out of the box.
    explicit BoxBuilder(const Vector3& first) : m_box{first, {0, 0, 0}} {}
    void Add(const Vector3& point) { m_box.Encapsulate(point); }
    // Extents are half sizes, so half the width is added once on each axis, whichever way the band
    // turns.
    Bounds Grown(float halfWidth) const { return {m_box.center, m_box.extents + Vector3(halfWidth)}; }

private:
    Bounds m_box;
};

}  // namespace

void Band::Build(Mesh& mesh, const std::vector<Point>& points, const Vector3& cameraPosition) {
    auto& vertices = mesh.mutableVertices();
    auto& colors = mesh.mutableColors();
    auto& uv = mesh.mutableUV();
    auto& normals = mesh.mutableNormals();
    auto& triangles = mesh.mutableTriangles();
    vertices.clear();
    colors.clear();
    uv.clear();
    normals.clear();
    triangles.clear();
    if (points.size() >= 2) {
        const size_t last = points.size() - 1;
        for (size_t i = 0; i <= last; ++i) {
            // The direction runs between both neighbours, which smooths the corners; the ends have
            // one neighbour. With three points: p1 - p0, p2 - p0, p2 - p1.
            Vector3 along = points[std::min(i + 1, last)].position - points[i == 0 ? 0 : i - 1].position;
            Vector3 toCamera = cameraPosition - points[i].position;
            Vector3 side = glm::cross(along, toCamera);
            // The cross product vanishes where points coincide or the line runs straight at the
            // camera; normalizing it would give NaN, so up stands in.
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vector3(0, 1, 0);
            Vector3 offset = side * (points[i].width * 0.5f);
            // At least two points got here, so last is 1 or more and the division is defined.
            float u = static_cast<float>(i) / static_cast<float>(last);
            vertices.insert(vertices.end(), {points[i].position - offset, points[i].position + offset});
            colors.insert(colors.end(), 2, points[i].color);
            uv.insert(uv.end(), {{u, 0}, {u, 1}});
            Vector3 facing = glm::length(toCamera) > 0 ? glm::normalize(toCamera) : Vector3(0, 0, -1);
            normals.insert(normals.end(), 2, facing);
            if (i == last) break;
            auto a = static_cast<uint32_t>(i * 2);
            // Point i owns vertices 2i and 2i + 1. Segment 1 thus joins 2, 3 to 4, 5 with the
            // triangles 2, 3, 5 and 2, 5, 4.
            triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    // Also runs for an emptied mesh, so that its version and bounds follow.
    mesh.MarkChanged();
}

void LineRenderer::Describe(ComponentTypeBuilder<LineRenderer>& type) {
    DescribeRenderer(type);
    type.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

LineRenderer::LineRenderer() {
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
    if (auto material = DefaultMaterial("Particles/Alpha Blended")) SetSharedMaterial(material);
}

void LineRenderer::SetPosition(size_t index, const Vector3& position) {
    if (index < positions.size()) positions[index] = position;
}

Vector3 LineRenderer::WorldPoint(size_t index) const {
    // The index is not checked here; the callers loop below positions.size().
    return useWorldSpace ? positions[index] : transform().TransformPoint(positions[index]);
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return {transform().position(), {0, 0, 0}};
    BoxBuilder box(WorldPoint(0));
    for (size_t i = 1; i < positions.size(); ++i) box.Add(WorldPoint(i));
    return box.Grown(std::max(startWidth, endWidth) * 0.5f);
}

void LineRenderer::CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) {
    m_points.clear();
    const size_t count = positions.size();
    for (size_t i = 0; i < count; ++i) {
        // A single point would divide by zero, so it takes t = 0. Three points get 0, 0.5 and 1,
        // spaced by index and not by length.
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        m_points.push_back({WorldPoint(i), startWidth + (endWidth - startWidth) * t, Mix(startColor, endColor, t)});
    }
    Band::Build(m_mesh, m_points, context.cameraPosition);
    AddMeshItems(m_mesh, Matrix4(1), context, out);
}

void TrailRenderer::Describe(ComponentTypeBuilder<TrailRenderer>& type) {
    DescribeRenderer(type);
    type.Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("emitting", &TrailRenderer::emitting);
}

TrailRenderer::TrailRenderer() {
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
    if (auto material = DefaultMaterial("Particles/Additive")) SetSharedMaterial(material);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Old samples would otherwise join the place where the object was disabled to where it is now.
    m_trail.clear();
}

void TrailRenderer::OnLateUpdate() {
    const double now = Engine::Current().time().time();
    // Ageing comes before the emitting test, so a trail still runs out after emission stops.
    std::erase_if(m_trail, [&](const Sample& sample) { return now - sample.time > time; });
    if (!emitting) return;
    Vector3 here = transform().position();
    if (!IsFinite(here)) return;
    // Distance is measured from the last stored sample, so slow movement adds up: at 0.04 a frame
    // and a minimum of 0.1, every third frame stores one.
    if (m_trail.empty() || glm::length(here - m_trail.back().position) >= minVertexDistance)
        m_trail.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    // The object's own place belongs in the box because CollectDraws starts the band there.
    BoxBuilder box(transform().position());
    for (const auto& sample : m_trail) box.Add(sample.position);
    return box.Grown(std::max(startWidth, endWidth) * 0.5f);
}

void TrailRenderer::CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) {
    const double now = Engine::Current().time().time();
    m_points.clear();
    // Newest first, the object's own place leading.
    auto add = [&](const Vector3& position, double born) {
        // Age sets the blend: with time 5, a sample 2 seconds old has t = 0.4, and a width going
        // from 1 to 0 is 0.6 there. A time of zero or less skips the division and uses the end
        // values.
        float t = time > 0 ? std::clamp(static_cast<float>((now - born) / time), 0.0f, 1.0f) : 1.0f;
        m_points.push_back({position, startWidth + (endWidth - startWidth) * t, Mix(startColor, endColor, t)});
    };
    add(transform().position(), now);
    for (auto it = m_trail.rbegin(); it != m_trail.rend(); ++it) add(it->position, it->time);
    Band::Build(m_mesh, m_points, context.cameraPosition);
    AddMeshItems(m_mesh, Matrix4(1), context, out);
}

}  // namespace kv::engine
