/*
 * Stores a square grid of heights as fractions of a vertical span, and turns it into a mesh, a box
 * and answers to height queries. Each accepted change of heights raises a version number, which
 * the renderer compares at draw time to decide whether its mesh is stale. Drawing, bounds and
 * sampling all place the grid by the object's position alone, so the three agree on where the
 * ground is.
 */
#include "engine/render/terrain.h"

#include "base/error.h"
#include "engine/render/render_system.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace kv::engine {

// At least two samples a side are kept, since cell sizes and texture coordinates divide by
// resolution - 1.
TerrainData::TerrainData(std::string name, int resolution, const Vector3& size)
    : Asset(std::move(name)), m_resolution(std::max(resolution, 2)), m_size(size) {
    m_heights.assign(static_cast<size_t>(m_resolution) * m_resolution, 0.0f);
}

std::shared_ptr<TerrainData> TerrainData::FromRaw16(std::string name, std::string_view bytes, int resolution,
                                                    const Vector3& size) {
    // The resolution is tested first, so a negative one never reaches the size arithmetic. A 3 by
    // 3 grid needs exactly 18 bytes.
    if (resolution < 2 || bytes.size() != static_cast<size_t>(resolution) * resolution * 2)
        throw Error("terrain heights {} hold {} bytes, not {} samples of 16 bits", name, bytes.size(),
                    resolution < 2 ? 0 : resolution * resolution);
    auto data = std::make_shared<TerrainData>(std::move(name), resolution, size);
    std::vector<float> heights(static_cast<size_t>(resolution) * resolution);
    for (size_t i = 0; i < heights.size(); ++i) {
        // The casts to unsigned come before the shift because char may be signed, and a byte such
        // as 0x80 would otherwise turn negative. Bytes 0x00, 0x80 give 32768, a height of about
        // 0.5.
        auto low = static_cast<uint8_t>(bytes[i * 2]), high = static_cast<uint8_t>(bytes[i * 2 + 1]);
        heights[i] = static_cast<float>(low | (high << 8)) / 65535.0f;
    }
    data->SetHeights(std::move(heights));
    return data;
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, m_resolution - 1);
    z = std::clamp(z, 0, m_resolution - 1);
    return m_heights[static_cast<size_t>(z) * m_resolution + x];
}

// A list of the wrong length throws before anything changes, so the old heights and version
// survive.
void TerrainData::SetHeights(std::vector<float> heights) {
    if (heights.size() != m_heights.size())
        throw Error("terrain {} needs {} heights, not {}", name(), m_heights.size(), heights.size());
    // NaN passes through clamp unchanged, hence the separate test; it and the infinities become 0.
    for (auto& h : heights) h = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
    m_heights = std::move(heights);
    ++m_version;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    // Converting NaN to int below would be undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return 0;
    const float last = static_cast<float>(m_resolution - 1);
    float fx = std::clamp(u, 0.0f, 1.0f) * last, fz = std::clamp(v, 0.0f, 1.0f) * last;
    // With 5 samples a side, u = 0.3 gives fx = 1.2, so samples 1 and 2 are mixed 0.8 to 0.2. At u
    // = 1, x0 is 4 and x0 + 1 lies off the grid, but GetHeight clamps it and its weight is 0.
    int x0 = static_cast<int>(std::floor(fx)), z0 = static_cast<int>(std::floor(fz));
    float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    float bottom = GetHeight(x0, z0) * (1 - tx) + GetHeight(x0 + 1, z0) * tx;
    float top = GetHeight(x0, z0 + 1) * (1 - tx) + GetHeight(x0 + 1, z0 + 1) * tx;
    return (bottom * (1 - tz) + top * tz) * m_size.y;
}

void Terrain::Describe(ComponentTypeBuilder<Terrain>& type) {
    DescribeRenderer(type);
    type.Field("terrainData", &Terrain::terrainData);
}

