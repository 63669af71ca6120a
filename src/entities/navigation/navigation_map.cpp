/*
 * Decodes the bytes of a navigation map into a GridGraph. ReadNavigationMap checks the header and
 * the announced cell count before any cell is read, since the reader does no bounds checks, then
 * fills the cells in file order and lets PostDeserialization finish the graph. A refused map gives
 * a null pointer and an error line.
 */
#include "entities/navigation/navigation_map.h"

#include "base/log.h"

#include <cstdint>

namespace kv {

namespace {

/// Little-endian fields from a buffer whose length the caller has checked.
class LittleEndianReader {
public:
    explicit LittleEndianReader(std::string_view bytes) : m_bytes(bytes) {}

    uint8_t Byte() { return static_cast<uint8_t>(m_bytes[m_offset++]); }
    uint16_t UInt16() {
        const uint16_t low = Byte();  // two statements: the operands of '|' may be read in either order
        const uint16_t high = Byte();
        return static_cast<uint16_t>(low | (high << 8));
    }
    uint32_t UInt32() {
        uint32_t value = 0;
        // The bytes 01 02 00 00 give 1 + (2 << 8) = 513.
        for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{Byte()} << shift;
        return value;
    }
    int32_t Int32() { return static_cast<int32_t>(UInt32()); }

private:
    std::string_view m_bytes;
    size_t m_offset = 0;
};

constexpr uint32_t kAreaAndTagBits = ~(1u | 0xFF000000u);  // the walkable bit and the graph index are rewritten

}  // namespace

std::unique_ptr<GridGraph> ReadNavigationMap(std::string_view bytes) {
    if (bytes.size() < kNavigationMapHeaderSize) {
        log::Error("The navigation map is too short for its header: {} bytes", bytes.size());
        return nullptr;
    }
    LittleEndianReader reader(bytes);
    const int32_t width = reader.Int32();
    const int32_t depth = reader.Int32();
    const int32_t nodeSize = reader.Int32();
    reader.Int32();  // reserved
    if (width < 0 || depth < 0) {
        log::Error("The navigation map has a negative size: width {}, depth {}", width, depth);
        return nullptr;
    }
    // Multiplied in 64 bits, since two large 32-bit sides would overflow int32_t; the negative
    // check above keeps the casts from producing huge values.
    const uint64_t cellCount = uint64_t(width) * uint64_t(depth);
    const uint64_t available = (bytes.size() - kNavigationMapHeaderSize) / kNavigationCellRecordSize;
    if (cellCount > available) {
        log::Error("The navigation map announces {} x {} cells but its {} bytes hold only {}", width, depth,
                   bytes.size(), available);
        return nullptr;
    }

    auto graph = std::make_unique<GridGraph>();
    graph->width = width;
    graph->depth = depth;
    graph->nodeSize = static_cast<float>(nodeSize);
    graph->center = {width * 0.5f, 0.0f, depth * 0.5f};
    graph->unclampedSize = {static_cast<float>(width), static_cast<float>(depth)};
    graph->nodes.resize(cellCount);
    for (GridCell& cell : graph->nodes) {
        cell.penalty = reader.UInt32();
        const uint32_t flags = reader.UInt32();
        cell.gridFlags = reader.UInt16();
        cell.walkDataEx = reader.Byte();
        // Walkability comes from walkDataEx alone; bit 0 as stored in the map is discarded.
        cell.flags = (flags & kAreaAndTagBits) | (cell.walkDataEx == 0 ? 1u : 0u);  // graph index 0
    }
    // This may change width and depth and drop the cells: a 100 x 100 map with node size 2 is
    // recounted as 50 x 50, which does not match its 10000 cells, so the graph returned is not
    // null but has no cells.
    graph->PostDeserialization();
    return graph;
}

}  // namespace kv
