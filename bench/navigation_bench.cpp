// The grid path finder against Boost.Graph's A* on the same maps and requests, and the frame slice it keeps.
#include "engine/core/time.h"
#include "entities/navigation/astar_path.h"
#include "entities/navigation/tick_clock.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kv;

// Directions 0 to 3 are the straight steps and 4 to 7 the diagonals. Code below relies on that
// split for step costs, corner checks and region filling, and Bytes() writes direction i as bit i
// of a cell's links, so the order must not change.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDz[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

/// A map as its open cells, each costing nothing extra to enter. On the random maps every cell links to all eight
/// neighbours; on the maps of a game's kind a diagonal step needs both cells beside it free, as in a real map.
struct BenchMap {
    int side = 512;
    bool diagonalsNeedBothSides = false;
    // Must stay declared after side, because its default initialiser reads side. Cells lie row by
    // row: cell (x, z) is at z * side + x.
    std::vector<uint8_t> open = std::vector<uint8_t>(side * side, 1);

    BenchMap() = default;
    BenchMap(int s, bool gameKind) : side(s), diagonalsNeedBothSides(gameKind), open(s * s, 1) {}

    // The range checks come first, so a position off the map is never used as an index and simply
    // counts as blocked.
    bool Open(int x, int z) const { return x >= 0 && z >= 0 && x < side && z < side && open[z * side + x]; }
    /// Whether a step in direction i leaves the open cell (x, z) for an open neighbour.
    bool Step(int x, int z, int i) const {
        // The start cell is not checked here; callers test it themselves. Where both sides are
        // needed, direction 5 from (5, 5) leads to (6, 6) and requires (6, 5) and (5, 6) to be
        // open too.
        if (!Open(x + kDx[i], z + kDz[i])) return false;
        return i < 4 || !diagonalsNeedBothSides || (Open(x + kDx[i], z) && Open(x, z + kDz[i]));
    }

    std::string Bytes() const {
        std::string bytes;
        // Writes the low byte first, whatever the machine's own byte order: put(512, 4) appends 0,
        // 2, 0, 0.
        auto put = [&bytes](uint32_t value, int size) {
            for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        put(side, 4);
        put(side, 4);
        put(1, 4);
        put(0, 4);
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                // Random maps set all eight links even towards blocked cells or over the edge;
                // there only the last byte of a cell tells that it is blocked. Maps with the
                // corner rule write exactly the links that Step allows, and none for a blocked
                // cell.
                uint32_t links = 0xFF;
                if (diagonalsNeedBothSides) {
                    links = 0;
                    for (int i = 0; i < 8; ++i)
                        if (Open(x, z) && Step(x, z, i)) links |= 1u << i;
                }
                put(0, 4);        // penalty
                put(1u << 1, 4);  // area 1
                put(links, 2);
                // The flag is the reverse of open: 1 marks a blocked cell. Each cell takes 11
                // bytes after a 16-byte header, so a 512 x 512 map gives 2,883,600 bytes.
                put(open[z * side + x] ? 0 : 1, 1);
            }
        return bytes;
    }

    /// Blocks every open cell outside the largest connected region, as a game's map has one area per region.
    void KeepLargestRegion() {
        // A region of -1 means not yet visited; otherwise it is an index into sizes, which counts
        // the cells of each region.
        std::vector<int> region(open.size(), -1), sizes;
        std::vector<int> pending;
        for (int start = 0; start < side * side; ++start) {
            if (!open[start] || region[start] >= 0) continue;
            const int id = static_cast<int>(sizes.size());
            sizes.push_back(0);
            // A cell is marked when it is pushed, not when it is popped, so it enters the pending
            // list once and is counted once.
            region[start] = id;
            pending.push_back(start);
            while (!pending.empty()) {
                const int cell = pending.back();
                pending.pop_back();
                ++sizes[id];
                // Straight steps are enough to find the regions of maps with the corner rule: a
                // diagonal step there needs both cells beside it open, so its two ends are also
                // joined by straight steps.
                for (int i = 0; i < 4; ++i) {
                    const int x = cell % side + kDx[i], z = cell / side + kDz[i];
                    if (Open(x, z) && region[z * side + x] < 0) {
                        region[z * side + x] = id;
                        pending.push_back(z * side + x);
                    }
                }
            }
        }
        // Of regions equal in size the first one found wins. With no open cell at all the index is
        // 0 and the map stays fully blocked.
        const int largest = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
        for (size_t cell = 0; cell < open.size(); ++cell) open[cell] = open[cell] && region[cell] == largest;
    }
};

