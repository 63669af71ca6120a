/*
 * Turns a map into the compact records that searches run on. Reset does the work for each cell
 * once per map, and BeginPath makes the records ready for each request without rebuilding them.
 */
#include "entities/navigation/path_handler.h"

#include "entities/navigation/grid_graph.h"

#include <bit>

namespace kv {

void BinaryHeapM::ThrowTooLarge() {
    throw SearchLimitError(
        "Binary Heap Size really large (2^18). A heap size this large is probably the cause of pathfinding running "
        "in an infinite loop. \nRemove this check (in BinaryHeap) if you are sure that it is not caused by a bug");
}

void PathHandler::Reset(const GridGraph* graph) {
    // Without a graph both lists become empty and the loop below never runs, so the null pointer
    // is not followed.
    m_nodes.assign(graph ? graph->nodes.size() : 0, PathNode{});
    m_nodes.shrink_to_fit();
    m_costs.assign(m_nodes.size(), CellCost{});
    m_costs.shrink_to_fit();
    m_anyPenalty = false;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const GridCell& cell = graph->nodes[i];
        PathNode& record = m_nodes[i];
        m_costs[i] = {cell.penalty, cell.Walkable() ? static_cast<uint8_t>(cell.Tag()) : CellCost::kBlocked};
        m_anyPenalty = m_anyPenalty || cell.penalty != 0;
        // A link into a cell that can never be entered is dropped here, so that the search does not look at it.
        for (uint32_t bits = cell.links; bits != 0; bits &= bits - 1) {
            // Takes the lowest set bit, which the loop step then clears: links 0b101 give
            // direction 0 and then 2.
            const int direction = std::countr_zero(bits);
            if (graph->nodes[i + graph->neighbourOffsets[direction]].Walkable())
                record.links |= static_cast<uint8_t>(1u << direction);
        }
    }
    pathID = 0;
}

void PathHandler::BeginPath(uint16_t id) {
    // If the ID falls, say from 65535 to 1, a record still marked 1 from long ago would pass for
    // one this request had touched. Only the mark is cleared, because the links come from Reset
    // and must survive.
    if (id < pathID)
        for (PathNode& record : m_nodes) record.pathID = 0;
    pathID = id;
    heap.Clear();
    updateStack.clear();
}

}  // namespace kv
