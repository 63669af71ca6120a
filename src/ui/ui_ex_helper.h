#pragma once

#include "engine/core/math.h"

#include <array>
#include <span>

namespace kv {

/// Rectangle tests on the four world corners of interface elements (bottom left, top left, top right, bottom
/// right), edges included.
namespace UIExHelper {

using Corners = std::array<engine::Vector3, 4>;

/// A lies inside B.
bool isCornersAInCornersB(std::span<const engine::Vector3> cornerA, std::span<const engine::Vector3> cornerB);
/// A and B overlap on both axes; touching edges count.
bool isCornersAOverlapCornersB(std::span<const engine::Vector3> cornerA, std::span<const engine::Vector3> cornerB);

}  // namespace UIExHelper

}  // namespace kv