BenchMap RandomlyBlocked(uint32_t seed, int percent) {
    std::mt19937 random(seed);
    BenchMap map;
    // With percent at 20, remainders 0 to 19 block the cell and 20 to 99 leave it open. Nothing
    // joins up the open cells afterwards, so some requests on such a map may have no path.
    for (uint8_t& cell : map.open) cell = random() % 100 >= static_cast<uint32_t>(percent);
    return map;
}

/// Rooms of 24 x 24 cells on a 32-cell pitch, joined by corridors two cells wide: a random spanning tree of
/// corridors, so that every room is reachable, plus a quarter of the remaining ones.
BenchMap RoomsAndCorridors(uint32_t seed) {
    // On the 512-cell map this gives 16 x 16 rooms. The first room covers cells 4 to 27 on each
    // axis and the next starts at 36, leaving a gap of 8 cells for a corridor to cross.
    constexpr int kPitch = 32, kRoom = 24, kMargin = 4;
    std::mt19937 random(seed);
    BenchMap map;
    const int kSide = map.side, kRooms = kSide / kPitch;
    std::fill(map.open.begin(), map.open.end(), 0);
    // The end coordinates are exclusive here, unlike those of the carve function in Dungeon.
    auto carve = [&](int x0, int z0, int x1, int z1) {
        for (int z = z0; z < z1; ++z)
            for (int x = x0; x < x1; ++x) map.open[z * kSide + x] = 1;
    };
    for (int rz = 0; rz < kRooms; ++rz)
        for (int rx = 0; rx < kRooms; ++rx)
            carve(rx * kPitch + kMargin, rz * kPitch + kMargin, rx * kPitch + kMargin + kRoom,
                  rz * kPitch + kMargin + kRoom);
    // Carves only towards greater x or greater z, so the caller passes the room with the lower
    // coordinates.
    auto corridor = [&](int rx, int rz, bool east) {
        // The offset runs from 4 to 25, so both cells of the corridor's width, at most 25 and 26,
        // open into the rooms at its two ends.
        const int offset = kMargin + static_cast<int>(random() % (kRoom - 2));
        if (east)
            carve(rx * kPitch + kMargin + kRoom, rz * kPitch + offset, (rx + 1) * kPitch + kMargin,
                  rz * kPitch + offset + 2);
        else
            carve(rx * kPitch + offset, rz * kPitch + kMargin + kRoom, rx * kPitch + offset + 2,
                  (rz + 1) * kPitch + kMargin);
    };
    // A depth-first walk from room (0, 0): it moves to a random unvisited neighbour and carves the
    // way there. Each room is entered once, so the corridors form a tree.
    std::vector<uint8_t> visited(kRooms * kRooms, 0);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    visited[0] = 1;
    while (!stack.empty()) {
        const auto [rx, rz] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = rx + dx, nz = rz + dz;
            if (nx >= 0 && nz >= 0 && nx < kRooms && nz < kRooms && !visited[nz * kRooms + nx])
                next.emplace_back(nx, nz);
        }
        if (next.empty()) {
            // A dead end steps back to the room before it, which may still have unvisited
            // neighbours. The walk ends once it has backed out of the first room.
            stack.pop_back();
            continue;
        }
        const auto [nx, nz] = next[random() % next.size()];
        // The smaller coordinates pick the room to carve from: a move from (3, 2) back to (2, 2)
        // becomes corridor(2, 2, true).
        corridor(std::min(rx, nx), std::min(rz, nz), rz == nz);
        visited[nz * kRooms + nx] = 1;
        stack.emplace_back(nx, nz);
    }
    for (int rz = 0; rz < kRooms; ++rz)
        for (int rx = 0; rx < kRooms; ++rx) {
            // Each room looks only at its neighbours towards greater x and z, so a pair is drawn
            // for once, and the bounds keep corridors from leading off the map. Pairs the tree has
            // already joined take part in the draw too.
            if (rx + 1 < kRooms && random() % 4 == 0) corridor(rx, rz, true);
            if (rz + 1 < kRooms && random() % 4 == 0) corridor(rx, rz, false);
        }
    return map;
}

