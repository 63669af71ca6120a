#pragma once

#include "engine/core/enum_names.h"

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

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kTextAnchorNames[] = {{0, "UpperLeft"},  {1, "UpperCenter"},  {2, "UpperRight"},
                                                {3, "MiddleLeft"}, {4, "MiddleCenter"}, {5, "MiddleRight"},
                                                {6, "LowerLeft"},  {7, "LowerCenter"},  {8, "LowerRight"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<TextAnchor> = kTextAnchorNames;

}  // namespace kv::engine
