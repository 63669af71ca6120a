/*
 * Finishes a navigation grid after its cells are read and answers nearest-cell queries on it.
 * PostDeserialization settles the cell size and counts first, because the neighbour offsets, the
 * flat index and the link filter depend on width. A query then finds the cell under the position,
 * searches outward with NNConstraint::Suitable when a constraint is given, and clamps the point
 * into the chosen cell.
 */
#include "entities/navigation/grid_graph.h"

#include "base/log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

int32_t ToThousandths(float value) {
    // The clamp comes before the cast because converting an out-of-range floating value to int32_t
    // is undefined.
    const double scaled = std::nearbyint(static_cast<double>(value) * 1000.0);
    return static_cast<int32_t>(
        std::clamp(scaled, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

bool Approximately(double a, double b) {
    return std::fabs(a - b) < std::max(1e-6 * std::max(std::fabs(a), std::fabs(b)), 1e-6);
}

/// Cells along an axis of `size` world units: the floor of the quotient, or its ceiling when it is that close.
int CellCount(float size, float nodeSize) {
    if (!(nodeSize > 0.0f) || !(size > 0.0f)) return 0;
    // A size of 10 over a node size of 0.1f gives about 99.9999985, close enough to the ceiling to
    // count as 100 cells where the floor alone gives 99.
    const double quotient = static_cast<double>(size) / nodeSize;
    const double ceiling = std::ceil(quotient);
    return static_cast<int>(Approximately(quotient, ceiling) ? ceiling : std::floor(quotient));
}

// The index is also the link bit in gridFlags, and SetUpNeighbours gives the straight cost to 0
// through 3, so the order of both tables is fixed.
constexpr int kDirectionX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDirectionZ[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

}  // namespace

Int3 Int3::FromVector(glm::vec3 point) {
    return {ToThousandths(point.x), ToThousandths(point.y), ToThousandths(point.z)};
}

NNConstraint NNConstraint::None() {
    NNConstraint none;
    none.constrainWalkability = false;
    none.constrainTags = false;
    none.constrainDistance = false;
    return none;
}

NNConstraint NNConstraint::PathDefault() {
    NNConstraint constraint;
    constraint.constrainArea = true;
    return constraint;
}

bool NNConstraint::Suitable(const GridCell& cell) const {
    if (constrainWalkability && cell.Walkable() != walkable) return false;
    // An area of -1 rules nothing out, so a PathDefault constraint accepts cells of any area until
    // SetStart has run.
    if (constrainArea && area >= 0 && cell.Area() != static_cast<uint32_t>(area)) return false;
    // A tags value of 5 admits tags 0 and 2.
    if (constrainTags && ((tags >> cell.Tag()) & 1) == 0) return false;
    return true;
}

void NNConstraint::SetStart(const GridCell* start) {
    if (start)
        area = static_cast<int>(start->Area());
    else
        constrainArea = false;
}

void GridGraph::PostDeserialization() {
    // A side of 4096 units with node size 1 gets node size 4, which gives 1024 cells.
    nodeSize = std::max({nodeSize, unclampedSize.x / kMaxCellsPerSide, unclampedSize.y / kMaxCellsPerSide});
    width = CellCount(unclampedSize.x, nodeSize);
    depth = CellCount(unclampedSize.y, nodeSize);
    SetUpNeighbours();
    if (!nodes.empty() && static_cast<size_t>(width) * static_cast<size_t>(depth) != nodes.size()) {
        log::Warning(
            "Node data did not match with bounds data. Probably a change to the bounds/width/depth data was made "
            "after scanning the graph just prior to saving it. Nodes will be discarded");
        nodes.clear();
        nodes.shrink_to_fit();
        // KeepLinksOnGrid indexes nodes by width and depth, so it must not run on the emptied
        // array.
        return;
    }
    KeepLinksOnGrid();
}

void GridGraph::SetUpNeighbours() {
    const auto straight = static_cast<uint32_t>(std::lround(nodeSize * 1000.0));
    const auto diagonal = static_cast<uint32_t>(std::lround(nodeSize * 1.4142135 * 1000.0));
    for (int i = 0; i < 8; ++i) {
        neighbourXOffsets[i] = kDirectionX[i];
        neighbourZOffsets[i] = kDirectionZ[i];
        // With width 10, direction 4 (x + 1, z - 1) gives -10 + 1 = -9.
        neighbourOffsets[i] = kDirectionZ[i] * width + kDirectionX[i];
        neighbourCosts[i] = i < 4 ? straight : diagonal;
    }
}

void GridGraph::KeepLinksOnGrid() {
    for (int z = 0; z < depth; ++z) {
        for (int x = 0; x < width; ++x) {
            GridCell& cell = nodes[static_cast<size_t>(z) * width + x];
            uint8_t links = 0;
            for (int i = 0; i < 8; ++i) {
                const int nx = x + kDirectionX[i], nz = z + kDirectionZ[i];
                // At x = 0 the bits 3, 6 and 7 are dropped; their flat offsets would land at the
                // far end of a row instead of on a neighbour.
                const bool onGrid = nx >= 0 && nx < width && nz >= 0 && nz < depth;
                if (onGrid && (cell.gridFlags >> i) & 1u) links |= static_cast<uint8_t>(1u << i);
            }
            cell.links = links;
        }
    }
}

Int3 GridGraph::NodePosition(int32_t index) const {
    return {CellX(index) * 1000 + 500, kNodeHeight, CellZ(index) * 1000 + 500};
}

glm::vec3 GridGraph::origin() const {
    return {center.x - unclampedSize.x * 0.5f, center.y, center.z - unclampedSize.y * 0.5f};
}

int32_t GridGraph::CentreCell(glm::vec3 position, int& x, int& z) const {
    const glm::vec3 o = origin();
    // Subtracting 0.5 puts cell centres on whole numbers: with origin 0 and node size 1, position
    // 3.7 becomes 3.2 and rounds to cell 3.
    const double gx = (static_cast<double>(position.x) - o.x) / nodeSize - 0.5;
    const double gz = (static_cast<double>(position.z) - o.z) / nodeSize - 0.5;
    x = static_cast<int>(std::clamp(std::nearbyint(gx), 0.0, double(width - 1)));
    z = static_cast<int>(std::clamp(std::nearbyint(gz), 0.0, double(depth - 1)));
    return z * width + x;
}

glm::vec3 GridGraph::ClampIntoCell(glm::vec3 position, int x, int z) const {
    const glm::vec3 o = origin();
    const double gx = (static_cast<double>(position.x) - o.x) / nodeSize - 0.5;
    const double gz = (static_cast<double>(position.z) - o.z) / nodeSize - 0.5;
    // For cell 3, a grid coordinate of 4.7 is clamped to 3.5, and adding 0.5 back gives the cell's
    // edge at 4.0.
    const double cx = std::clamp(gx, x - 0.5, x + 0.5) + 0.5;
    const double cz = std::clamp(gz, z - 0.5, z + 0.5) + 0.5;
    return {static_cast<float>(o.x + cx * nodeSize), kNodeHeight * 0.001f, static_cast<float>(o.z + cz * nodeSize)};
}

NNInfo GridGraph::GetNearest(glm::vec3 position) const {
    // Width and depth keep their values when the cells were discarded, so the array itself is
    // checked before it is indexed.
    if (nodes.empty() || nodes.size() != static_cast<size_t>(width) * depth) return {};
    // NaN would pass through the clamp in CentreCell into an integer cast.
    if (!std::isfinite(position.x) || !std::isfinite(position.z)) return {};
    int x = 0, z = 0;
    const int32_t index = CentreCell(position, x, z);
    return {index, ClampIntoCell(position, x, z)};
}

NNInfo GridGraph::GetNearestForce(glm::vec3 position, const NNConstraint& constraint, float maxDistance) const {
    if (nodes.empty() || nodes.size() != static_cast<size_t>(width) * depth) return {};
    if (!std::isfinite(position.x) || !std::isfinite(position.z)) return {};
    int cx = 0, cz = 0;
    const int32_t centre = CentreCell(position, cx, cz);
    const float limit =
        constraint.constrainDistance ? maxDistance * maxDistance : std::numeric_limits<float>::infinity();

    int32_t best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    int foundRing = -1;
    auto consider = [&](int x, int z, int ring) {
        if (x < 0 || x >= width || z < 0 || z >= depth) return;
        const int32_t index = z * width + x;
        if (!constraint.Suitable(nodes[index])) return;
        const glm::vec3 offset = NodePosition(index).ToVector() - position;
        const float distance = glm::dot(offset, offset);
        // Distances are squared, like limit, and include the height difference; the strict
        // comparison keeps the first of equally near cells.
        if (distance < bestDistance && distance < limit) {
            best = index;
            bestDistance = distance;
            if (foundRing < 0) foundRing = ring;
        }
    };

    if (constraint.Suitable(nodes[centre])) {
        const glm::vec3 offset = NodePosition(centre).ToVector() - position;
        best = centre;
        bestDistance = glm::dot(offset, offset);
        foundRing = 0;
    }
    for (int w = 1;; ++w) {
        if (constraint.constrainDistance && w * nodeSize > maxDistance) break;
        // Seen from the centre cell, a corner of ring 3 is about 4.24 cells away but the straight
        // cell of ring 4 only 4, so two more rings are searched after the first hit.
        if (foundRing >= 0 && w > foundRing + 2) break;
        // Once the ring lies beyond all four sides nothing is left; without this, an unlimited
        // search with no suitable cell would never end.
        if (cx - w < 0 && cx + w >= width && cz - w < 0 && cz + w >= depth) break;
        for (int x = cx - w; x <= cx + w; ++x) consider(x, cz + w, w);
        for (int x = cx - w; x <= cx + w; ++x) consider(x, cz - w, w);
        for (int z = cz - w + 1; z <= cz + w - 1; ++z) {
            consider(cx - w, z, w);
            consider(cx + w, z, w);
        }
    }
    if (best < 0) return {};
    return {best, ClampIntoCell(position, CellX(best), CellZ(best))};
}

}  // namespace kv