/// A cave: random rock smoothed by the rule of the eight neighbours into rounded halls and winding passages,
/// then only its largest region.
BenchMap Caves(int side, uint32_t seed) {
    std::mt19937 random(seed);
    BenchMap map(side, true);
    for (uint8_t& cell : map.open) cell = random() % 100 >= 45;
    for (int round = 0; round < 5; ++round) {
        // Each round reads the old map and writes to a copy, so a cell's result does not depend on
        // neighbours already changed in the same round. The copy also keeps a cell with exactly
        // four rock neighbours as it was.
        std::vector<uint8_t> next = map.open;
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                int rock = 0;
                // Cells off the map count as rock. A corner has five such neighbours, so it turns
                // to rock in the first round and stays so.
                for (int i = 0; i < 8; ++i) rock += !map.Open(x + kDx[i], z + kDz[i]);
                if (rock > 4) next[z * side + x] = 0;
                if (rock < 4) next[z * side + x] = 1;
            }
        map.open = std::move(next);
    }
    // Smoothing can leave closed pockets. Without this, a request could start in one and have no
    // path.
    map.KeepLargestRegion();
    return map;
}

/// A dungeon: rooms of random size and place that do not touch, each joined to the one made before it by a bent
/// corridor one or two cells wide, and a few corridors more between rooms far apart.
BenchMap Dungeon(int side, uint32_t seed) {
    struct Room {
        int x, z, w, h;
        int cx() const { return x + w / 2; }
        int cz() const { return z + h / 2; }
    };
    std::mt19937 random(seed);
    BenchMap map(side, true);
    std::fill(map.open.begin(), map.open.end(), 0);
    // Takes its corners in either order and includes both ends. Clamping to 1 and side - 2 leaves
    // a blocked border one cell wide around the map.
    auto carve = [&](int x0, int z0, int x1, int z1) {
        for (int z = std::max(1, std::min(z0, z1)); z <= std::min(side - 2, std::max(z0, z1)); ++z)
            for (int x = std::max(1, std::min(x0, x1)); x <= std::min(side - 2, std::max(x0, x1)); ++x)
                map.open[z * side + x] = 1;
    };
    // Runs along x on the row of a's centre, then along z in the column of b's centre. From centre
    // (10, 20) to (30, 50) with width 2 it opens x 10 to 30 on rows 20 and 21, then rows 20 to 50
    // at x 30 and 31.
    auto corridor = [&](const Room& a, const Room& b) {
        const int width = 1 + static_cast<int>(random() % 2);
        carve(a.cx(), a.cz(), b.cx(), a.cz() + width - 1);
        carve(b.cx(), a.cz(), b.cx() + width - 1, b.cz());
    };
    std::vector<Room> rooms;
    // The number of tries grows with the map's area: 327 for a side of 256 and 1,310 for 512.
    // Tries that land too near a room are dropped, so there are fewer rooms than tries.
    for (int attempt = 0; attempt < side * side / 200; ++attempt) {
        // Positions run from 2 to side - 29 and sizes from 5 to 24, so the furthest cell of a room
        // is side - 6 and the clamp in carve never cuts a room. The side must be greater than 30
        // for the remainder to work.
        const Room room{static_cast<int>(random() % (side - 30)) + 2, static_cast<int>(random() % (side - 30)) + 2,
                        5 + static_cast<int>(random() % 20), 5 + static_cast<int>(random() % 20)};
        // At least three blocked cells must separate two rooms on one axis: beside a room at x 10
        // with width 5, covering 10 to 14, the next may start at 18. The first room always passes,
        // as there is nothing to compare it with.
        const bool apart = std::all_of(rooms.begin(), rooms.end(), [&](const Room& other) {
            return room.x > other.x + other.w + 2 || other.x > room.x + room.w + 2 || room.z > other.z + other.h + 2 ||
                   other.z > room.z + room.h + 2;
        });
        if (!apart) continue;
        carve(room.x, room.z, room.x + room.w - 1, room.z + room.h - 1);
        // Must come before the push, while the last element is still the previous room.
        if (!rooms.empty()) corridor(rooms.back(), room);
        rooms.push_back(room);
    }
    // One extra corridor for every eight rooms, so 40 rooms get 5. If both draws pick the same
    // room, the carving stays inside it and changes nothing.
    for (size_t i = 0; i < rooms.size() / 8; ++i)
        corridor(rooms[random() % rooms.size()], rooms[random() % rooms.size()]);
    map.KeepLargestRegion();
    return map;
}

