/*
 * Samples a cubic Bézier curve for tweens, flattened to z = 0.
 */
#include "framework/toolkit/util_path.h"

namespace kv::Util {

std::vector<engine::Vector3> CenterPathPoints(engine::Vector3 start, engine::Vector3 end, float xoffset, float yoffset,
                                              int count, float accuracy) {
    const engine::Vector3 p0(start.x, start.y, 0), p3(end.x, end.y, 0), offset(xoffset, yoffset, 0);
    const engine::Vector3 p1 = p0 + offset, p2 = p3 + offset;
    std::vector<engine::Vector3> points;
    // count 10 with accuracy 0.1 ends at about t = 1, the end point; a smaller product stops short
    // of it. A count of 0 or less gives no points.
    for (int i = 1; i <= count; ++i) {
        float t = static_cast<float>(i) * accuracy, u = 1 - t;
        points.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    return points;
}

}  // namespace kv::Util
