/*
 * Searches a grid for the cheapest route between two points with A*. A path is built by Construct,
 * snapped to cells by Prepare, started by Initialize and advanced by CalculateStep, possibly over
 * several calls, until Trace writes out the cells. The per-cell records and the open list belong
 * to the shared PathHandler, so a search relies on nobody else using them before it ends. Records
 * carry the pathID of the search that wrote them, which tells fresh ones from leftovers. Failures
 * are recorded on the path through Error and LogError, except the node limit, which throws.
 */
#include "base/error.h"
#include "base/log.h"
#include "entities/navigation/astar_path.h"
#include "entities/navigation/path.h"
#include "entities/navigation/path_handler.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kv {

namespace {

// Caps a cost sum instead of letting it wrap: UINT32_MAX + 10 would become 9 in 32 bits and make
// the dearest cell look the cheapest. Callers therefore add in 64 bits first.
uint32_t Saturated(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value); }

/// The direction that leads back: 0 <-> 2, 1 <-> 3, 4 <-> 6, 5 <-> 7.
constexpr int Opposite(int direction) { return direction < 4 ? (direction + 2) & 3 : 4 + ((direction - 2) & 3); }

bool Finite(glm::vec3 point) { return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z); }

}  // namespace

// Path objects are reused, so Reset and the assignments below must overwrite whatever the last
// request left. A node of -1 means not found yet, and Prepare relies on that to tell which end
// failed.
std::shared_ptr<ABPath> ABPath::Construct(AstarPath* host, glm::vec3 start, glm::vec3 end, OnPathDelegate callback) {
    if (!host) throw kv::Error("No path finder exists in the scene; make one before requesting paths");
    if (!Finite(start) || !Finite(end)) throw kv::Error("A path's start and end points must be finite");
    std::shared_ptr<ABPath> p = host->TakePooledPath();
    p->Reset(*host);
    p->startNode = p->endNode = -1;
    p->callback = std::move(callback);
    p->originalStartPoint = p->startPoint = start;
    p->originalEndPoint = p->endPoint = end;
    p->startIntPoint = Int3::FromVector(start);
    p->hTarget = Int3::FromVector(end);
    p->m_current = -1;
    p->m_nodesSinceCheck = 0;
    return p;
}

// Dropping the callbacks also frees what they captured while the path sits in the pool. The pool
// is held weakly: if it has gone, the path is not stored and dies with its last owner.
// shared_from_this requires that a shared_ptr owns the path.
void ABPath::Recycle() {
    callback = nullptr;
    immediateCallback = nullptr;
    m_context = {};
    path.clear();
    vectorPath.clear();
    if (auto pool = m_pool.lock()) pool->push_back(std::static_pointer_cast<ABPath>(shared_from_this()));
}

// Moves both points onto the grid and rejects requests that cannot succeed before any cell is
// opened. The caller must have filled m_context, with a graph, beforehand.
void ABPath::Prepare() {
    const AstarPath& host = *m_context.host;
    const GridGraph* graph = m_context.graph;
    nnConstraint.tags = enabledTags;

    const NNInfo start = host.GetNearest(startPoint, nnConstraint);
    // The start is resolved first because the constraint for the end search is given the start
    // cell, or null when none was found.
    nnConstraint.SetStart(start.node >= 0 ? &graph->nodes[start.node] : nullptr);
    if (start.node >= 0) {
        startPoint = start.clampedPosition;
        startIntPoint = Int3::FromVector(startPoint);
        startNode = start.node;
    }
    const NNInfo end = host.GetNearest(endPoint, nnConstraint);
    if (end.node >= 0) {
        endPoint = end.clampedPosition;
        hTarget = Int3::FromVector(endPoint);
        endNode = hTargetNode = end.node;
    }

    const auto fail = [this](std::string_view message) {
        Error();
        LogError(message);
    };
    if (startNode < 0 && endNode < 0) return fail("Couldn't find close nodes to the start point or the end point");
    if (startNode < 0) return fail("Couldn't find a close node to the start point");
    if (endNode < 0) return fail("Couldn't find a close node to the end point");
    const GridCell& startCell = graph->nodes[startNode];
    const GridCell& endCell = graph->nodes[endNode];
    if (!startCell.Walkable()) return fail("The node closest to the start point is not walkable");
    if (!endCell.Walkable()) return fail("The node closest to the end point is not walkable");
    // Cells in different areas are not connected, so this comparison spares a search that would
    // exhaust the whole start area before failing.
    if (startCell.Area() != endCell.Area())
        return fail("There is no valid path to the target (start area: " + std::to_string(startCell.Area()) +
                    ", target area: " + std::to_string(endCell.Area()) + ")");
    // The estimate aims at the end cell's centre, where the search ends, so that it never overestimates.
    m_targetX = graph->CellX(endNode);
    m_targetZ = graph->CellZ(endNode);
}