// Draws cells until an open one turns up, so the map must have at least one or this never returns.
// Start and goal may be the same cell.
std::vector<std::pair<int, int>> Requests(const BenchMap& map, uint32_t seed, int count) {
    std::mt19937 random(seed);
    auto openCell = [&] {
        for (;;) {
            const int cell = static_cast<int>(random() % (map.side * map.side));
            if (map.open[cell]) return cell;
        }
    };
    std::vector<std::pair<int, int>> requests;
    for (int i = 0; i < count; ++i) requests.emplace_back(openCell(), openCell());
    return requests;
}

// Cells are one unit wide with the map's corner at the origin: on a side of 512, cell 1030 is
// column 6 of row 2, so its centre is (6.5, 0, 2.5).
glm::vec3 Centre(const BenchMap& map, int cell) { return {cell % map.side + 0.5f, 0.0f, cell / map.side + 0.5f}; }

/// The same estimate as the path finder's: the straight-line distance, scaled so that it never overestimates.
uint32_t Estimate(int fromX, int fromZ, int toX, int toZ) {
    const double dx = (fromX - toX) * 1000.0, dz = (fromZ - toZ) * 1000.0;
    // A diagonal step costs 1414, slightly less than the true 1414.21, so the plain distance would
    // be too high. Scaled, it is just under 1414 and rounds down to 1413; a straight step gives
    // 999 against its cost of 1000.
    return static_cast<uint32_t>(std::floor(std::sqrt(dx * dx + dz * dz) * 0.99984898));
}

// --- Boost.Graph over the same cells -------------------------------------------------------------------------

/// Boost's vertices: every cell of the map, or only its open cells, numbered in cell order.
struct Vertices {
    struct Place {
        int16_t x, z;
    };
    std::vector<int> ofCell;  // -1 for a cell that is no vertex
    std::vector<Place> places;

    // With openOnly the numbers close up over blocked cells: if cells 0 and 1 are blocked and 2 is
    // open, cell 2 becomes vertex 0. Boost sets up every vertex at the start of a search, so fewer
    // vertices also make each search cheaper to begin.
    Vertices(const BenchMap& map, bool openOnly) : ofCell(map.open.size(), -1) {
        for (int cell = 0; cell < static_cast<int>(map.open.size()); ++cell)
            if (!openOnly || map.open[cell]) {
                ofCell[cell] = static_cast<int>(places.size());
                places.push_back({static_cast<int16_t>(cell % map.side), static_cast<int16_t>(cell / map.side)});
            }
    }
    int count() const { return static_cast<int>(places.size()); }
};

using EdgeList = std::vector<std::pair<int, int>>;

