#pragma once

#include "base/error.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

/// A search that ran into one of the path finder's safety limits; it fails the request that hit it.
class SearchLimitError : public Error {
public:
    using Error::Error;
};

/// A search's record of one cell. A record belongs to the request whose path ID it carries, so records are reused
/// by every request without clearing.
struct PathNode {
    static constexpr uint32_t kCostMask = (1u << 28) - 1;  // bits 0-27: cost of the step from the parent
    static constexpr uint32_t kHasChildren = 1u << 30;     // some touched cell has this one as its parent

    uint32_t g = 0;       // cost so far
    uint32_t h = 0;       // heuristic
    int32_t parent = -1;  // cell index of the parent, -1 for none
    uint32_t flags = 0;
    uint16_t pathID = 0;

    uint32_t cost() const { return flags & kCostMask; }
};

/// The open list: a 4-ary heap of (F, g, cell) entries. On equal F, moving up favours the larger g and moving
/// down the smaller g.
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
    bool empty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }

    /// Raises SearchLimitError when the heap would grow beyond kMaxSize entries.
    void Add(Tuple item) {
        if (m_items.size() >= kMaxSize) ThrowTooLarge();
        size_t i = m_items.size();
        m_items.push_back(item);
        while (i > 0) {
            const size_t parent = (i - 1) / 4;
            const Tuple& above = m_items[parent];
            if (above.F > item.F || (above.F == item.F && above.g < item.g)) {
                m_items[i] = above;
                i = parent;
            } else {
                break;
            }
        }
        m_items[i] = item;
    }

    Tuple Remove() {
        const Tuple first = m_items.front();
        const Tuple last = m_items.back();
        m_items.pop_back();
        const size_t count = m_items.size();
        if (count == 0) return first;
        size_t i = 0;
        for (;;) {
            size_t best = i;
            const Tuple* bestItem = &last;
            const size_t firstChild = 4 * i + 1;
            const size_t endChild = firstChild + 4 < count ? firstChild + 4 : count;
            for (size_t c = firstChild; c < endChild; ++c) {
                const Tuple& child = m_items[c];
                if (child.F < bestItem->F || (child.F == bestItem->F && child.g < bestItem->g)) {
                    best = c;
                    bestItem = &child;
                }
            }
            if (best == i) break;
            m_items[i] = *bestItem;
            i = best;
        }
        m_items[i] = last;
        return first;
    }

private:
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

    /// Records for a map of `nodeCount` cells, none touched by any request.
    void Resize(size_t nodeCount);
    size_t size() const { return m_nodes.size(); }
    PathNode& node(int32_t index) { return m_nodes[static_cast<size_t>(index)]; }

    /// Makes `id` the current request; when IDs wrapped around, every record is cleared first.
    void BeginPath(uint16_t id);

private:
    std::vector<PathNode> m_nodes;
};

}  // namespace kv
