#pragma once

#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"
#include "engine/gui/ui_behaviour.h"

namespace kv::engine {

class Canvas;

/// Sets the scale factor of the root canvas on its object from the screen: a fixed factor, or one that fits a
/// reference resolution to the screen by its width, its height or a blend of the two.
class CanvasScaler final : public UiBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    static void Describe(ComponentTypeBuilder<CanvasScaler>& type);

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    float referencePixelsPerUnit = 100;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height; between them the blend is taken in log space.
    float matchWidthOrHeight = 0;
    float physicalUnitDpi = 96;  // the dots per inch that make one unit one dot
    float fallbackScreenDpi = 96;

    /// The factor for a screen of this size (and dots per inch, 0 when unknown).
    float ComputeScaleFactor(Vector2 screenSize, float screenDpi) const;
    /// Applies the factor for the current screen to the canvas on this object.
    void Apply(Canvas& canvas, Vector2 screenSize, float screenDpi) const;
};

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kCanvasScaleModeNames[] = {
    {0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}, {2, "ConstantPhysicalSize"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<CanvasScaler::ScaleMode> = kCanvasScaleModeNames;

inline constexpr EnumName kScreenMatchModeNames[] = {{0, "MatchWidthOrHeight"}, {1, "Expand"}, {2, "Shrink"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<CanvasScaler::ScreenMatchMode> = kScreenMatchModeNames;

}  // namespace kv::engine