// Fills edges and weights in step, so entry n of one belongs to entry n of the other. Edges run
// only between open cells, which have a vertex in both numberings, so -1 never gets into the list.
void EdgesOf(const BenchMap& map, const Vertices& vertices, EdgeList& edges, std::vector<uint32_t>& weights) {
    for (int z = 0; z < map.side; ++z)
        for (int x = 0; x < map.side; ++x) {
            if (!map.Open(x, z)) continue;
            for (int i = 0; i < 8; ++i)
                if (map.Step(x, z, i)) {
                    edges.emplace_back(vertices.ofCell[z * map.side + x],
                                       vertices.ofCell[(z + kDz[i]) * map.side + x + kDx[i]]);
                    weights.push_back(i < 4 ? 1000 : 1414);
                }
        }
}

// Thrown to leave Boost's search as soon as the goal is reached; the search would otherwise go on
// until its queue is empty.
struct FoundGoal {};

template <typename Graph>
struct GoalVisitor : boost::default_astar_visitor {
    int goal;
    explicit GoalVisitor(int g) : goal(g) {}
    // Boost calls this when it takes a vertex off the queue. The estimate never drops by more than
    // the cost of a step, so the goal's distance is final by then; stopping when the goal is first
    // discovered could report a path that is too dear.
    void examine_vertex(int u, const Graph&) const {
        if (u == goal) throw FoundGoal{};
    }
};

template <typename Graph>
struct EstimateTo : boost::astar_heuristic<Graph, uint32_t> {
    // Boost passes heuristics by value, so this holds a pointer and copies no tables. The vertices
    // must outlive the search.
    const Vertices* vertices;
    int goal;
    EstimateTo(const Vertices& v, int g) : vertices(&v), goal(g) {}
    uint32_t operator()(int u) const {
        const Vertices::Place from = vertices->places[u], to = vertices->places[goal];
        return Estimate(from.x, from.z, to.x, to.z);
    }
};

/// A* of Boost.Graph over a graph type; the cost of each found path, or UINT32_MAX when there is none.
template <typename Graph>
class BoostSearch {
public:
    // Keeps a reference to the map, which must outlive this object. The edge and weight lists are
    // needed only while the graph is built.
    BoostSearch(const BenchMap& map, bool openCellsOnly) : m_map(map), m_vertices(map, openCellsOnly) {
        EdgeList edges;
        std::vector<uint32_t> weights;
        EdgesOf(map, m_vertices, edges, weights);
        const auto count = static_cast<size_t>(m_vertices.count());
        // The sparse row graph needs a tag saying that its edges come unsorted and may be read
        // more than once, which the adjacency list's constructor does not take. The compile-time
        // branch keeps each call away from the type that lacks it.
        if constexpr (std::is_same_v<
                          Graph, boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                                    boost::property<boost::edge_weight_t, uint32_t>>>)
            m_graph = Graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(), count);
        else
            m_graph = Graph(edges.begin(), edges.end(), weights.begin(), count);
        // Sized once and used again by every search, so the timed part does not include allocating
        // them.
        m_predecessors.resize(count);
        m_distances.resize(count);
    }

    // Both cells must be open: with only open cells as vertices, a blocked one maps to -1, which
    // is no valid index.
    uint32_t Search(int startCell, int goalCell) {
        const int start = m_vertices.ofCell[startCell], goal = m_vertices.ofCell[goalCell];
        try {
            boost::astar_search(
                m_graph, start, EstimateTo<Graph>(m_vertices, goal),
                boost::predecessor_map(
                    boost::make_iterator_property_map(m_predecessors.begin(), boost::get(boost::vertex_index, m_graph)))
                    .distance_map(boost::make_iterator_property_map(m_distances.begin(),
                                                                    boost::get(boost::vertex_index, m_graph)))
                    .visitor(GoalVisitor<Graph>(goal)));
        } catch (const FoundGoal&) {
            size_t steps = 0;
            // Follows the predecessors back from the goal. When start and goal are the same the
            // loop does not run and the cost is 0.
            for (int v = goal; v != start; v = static_cast<int>(m_predecessors[v]))
                ++steps;  // the path, as a caller would
            benchmark::DoNotOptimize(steps);
            return m_distances[goal];
        }
        // Reached only when the search ran out of vertices without taking the goal off the queue,
        // so there is no path.
        return UINT32_MAX;
    }

