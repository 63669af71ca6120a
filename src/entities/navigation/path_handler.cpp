#include "entities/navigation/path_handler.h"

namespace kv {

void BinaryHeapM::ThrowTooLarge() {
    throw SearchLimitError(
        "Binary Heap Size really large (2^18). A heap size this large is probably the cause of pathfinding running "
        "in an infinite loop. \nRemove this check (in BinaryHeap) if you are sure that it is not caused by a bug");
}

void PathHandler::Resize(size_t nodeCount) {
    m_nodes.assign(nodeCount, PathNode{});
    m_nodes.shrink_to_fit();
}

void PathHandler::BeginPath(uint16_t id) {
    if (id < pathID)
        for (PathNode& record : m_nodes) record.pathID = 0;
    pathID = id;
    heap.Clear();
    updateStack.clear();
}

}  // namespace kv
