/*
 * Compares upright rectangles by two opposite corners, index 0 with the smallest x and y and index
 * 2 with the largest; input without exactly four corners gives false.
 */
#include "ui/ui_ex_helper.h"

namespace kv::UIExHelper {

bool isCornersAInCornersB(std::span<const engine::Vector3> a, std::span<const engine::Vector3> b) {
    if (a.size() != 4 || b.size() != 4) return false;
    return a[0].x >= b[0].x && a[0].y >= b[0].y && a[2].x <= b[2].x && a[2].y <= b[2].y;
}

bool isCornersAOverlapCornersB(std::span<const engine::Vector3> a, std::span<const engine::Vector3> b) {
    if (a.size() != 4 || b.size() != 4) return false;
    // Either A spans B's start or A starts within B: 0 to 4 against 3 to 8 passes by the first
    // test.
    auto overlaps = [&](int axis) {
        return (a[0][axis] <= b[0][axis] && a[2][axis] >= b[0][axis]) ||
               (a[0][axis] >= b[0][axis] && a[0][axis] <= b[2][axis]);
    };
    return overlaps(0) && overlaps(1);
}

}  // namespace kv::UIExHelper