private:
    const BenchMap& m_map;
    Vertices m_vertices;
    Graph m_graph;
    std::vector<size_t> m_predecessors;
    std::vector<uint32_t> m_distances;
};

using AdjacencyList = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                            boost::property<boost::edge_weight_t, uint32_t>>;
using SparseRows = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                      boost::property<boost::edge_weight_t, uint32_t>>;

// --- the path finder -----------------------------------------------------------------------------------------

class OurSearch {
public:
    explicit OurSearch(const BenchMap& map) : m_map(map), m_host(m_finder.CreateAStar()) {
        const std::string bytes = map.Bytes();
        m_host.initMapdata(&bytes);
        m_host.maxFrameTime = 1e6f;  // throughput: no slicing
    }

    // Queues one path and steps the finder until that path is returned, so a measured time
    // includes the finder's queueing as well as the search.
    uint32_t Search(int start, int goal) {
        const auto p = ABPath::Construct(&m_host, Centre(m_map, start), Centre(m_map, goal), nullptr);
        m_finder.StartPath(p);
        while (p->GetState() != PathState::Returned) m_finder.Step();
        searchedNodes += p->searchedNodes;
        // The same value as BoostSearch gives for no path, so unreachable goals compare as equal.
        if (p->error()) return UINT32_MAX;
        uint32_t cost = 0;
        for (size_t i = 1; i < p->path.size(); ++i) {
            const Int3 a = p->path[i - 1].position, b = p->path[i].position;
            // The cost is added up again from the returned cells, with the weights of Boost's
            // edges. The path (0, 0), (1, 1), (2, 1) costs 1414 + 1000 = 2414. This relies on
            // consecutive entries being neighbouring cells.
            cost += (a.x != b.x && a.z != b.z) ? 1414 : 1000;
        }
        return cost;
    }

    int64_t searchedNodes = 0;

private:
    const BenchMap& m_map;
    PathFinder m_finder;
    AstarPath& m_host;
};

