/*
 * Turns the screen's size or dots per inch into one scale factor by the chosen mode; Apply hands
 * that factor and the reference pixels per unit to the canvas, and nothing is cached between
 * calls.
 */
#include "engine/gui/canvas_scaler.h"

#include "engine/gui/canvas.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

void CanvasScaler::Describe(ComponentTypeBuilder<CanvasScaler>& type) {
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("physicalUnitDpi", &CanvasScaler::physicalUnitDpi)
        .Field("fallbackScreenDpi", &CanvasScaler::fallbackScreenDpi);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float screenDpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor;
        case ScaleMode::ConstantPhysicalSize: {
            // An unknown dpi of 0 gives way to the fallback; 192 dpi over a unit dpi of 96 gives
            // 2.
            const float dpi = screenDpi > 0 ? screenDpi : fallbackScreenDpi;
            return physicalUnitDpi > 0 ? dpi / physicalUnitDpi : 1.0f;
        }
        case ScaleMode::ScaleWithScreenSize: break;
    }
    // Keeps the divisions and log2 below to positive numbers; a screen with no area gets 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        // A 1600x900 screen over 800x600 has ratios 2 and 1.5: Expand takes 1.5, so the whole
        // reference area fits, and Shrink takes 2.
        case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space makes a half-way match treat halving and doubling alike.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at a match of 0.5 have logs 1 and -1, which cancel to a factor of 1; a
    // plain average would give 1.25.
    const float logScale = std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match;
    return std::exp2(logScale);
}

void CanvasScaler::Apply(Canvas& canvas, Vector2 screenSize, float screenDpi) const {
    canvas.SetScaleFactor(ComputeScaleFactor(screenSize, screenDpi));
    canvas.SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

}  // namespace kv::engine
