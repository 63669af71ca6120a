#pragma once

#include "entities/navigation/grid_graph.h"

#include <memory>
#include <string_view>

namespace kv {

/// The navigation map file: a little-endian header of four int32 (width, depth, node size, reserved) and then
/// width x depth cell records of 11 bytes (penalty u32, flags u32, link flags u16, blocking byte), x fastest.
inline constexpr size_t kNavigationMapHeaderSize = 16;
inline constexpr size_t kNavigationCellRecordSize = 11;

/// Reads a navigation map into a grid graph. A file too short for its header, with a negative size, or with more
/// cells than its bytes hold is refused with an error line before anything is allocated, and gives no graph.
std::unique_ptr<GridGraph> ReadNavigationMap(std::string_view bytes);

}  // namespace kv