// The optional cost list is filled inside the measured span, so the timed runs pass null and only
// the checking pass collects costs.
template <typename Search>
double Milliseconds(Search& search, int from, int to, std::vector<uint32_t>* costs) {
    const auto started = std::chrono::steady_clock::now();
    const uint32_t cost = search.Search(from, to);
    if (costs) costs->push_back(cost);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

/// Both searches take each request in turn, so that a change in the machine's load falls on both alike.
template <typename BoostGraph>
void CompareWithBoost(benchmark::State& state, const BenchMap& map, bool openCellsOnly = false) {
    const auto requests = Requests(map, 77, 100);
    OurSearch ours(map);
    BoostSearch<BoostGraph> theirs(map, openCellsOnly);
    std::vector<uint32_t> ourCosts, theirCosts;
    // This first pass is in no total: it collects the costs to compare and warms up both searches.
    for (auto [from, to] : requests) {
        Milliseconds(ours, from, to, &ourCosts);
        Milliseconds(theirs, from, to, &theirCosts);
    }
    // Costs are compared and not the cells, since several different paths can share the lowest
    // cost.
    if (ourCosts != theirCosts) state.SkipWithError("the two searches disagree on a path's cost");
    // Read before the timed loop, while the count covers exactly one pass over the requests.
    state.counters["nodes"] = static_cast<double>(ours.searchedNodes) / requests.size();
    double ourTotal = 0, theirTotal = 0;
    for (auto _ : state) {
        for (auto [from, to] : requests) {
            ourTotal += Milliseconds(ours, from, to, nullptr);
            theirTotal += Milliseconds(theirs, from, to, nullptr);
        }
    }
    // The counters are per search: 5 iterations of 100 requests make 500 runs. The benchmark's own
    // time covers both searches together, so only the counters tell them apart, and a speedup
    // above 1 means the path finder was faster.
    const double runs = static_cast<double>(state.iterations()) * requests.size();
    state.counters["ours_ms"] = ourTotal / runs;
    state.counters["boost_ms"] = theirTotal / runs;
    state.counters["speedup"] = theirTotal / ourTotal;
}

const BenchMap& Blocked() {
    // Built on first use and kept until the program ends, so the benchmarks share one map and the
    // references held by the searches stay valid.
    static const BenchMap map = RandomlyBlocked(2024, 20);
    return map;
}

const BenchMap& Rooms() {
    static const BenchMap map = RoomsAndCorridors(2024);
    return map;
}

void BM_PathSearchVsBoostAdjacencyList_Blocked512(benchmark::State& state) {
    CompareWithBoost<AdjacencyList>(state, Blocked());
}
void BM_PathSearchVsBoostAdjacencyList_Rooms512(benchmark::State& state) {
    CompareWithBoost<AdjacencyList>(state, Rooms());
}
void BM_PathSearchVsBoostSparseRows_Blocked512(benchmark::State& state) {
    CompareWithBoost<SparseRows>(state, Blocked());
}
void BM_PathSearchVsBoostSparseRows_Rooms512(benchmark::State& state) { CompareWithBoost<SparseRows>(state, Rooms()); }

/// Maps of a game's kind, each against Boost's sparse rows over only the open cells.
void BM_PathSearchVsBoostSparseRows_Game(benchmark::State& state) {
    // The first call builds all four maps, whichever argument it has. Indices 0 and 1 are caves, 2
    // and 3 dungeons; the label below and the registered range depend on this order and count.
    static const BenchMap maps[] = {Caves(256, 7), Caves(512, 7), Dungeon(256, 7), Dungeon(512, 7)};
    const BenchMap& map = maps[state.range(0)];
    state.SetLabel((state.range(0) < 2 ? "caves " : "dungeon ") + std::to_string(map.side));
    CompareWithBoost<SparseRows>(state, map, true);
}

BENCHMARK(BM_PathSearchVsBoostAdjacencyList_Blocked512)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathSearchVsBoostAdjacencyList_Rooms512)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathSearchVsBoostSparseRows_Blocked512)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathSearchVsBoostSparseRows_Rooms512)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathSearchVsBoostSparseRows_Game)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Many long requests at once on the real clock: how long each frame step takes while the queue drains.
void BM_PathFinderFrameSlice(benchmark::State& state) {
    const BenchMap& map = state.range(0) == 0 ? Blocked() : Rooms();
    const auto requests = Requests(map, 91, 200);
    std::vector<double> steps;
    for (auto _ : state) {
        PathFinder finder;
        AstarPath& host = finder.CreateAStar();
        // The frame time limit is left at its default here, unlike in OurSearch, because the
        // slicing is what is measured.
        const std::string bytes = map.Bytes();
        host.initMapdata(&bytes);
        int returned = 0;
        // All 200 requests are queued before the first step. The callbacks hold a reference to the
        // local counter, which is sound because the loop below ends only after every one of them
        // has run.
        for (auto [from, to] : requests)
            finder.StartPath(ABPath::Construct(&host, Centre(map, from), Centre(map, to),
                                               [&returned](const std::shared_ptr<Path>&) { ++returned; }));
        while (returned < static_cast<int>(requests.size())) {
            const int64_t started = engine::Time::Ticks();
            finder.Step();
            // Converted to a floating-point number before the division, so parts of a millisecond
            // are kept.
            steps.push_back(static_cast<double>(engine::Time::Ticks() - started) / kTicksPerMillisecond);
        }
    }
    // The percentile and the maximum below are read by position and need ascending order: of 300
    // steps, the 99th percentile is the one at index 297.
    std::sort(steps.begin(), steps.end());
    double sum = 0;
    for (double step : steps) sum += step;
    state.counters["frames"] = static_cast<double>(steps.size()) / state.iterations();
    state.counters["mean_step_ms"] = sum / steps.size();
    state.counters["p99_step_ms"] = steps[steps.size() * 99 / 100];
    state.counters["max_step_ms"] = steps.back();
}
BENCHMARK(BM_PathFinderFrameSlice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
