#pragma once

#include "engine/core/math.h"

#include <vector>

namespace kv::Util {

/// The points of a curved tween path in the plane z = 0: a cubic Bézier curve from start to end whose two inner
/// control points lie (xoffset, yoffset) beside the ends, sampled at i × accuracy for i = 1 … count (the start
/// itself is not included). The z of start and end is dropped.
std::vector<engine::Vector3> CenterPathPoints(engine::Vector3 start, engine::Vector3 end, float xoffset, float yoffset,
                                              int count, float accuracy);

}  // namespace kv::Util