Terrain* Terrain::activeTerrain() {
    auto* system = RenderSystem::Find();
    if (!system) return nullptr;
    // Terrains without data are passed over, so the first one found can answer height queries.
    for (auto* renderer : system->renderers())
        if (auto* terrain = dynamic_cast<Terrain*>(renderer); terrain && terrain->terrainData) return terrain;
    return nullptr;
}

float Terrain::SampleHeight(const Vector3& world) const {
    Vector3 origin = transform().position();
    if (!terrainData) return origin.y;
    const Vector3& size = terrainData->size();
    // With the corner at x = 10 and a size of 100, world x = 35 gives u = 0.25. Positions outside
    // are not rejected here; GetInterpolatedHeight clamps them to the edge.
    float u = size.x > 0 ? (world.x - origin.x) / size.x : 0;
    float v = size.z > 0 ? (world.z - origin.z) / size.z : 0;
    return origin.y + terrainData->GetInterpolatedHeight(u, v);
}

Bounds Terrain::bounds() const {
    Vector3 origin = transform().position();
    if (!terrainData) return {origin, {0, 0, 0}};
    // Starting from the opposite ends of the 0 to 1 range lets the first sample set both. Each
    // call scans the whole grid.
    float low = 1, high = 0;
    for (float h : terrainData->heights()) {
        low = std::min(low, h);
        high = std::max(high, h);
    }
    const Vector3& size = terrainData->size();
    return Bounds::FromMinMax(origin + Vector3(0, low * size.y, 0), origin + Vector3(size.x, high * size.y, size.z));
}

// Needs terrainData to be set; CollectDraws checks that first.
void Terrain::Rebuild() {
    m_builtFrom = terrainData.get();
    m_builtVersion = terrainData->version();
    const int n = terrainData->resolution();
    const Vector3& size = terrainData->size();
    const float cellX = size.x / static_cast<float>(n - 1), cellZ = size.z / static_cast<float>(n - 1);
    auto& vertices = m_mesh.mutableVertices();
    auto& uv = m_mesh.mutableUV();
    auto& normals = m_mesh.mutableNormals();
    auto& triangles = m_mesh.mutableTriangles();
    vertices.clear();
    uv.clear();
    normals.clear();
    triangles.clear();
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            vertices.emplace_back(static_cast<float>(x) * cellX, terrainData->GetHeight(x, z) * size.y,
                                  static_cast<float>(z) * cellZ);
            uv.emplace_back(static_cast<float>(x) / static_cast<float>(n - 1),
                            static_cast<float>(z) / static_cast<float>(n - 1));
            float dx = (terrainData->GetHeight(x + 1, z) - terrainData->GetHeight(x - 1, z)) * size.y;
            float dz = (terrainData->GetHeight(x, z + 1) - terrainData->GetHeight(x, z - 1)) * size.y;
            // The slope is taken across both neighbours, two cells apart: with cells 1 unit wide,
            // a rise of 2 along x gives (-1, 1, 0) before normalising.
            normals.push_back(glm::normalize(Vector3(-dx / (2 * cellX), 1, -dz / (2 * cellZ))));
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // Two triangles share the diagonal from i to i + row + 1. With n = 3, the first cell
            // gives 0, 3, 4 and 0, 4, 1.
            auto i = static_cast<uint32_t>(z * n + x), row = static_cast<uint32_t>(n);
            triangles.insert(triangles.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
        }
    m_mesh.MarkChanged();
}

void Terrain::CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) {
    if (!terrainData) return;
    // Both tests are needed: every TerrainData starts at version 1, so two different grids can
    // carry equal versions.
    if (m_builtFrom != terrainData.get() || m_builtVersion != terrainData->version()) Rebuild();
    Matrix4 model = glm::translate(Matrix4(1), transform().position());
    AddMeshItems(m_mesh, model, context, out);
}

}  // namespace kv::engine
