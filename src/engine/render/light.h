#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"

#include <cstdint>

namespace kv::engine {

enum class LightType : uint8_t { Directional, Point, Spot };
enum class LightShadows : uint8_t { None, Hard, Soft };

/// A light. The scene is lit by one directional light, the first enabled one, shining along its object's +z;
/// with shadows on it casts real shadows through a shadow map.
class Light final : public Component {
public:
    static void Describe(ComponentTypeBuilder<Light>& type);

    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    float shadowBias = 0.002f;
    uint32_t cullingMask = 0xFFFFFFFFu;

    void OnEnable() override;
    void OnDisable() override;
};

/// The bloom image effect of a camera: bright parts above the threshold are blurred and added back.
class Bloom final : public Component {
public:
    static void Describe(ComponentTypeBuilder<Bloom>& type);

    float threshold = 0.25f;  // brightness (0 to 1) above which a pixel glows
    float intensity = 0.75f;  // how strongly the glow is added
    float blurSize = 1.0f;    // spread of the glow, in pixels of the half-size image
    int blurIterations = 2;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kLightTypeNames[] = {{0, "Directional"}, {1, "Point"}, {2, "Spot"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<LightType> = kLightTypeNames;

inline constexpr EnumName kLightShadowsNames[] = {{0, "None"}, {1, "Hard"}, {2, "Soft"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<LightShadows> = kLightShadowsNames;

}  // namespace kv::engine
