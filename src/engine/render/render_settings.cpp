/*
 * Resolves sorting layer names to their drawing order and copies the chosen quality row into the
 * settings in force.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

namespace kv::engine {

int RenderSettings::SortingLayerValue(std::string_view name) const {
    for (size_t i = 0; i < sortingLayers.size(); ++i)
        if (sortingLayers[i] == name) return static_cast<int>(i);
    // With layers "Back", "Default", "Front", an unknown name gives 1. Without a "Default" entry
    // it gives 0.
    auto fallback = std::find(sortingLayers.begin(), sortingLayers.end(), "Default");
    return fallback == sortingLayers.end() ? 0 : static_cast<int>(fallback - sortingLayers.begin());
}

QualitySettings::QualitySettings()
    : m_levels{
          {"Fastest", ShadowQuality::Disable, 512, 15, SkinWeights::TwoBones},
          {"Fast", ShadowQuality::Disable, 512, 20, SkinWeights::TwoBones},
          {"Simple", ShadowQuality::HardOnly, 1024, 30, SkinWeights::TwoBones},
          {"Good", ShadowQuality::HardOnly, 1024, 40, SkinWeights::FourBones},
          {"Beautiful", ShadowQuality::All, 2048, 60, SkinWeights::FourBones},
          {"Fantastic", ShadowQuality::All, 2048, 80, SkinWeights::FourBones},
      } {
    // Starts at the last row, index 5, which also fills the single settings from the table.
    SetQualityLevel(static_cast<int>(m_levels.size()) - 1);
}

void QualitySettings::SetQualityLevel(int level) {
    // The table must hold at least one row for this range to be valid. Selecting a level, even the
    // current one, overwrites settings changed singly.
    m_level = std::clamp(level, 0, static_cast<int>(m_levels.size()) - 1);
    const QualityLevel& row = m_levels[static_cast<size_t>(m_level)];
    shadows = row.shadows;
    shadowResolution = row.shadowResolution;
    shadowDistance = row.shadowDistance;
    skinWeights = row.skinWeights;
}

}  // namespace kv::engine
