#pragma once

#include "engine/render/renderer.h"

#include <string_view>

namespace kv::engine {

/// A square grid of heights, 0 to 1 of the height span, over an area of size.x by size.z world units; rows run
/// along +z, samples within a row along +x.
class TerrainData final : public Asset {
public:
    TerrainData(std::string name, int resolution, const Vector3& size);
    /// Reads little-endian 16-bit samples, resolution × resolution of them; raises kv::Error when the length
    /// does not match.
    static std::shared_ptr<TerrainData> FromRaw16(std::string name, std::string_view bytes, int resolution,
                                                  const Vector3& size);

    int resolution() const { return m_resolution; }
    const Vector3& size() const { return m_size; }
    /// The height of a sample, 0 to 1; indices are clamped to the grid.
    float GetHeight(int x, int z) const;
    void SetHeights(std::vector<float> heights);
    const std::vector<float>& heights() const { return m_heights; }
    /// The height in world units above the terrain's base at normalised coordinates (0 to 1 on both axes),
    /// bilinearly interpolated.
    float GetInterpolatedHeight(float u, float v) const;
    uint64_t version() const { return m_version; }

private:
    int m_resolution;
    Vector3 m_size;
    std::vector<float> m_heights;
    uint64_t m_version = 1;
};

using TerrainDataPtr = std::shared_ptr<TerrainData>;

/// Draws a terrain's height grid with its material and answers height queries. Its object's position is the
/// grid's corner (x and z) and base height (y); the terrain does not turn or scale.
class Terrain final : public Renderer {
public:
    static void Describe(ComponentTypeBuilder<Terrain>& type);

    TerrainDataPtr terrainData;

    /// The first enabled terrain of the running engine, or null.
    static Terrain* activeTerrain();
    /// The ground's world height under a world position; outside the grid, the height of its nearest edge.
    float SampleHeight(const Vector3& worldPosition) const;

    Bounds bounds() const override;
    void CollectDraws(const DrawContext& context, std::vector<DrawItem>& out) override;

private:
    void Rebuild();
    Mesh m_mesh{"terrain"};
    const TerrainData* m_builtFrom = nullptr;
    uint64_t m_builtVersion = 0;
};

}  // namespace kv::engine
