#pragma once

#include "engine/core/math.h"
#include "engine/render/texture.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// What the whole scene is drawn with: ambient light, linear fog, the lightmaps renderers index, and the sorting
/// layers in drawing order.
struct RenderSettings {
    Color ambientLight{0.3f, 0.3f, 0.33f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    std::vector<Texture2DPtr> lightmaps;
    std::vector<std::string> sortingLayers{"Default"};

    /// The place of a sorting layer in the list; unknown names count as "Default".
    int SortingLayerValue(std::string_view name) const;
};

enum class ShadowQuality : uint8_t { Disable, HardOnly, All };
enum class SkinWeights : uint8_t { OneBone = 1, TwoBones = 2, FourBones = 4 };

/// One row of the quality table.
struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    int shadowResolution = 1024;  // texels a side of the shadow map
    float shadowDistance = 40;    // how far ahead of the camera shadows are drawn
    SkinWeights skinWeights = SkinWeights::FourBones;
};

/// The quality levels and the one in force. Selecting a level applies its row; the single settings can then be
/// changed on their own (the automatic quality switches skinning between two and four bones).
class QualitySettings {
public:
    QualitySettings();

    const std::vector<QualityLevel>& levels() const { return m_levels; }
    int level() const { return m_level; }
    /// Applies a row of the table; an index outside it is clamped.
    void SetQualityLevel(int level);

    ShadowQuality shadows = ShadowQuality::All;
    int shadowResolution = 1024;
    float shadowDistance = 40;
    SkinWeights skinWeights = SkinWeights::FourBones;

private:
    std::vector<QualityLevel> m_levels;
    int m_level = 0;
};

}  // namespace kv::engine
