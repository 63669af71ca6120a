#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace kv {

/// A position in thousandths of a world unit, the form in which the path finder keeps node positions.
struct Int3 {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    friend bool operator==(const Int3&, const Int3&) = default;
    glm::vec3 ToVector() const { return {x * 0.001f, y * 0.001f, z * 0.001f}; }
    /// Rounds to the nearest thousandth; values beyond the int32 range are clamped. The point must be finite.
    static Int3 FromVector(glm::vec3 point);
};

/// One cell of the navigation grid as read from the map, plus the links that stay on the grid.
struct GridCell {
    uint32_t penalty = 0;    // added to the cost of entering the cell
    uint32_t flags = 0;      // bit 0 walkable; bits 1-17 area; bits 19-23 tag; bits 24-31 graph index
    uint16_t gridFlags = 0;  // bits 0-7 links to the neighbours in directions 0-7; bits 8-10 as stored
    uint8_t walkDataEx = 0;  // the map's blocking bits; the cell is walkable exactly when they are 0
    uint8_t links = 0;       // the link bits of gridFlags whose neighbour lies on the grid

    bool Walkable() const { return (flags & 1u) != 0; }
    uint32_t Area() const { return (flags >> 1) & 0x1FFFFu; }
    uint32_t Tag() const { return (flags >> 19) & 0x1Fu; }
    uint32_t GraphIndex() const { return flags >> 24; }
};

/// Which cells a nearest-cell search may return.
struct NNConstraint {
    int graphMask = -1;
    bool constrainArea = false;
    int area = -1;
    bool constrainWalkability = true;
    bool walkable = true;
    bool distanceXZ = false;
    bool constrainTags = true;
    int tags = -1;
    bool constrainDistance = true;

    /// No rule at all: every cell is suitable and distance is not limited.
    static NNConstraint None();
    /// The default of a path request: cells of the start cell's area once the start is known.
    static NNConstraint PathDefault();

    bool Suitable(const GridCell& cell) const;
    bool SuitableGraph(int graphIndex) const { return ((graphMask >> graphIndex) & 1) != 0; }
    /// Restricts later searches to the start cell's area (no cell: the area rule is dropped).
    void SetStart(const GridCell* start);
};

/// The result of a nearest-cell search: the cell (-1 for none) and the query point clamped into it.
struct NNInfo {
    int32_t node = -1;
    glm::vec3 clampedPosition{0.0f};
};

/// The grid graph a navigation map becomes: square cells in one flat array (index z * width + x), each linking
/// to up to eight neighbours. Cell centres lie at whole world units plus a half, at the height of the map plane.
class GridGraph {
public:
    static constexpr int32_t kNodeHeight = 30024;  // thousandths; the height of every cell centre
    static constexpr int kMaxCellsPerSide = 1024;

    int width = 0;
    int depth = 0;
    float nodeSize = 1.0f;
    glm::vec3 center{0.0f};
    glm::vec2 unclampedSize{0.0f};
    std::vector<GridCell> nodes;

    std::array<int32_t, 8> neighbourOffsets{};
    std::array<int32_t, 8> neighbourXOffsets{};
    std::array<int32_t, 8> neighbourZOffsets{};
    std::array<uint32_t, 8> neighbourCosts{};

    /// Finishes a graph whose settings and cells were read: recomputes the grid size from the node size (at
    /// least size / 1024), sets up the neighbour tables, discards the cells when their number no longer matches,
    /// and keeps only the links whose neighbour lies on the grid.
    void PostDeserialization();

    Int3 NodePosition(int32_t index) const;
    int32_t CellX(int32_t index) const { return index % width; }
    int32_t CellZ(int32_t index) const { return index / width; }

    /// The cell under the position, clamped to the grid, ignoring every constraint. Empty without cells.
    NNInfo GetNearest(glm::vec3 position) const;
    /// The nearest suitable cell: the cell under the position, then square rings around it, up to maxDistance
    /// world units when the constraint limits distance.
    NNInfo GetNearestForce(glm::vec3 position, const NNConstraint& constraint, float maxDistance) const;

private:
    glm::vec3 origin() const;
    int32_t CentreCell(glm::vec3 position, int& x, int& z) const;
    glm::vec3 ClampIntoCell(glm::vec3 position, int x, int z) const;
    void SetUpNeighbours();
    void KeepLinksOnGrid();
};

}  // namespace kv