// Either finishes at once or leaves m_current on the first cell for CalculateStep to open. When
// both ends share a cell, the path is that one cell at cost 0, and the open list is not touched.
void ABPath::Initialize() {
    PathHandler& handler = *m_context.handler;
    if (startNode == endNode) {
        PathNode& end = handler.node(endNode);
        end.pathID = pathID;
        end.parent = PathNode::kNoParent;
        end.g = 0;
        Trace(endNode);
        CompleteState = PathCompleteState::Complete;
        return;
    }
    // Entry checks and costs can be skipped only if nothing could alter them: no cell penalties,
    // all tags enabled (-1 has every bit set) and no tag penalty. Decided once here, it holds for
    // the whole search.
    m_plainCosts = !handler.anyPenalty() && enabledTags == -1 &&
                   std::all_of(std::begin(m_tagPenalties), std::end(m_tagPenalties), [](uint32_t p) { return p == 0; });
    PathNode& start = handler.node(startNode);
    start.pathID = pathID;
    start.parent = PathNode::kNoParent;
    start.g = GetTraversalCost(handler.cost(startNode));
    Open(startNode);
    if (!PopCurrent()) {
        Error();
        LogError("No open points, the start node didn't open any nodes");
    }
}

// Takes the most promising cell still valid and stores it in m_current. The heap has no operation
// here to lower an entry, so a cheaper route adds a second one. If a cell was added at g 30 and
// again at g 20, its record says 20, and the entry with 30 is dropped when it surfaces. False
// means that no cell is left.
bool ABPath::PopCurrent() {
    PathHandler& handler = *m_context.handler;
    while (!handler.heap.empty()) {
        const BinaryHeapM::Tuple top = handler.heap.Remove();
        // An entry left behind by a cheaper one for the same cell is skipped.
        if (handler.node(top.node).g == top.g) {
            m_current = top.node;
            // The next cell to open is most often the one now first in the list.
            if (!handler.heap.empty()) handler.Prefetch(handler.heap.PeekNode(), m_context.graph->width);
            return true;
        }
    }
    return false;
}

// Runs until the path is done or the clock passes the deadline. On a timeout it just returns:
// m_current already names the next cell to open and the heap stays as it is, so the next call
// carries on from there.
void ABPath::CalculateStep(int64_t deadline) {
    while (!IsDone()) {
        ++searchedNodes;
        // The end is tested when it is taken from the heap, not when first reached, since a
        // cheaper way in may still turn up in between.
        if (m_current == endNode) {
            CompleteState = PathCompleteState::Complete;
            break;
        }
        Open(m_current);
        if (!PopCurrent()) {
            Error();
            LogError("No open points, whole area searched");
            return;
        }
        // Reading the clock for each node would cost too much, so the deadline and the node limit
        // are looked at only once per batch.
        if (++m_nodesSinceCheck > kNodesBetweenClockChecks) {
            m_nodesSinceCheck = 0;
            if ((*m_context.clock)() > deadline) return;
            if (searchedNodes > kMaxSearchedNodes)
                throw SearchLimitError("Probable infinite loop. Over 1,000,000 nodes searched");
        }
    }
    // Reached on success; an exhausted search has returned above and a timed-out one has no traced
    // cells yet.
    if (CompleteState == PathCompleteState::Complete) Trace(m_current);
}

void ABPath::Open(int32_t index) {
    if (m_plainCosts)
        OpenWith<true>(index);
    else
        OpenWith<false>(index);
}

