#pragma once

namespace kv::engine {

/// Where content sits in a rectangle: rows from the top, columns from the left.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The fraction across (0, 0.5, 1 from the left) and up (0, 0.5, 1 from the bottom) that an anchor names.
inline float AnchorFractionX(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
inline float AnchorFractionY(TextAnchor anchor) {
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace kv::engine
