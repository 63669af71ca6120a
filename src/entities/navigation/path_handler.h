#pragma once

#include "base/error.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

class GridGraph;

/// A search that ran into one of the path finder's safety limits; it fails the request that hit it.
class SearchLimitError : public Error {
public:
    using Error::Error;
};

/// A search's record of one cell: 8 bytes, so that the cells around a step share few cache lines. It belongs to
/// the request whose path ID it carries, so records are reused by every request without clearing. The parent is
/// kept as the direction of the step from it, which also gives the cost of that step.
struct PathNode {
    static constexpr uint8_t kDirectionMask = 0x07;
    static constexpr uint8_t kNoParent = 0x08;
    static constexpr uint8_t kHasChildren = 0x10;  // some touched cell has this one as its parent

    uint32_t g = 0;  // cost so far
    uint16_t pathID = 0;
    uint8_t links = 0;           // the cell's links that stay on the grid and lead into walkable cells
    uint8_t parent = kNoParent;  // direction of the step from the parent, or kNoParent; with kHasChildren

    bool HasParent() const { return (parent & kNoParent) == 0; }
    int ParentDirection() const { return parent & kDirectionMask; }
};
static_assert(sizeof(PathNode) == 8);

/// What entering a cell costs and who may: read only by requests that have penalties to add or tags to avoid.
struct CellCost {
    static constexpr uint8_t kBlocked = 0xFF;  // walkTag of a cell that cannot be entered

    uint32_t penalty = 0;        // the cell's
    uint8_t walkTag = kBlocked;  // the cell's tag when it is walkable
};

/// The open list: a 4-ary heap of (F, g, cell) entries, the lowest F first. On equal F, moving up favours the
/// larger g and moving down the smaller g.
class BinaryHeapM {
public:
    struct Tuple {
        uint32_t F;
        uint32_t g;
        int32_t node;
    };
    static constexpr size_t kMaxSize = 262'144;

    BinaryHeapM() { m_items.reserve(128); }

    size_t count() const { return m_items.size(); }
    /// The cell of the first entry; the heap must not be empty.
    int32_t PeekNode() const { return m_items.front().node; }
    bool empty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }

    /// Raises SearchLimitError when the heap would grow beyond kMaxSize entries.
    void Add(Tuple item) {
        if (m_items.size() >= kMaxSize) ThrowTooLarge();
        const uint64_t key = UpKey(item);
        size_t i = m_items.size();
        m_items.push_back(item);
        while (i > 0) {
            const size_t parent = (i - 1) / 4;
            if (UpKey(m_items[parent]) <= key) break;
            m_items[i] = m_items[parent];
            i = parent;
        }
        m_items[i] = item;
    }

    Tuple Remove() {
        const Tuple first = m_items.front();
        const Tuple last = m_items.back();
        m_items.pop_back();
        const size_t count = m_items.size();
        const uint64_t lastKey = DownKey(last);
        size_t i = 0;
        for (;;) {
            const size_t firstChild = 4 * i + 1;
            if (firstChild >= count) break;
            size_t best = firstChild;
            if (firstChild + 4 <= count) {
                // All four children exist: the smallest, chosen by arithmetic rather than by jumps.
                const Tuple* c = &m_items[firstChild];
                const size_t a = firstChild + (DownKey(c[1]) < DownKey(c[0]));
                const size_t b = firstChild + 2 + (DownKey(c[3]) < DownKey(c[2]));
                best = DownKey(m_items[b]) < DownKey(m_items[a]) ? b : a;
            } else {
                for (size_t c = firstChild + 1; c < count; ++c)
                    if (DownKey(m_items[c]) < DownKey(m_items[best])) best = c;
            }
            if (DownKey(m_items[best]) >= lastKey) break;
            m_items[i] = m_items[best];
            i = best;
        }
        if (count > 0) m_items[i] = last;
        return first;
    }

private:
    static uint64_t UpKey(const Tuple& t) { return (uint64_t{t.F} << 32) | ~t.g; }
    static uint64_t DownKey(const Tuple& t) { return (uint64_t{t.F} << 32) | t.g; }
    [[noreturn]] static void ThrowTooLarge();

    std::vector<Tuple> m_items;
};

/// The search's scratch space: one record per cell of the current map and the open list.
class PathHandler {
public:
    uint16_t pathID = 0;
    BinaryHeapM heap;
    /// Cells whose costs are being brought up to date after a cheaper parent was found.
    std::vector<int32_t> updateStack;

    /// Records for the cells of a map (none: no map), none touched by any request.
    void Reset(const GridGraph* graph);
    size_t size() const { return m_nodes.size(); }
    PathNode& node(int32_t index) { return m_nodes[static_cast<size_t>(index)]; }
    const CellCost& cost(int32_t index) const { return m_costs[static_cast<size_t>(index)]; }
    /// Whether some cell of the map adds a penalty.
    bool anyPenalty() const { return m_anyPenalty; }
    /// Asks the processor for the records around a cell that is likely to be opened soon.
    void Prefetch(int32_t index, int32_t width) const {
        const PathNode* base = m_nodes.data() + index;
        __builtin_prefetch(base - width);
        __builtin_prefetch(base);
        __builtin_prefetch(base + width);
    }

    /// Makes `id` the current request; when IDs wrapped around, every record is cleared first.
    void BeginPath(uint16_t id);

private:
    std::vector<PathNode> m_nodes;
    std::vector<CellCost> m_costs;
    bool m_anyPenalty = false;
};

}  // namespace kv