// With kPlainCosts true, the tests and entry costs become constants and the handler's cost data is
// not read in this loop. It must only be used when Initialize found that they make no difference.
template <bool kPlainCosts>
void ABPath::OpenWith(int32_t index) {
    const GridGraph& graph = *m_context.graph;
    PathHandler& handler = *m_context.handler;
    const auto canEnter = [&](int32_t cell) { return kPlainCosts || CanTraverse(handler.cost(cell)); };
    const auto entryCost = [&](int32_t cell) { return kPlainCosts ? 0u : GetTraversalCost(handler.cost(cell)); };
    PathNode& current = handler.node(index);
    // Set before any neighbour is looked at. The flag means there may be children, not that there
    // are; it only tells later updates whether a subtree needs checking.
    current.parent |= PathNode::kHasChildren;
    const int32_t x = graph.CellX(index), z = graph.CellZ(index);

    // Visits just the directions whose link bit is set, clearing the lowest each time: links
    // 0b0101 gives directions 0 and 2.
    for (uint32_t bits = current.links; bits != 0; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        const int32_t other = index + graph.neighbourOffsets[i];
        if (!canEnter(other)) continue;
        PathNode& record = handler.node(other);
        const uint32_t stepCost = graph.neighbourCosts[i];
        const uint32_t g = Saturated(uint64_t{current.g} + stepCost + entryCost(other));
        // A foreign pathID marks a cell this search has not seen, whose g and parent are
        // leftovers. This saves clearing the records between searches. Assigning parent afresh
        // also drops an old kHasChildren flag.
        if (record.pathID != pathID) {
            record.pathID = pathID;
            record.parent = static_cast<uint8_t>(i);
            record.g = g;
            const uint32_t h = CalculateHScore(x + graph.neighbourXOffsets[i], z + graph.neighbourZOffsets[i]);
            handler.heap.Add({Saturated(uint64_t{g} + h), g, other});
        } else if (g < record.g) {
            const bool hasChildren = record.parent & PathNode::kHasChildren;
            record.parent = static_cast<uint8_t>(i | (record.parent & PathNode::kHasChildren));
            // Costs of cells reached through this one are built on its old g, so they must be
            // worked out again too. Without children, updating the cell alone is enough.
            if (hasChildren) {
                UpdateTree(other);
            } else {
                record.g = g;
                const uint32_t h = CalculateHScore(x + graph.neighbourXOffsets[i], z + graph.neighbourZOffsets[i]);
                handler.heap.Add({Saturated(uint64_t{g} + h), g, other});
            }
        } else if ((record.links >> Opposite(i)) & 1u) {
            // The neighbour may offer this cell a cheaper way in, over its link back.
            const uint64_t back = uint64_t{record.g} + stepCost + entryCost(index);
            // With current.g at 50, a neighbour at 20 and a step of 10, the way back costs 30, so
            // this cell is hung under the neighbour instead.
            if (back < current.g && canEnter(index)) {
                current.parent = static_cast<uint8_t>(Opposite(i) | PathNode::kHasChildren);
                record.parent |= PathNode::kHasChildren;
                // This rewrites the record that current refers to, so the neighbours still to come
                // in the loop are costed from the lower g.
                UpdateTree(index);
            }
        }
    }
}

// Recomputes g for a cell and everything below it after its parent changed. The new parent must
// already be set. Children are pushed only after their parent is done, so they read its new cost.
// The shared stack ends empty, ready for the next use.
void ABPath::UpdateTree(int32_t root) {
    const GridGraph& graph = *m_context.graph;
    PathHandler& handler = *m_context.handler;
    std::vector<int32_t>& pending = handler.updateStack;
    pending.push_back(root);
    while (!pending.empty()) {
        const int32_t index = pending.back();
        pending.pop_back();
        PathNode& record = handler.node(index);
        const int direction = record.ParentDirection();
        // The stored direction leads from parent to child, hence the subtraction: cell 57 entered
        // with offset 1 has parent 56.
        const PathNode& parent = handler.node(index - graph.neighbourOffsets[direction]);
        record.g =
            Saturated(uint64_t{parent.g} + graph.neighbourCosts[direction] + GetTraversalCost(handler.cost(index)));
        const uint32_t h = CalculateHScore(graph.CellX(index), graph.CellZ(index));
        handler.heap.Add({Saturated(uint64_t{record.g} + h), record.g, index});
        if ((record.parent & PathNode::kHasChildren) == 0) continue;
        for (uint32_t bits = record.links; bits != 0; bits &= bits - 1) {
            const int i = std::countr_zero(bits);
            const PathNode& child = handler.node(index + graph.neighbourOffsets[i]);
            // A neighbour is a child only if this search reached it and it was entered from here,
            // which is when its direction equals the one leading to it.
            if (child.pathID == pathID && child.HasParent() && child.ParentDirection() == i)
                pending.push_back(index + graph.neighbourOffsets[i]);
        }
    }
}

// Follows the parents twice, first to learn the length and then to fill both arrays from the back,
// so that they run from start to end. With three cells, indices 2, 1 and 0 are written in turn.
void ABPath::Trace(int32_t from) {
    const GridGraph& graph = *m_context.graph;
    PathHandler& handler = *m_context.handler;
    const size_t limit = graph.nodes.size();
    const auto parentOf = [&](int32_t c) {
        const PathNode& record = handler.node(c);
        return record.HasParent() ? c - graph.neighbourOffsets[record.ParentDirection()] : -1;
    };
    size_t count = 0;
    // The cell count bounds the walk, so even a loop among the parents ends.
    for (int32_t c = from; c >= 0 && count < limit; c = parentOf(c)) ++count;
    if (count > kLongPathWarning)
        log::Warning(
            "Inifinity loop? >1024 node path. Remove this message if you really have that long paths (Path, Trace "
            "function)");
    path.resize(count);
    vectorPath.resize(count);
    int32_t c = from;
    for (size_t i = count; i-- > 0; c = parentOf(c)) {
        path[i] = {c, graph.NodePosition(c)};
        vectorPath[i] = path[i].position.ToVector();
    }
}

}  // namespace kv
