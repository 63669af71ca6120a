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

constexpr int kSide = 512;
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDz[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

/// A map as its open cells; every cell links to all eight neighbours and costs nothing extra to enter.
struct BenchMap {
    std::vector<uint8_t> open = std::vector<uint8_t>(kSide * kSide, 1);
    bool Open(int x, int z) const { return x >= 0 && z >= 0 && x < kSide && z < kSide && open[z * kSide + x]; }

    std::string Bytes() const {
        std::string bytes;
        auto put = [&bytes](uint32_t value, int size) {
            for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        put(kSide, 4);
        put(kSide, 4);
        put(1, 4);
        put(0, 4);
        for (uint8_t cell : open) {
            put(0, 4);        // penalty
            put(1u << 1, 4);  // area 1
            put(0xFF, 2);     // all eight links
            put(cell ? 0 : 1, 1);
        }
        return bytes;
    }
};

BenchMap RandomlyBlocked(uint32_t seed, int percent) {
    std::mt19937 random(seed);
    BenchMap map;
    for (uint8_t& cell : map.open) cell = random() % 100 >= static_cast<uint32_t>(percent);
    return map;
}

/// Rooms of 24 x 24 cells on a 32-cell pitch, joined by corridors two cells wide: a random spanning tree of
/// corridors, so that every room is reachable, plus a quarter of the remaining ones.
BenchMap RoomsAndCorridors(uint32_t seed) {
    constexpr int kPitch = 32, kRoom = 24, kMargin = 4, kRooms = kSide / kPitch;
    std::mt19937 random(seed);
    BenchMap map;
    std::fill(map.open.begin(), map.open.end(), 0);
    auto carve = [&](int x0, int z0, int x1, int z1) {
        for (int z = z0; z < z1; ++z)
            for (int x = x0; x < x1; ++x) map.open[z * kSide + x] = 1;
    };
    for (int rz = 0; rz < kRooms; ++rz)
        for (int rx = 0; rx < kRooms; ++rx)
            carve(rx * kPitch + kMargin, rz * kPitch + kMargin, rx * kPitch + kMargin + kRoom,
                  rz * kPitch + kMargin + kRoom);
    auto corridor = [&](int rx, int rz, bool east) {
        const int offset = kMargin + static_cast<int>(random() % (kRoom - 2));
        if (east)
            carve(rx * kPitch + kMargin + kRoom, rz * kPitch + offset, (rx + 1) * kPitch + kMargin,
                  rz * kPitch + offset + 2);
        else
            carve(rx * kPitch + offset, rz * kPitch + kMargin + kRoom, rx * kPitch + offset + 2,
                  (rz + 1) * kPitch + kMargin);
    };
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
            stack.pop_back();
            continue;
        }
        const auto [nx, nz] = next[random() % next.size()];
        corridor(std::min(rx, nx), std::min(rz, nz), rz == nz);
        visited[nz * kRooms + nx] = 1;
        stack.emplace_back(nx, nz);
    }
    for (int rz = 0; rz < kRooms; ++rz)
        for (int rx = 0; rx < kRooms; ++rx) {
            if (rx + 1 < kRooms && random() % 4 == 0) corridor(rx, rz, true);
            if (rz + 1 < kRooms && random() % 4 == 0) corridor(rx, rz, false);
        }
    return map;
}

std::vector<std::pair<int, int>> Requests(const BenchMap& map, uint32_t seed, int count) {
    std::mt19937 random(seed);
    auto openCell = [&] {
        for (;;) {
            const int cell = static_cast<int>(random() % (kSide * kSide));
            if (map.open[cell]) return cell;
        }
    };
    std::vector<std::pair<int, int>> requests;
    for (int i = 0; i < count; ++i) requests.emplace_back(openCell(), openCell());
    return requests;
}

glm::vec3 Centre(int cell) { return {cell % kSide + 0.5f, 0.0f, cell / kSide + 0.5f}; }

/// The same estimate as the path finder's: the straight-line distance, scaled so that it never overestimates.
uint32_t Estimate(int from, int to) {
    const double dx = (from % kSide - to % kSide) * 1000.0, dz = (from / kSide - to / kSide) * 1000.0;
    return static_cast<uint32_t>(std::floor(std::sqrt(dx * dx + dz * dz) * 0.99984898));
}

// --- Boost.Graph over the same cells -------------------------------------------------------------------------

using EdgeList = std::vector<std::pair<int, int>>;

void EdgesOf(const BenchMap& map, EdgeList& edges, std::vector<uint32_t>& weights) {
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) {
            if (!map.Open(x, z)) continue;
            for (int i = 0; i < 8; ++i)
                if (map.Open(x + kDx[i], z + kDz[i])) {
                    edges.emplace_back(z * kSide + x, (z + kDz[i]) * kSide + x + kDx[i]);
                    weights.push_back(i < 4 ? 1000 : 1414);
                }
        }
}

struct FoundGoal {};

template <typename Graph>
struct GoalVisitor : boost::default_astar_visitor {
    int goal;
    explicit GoalVisitor(int g) : goal(g) {}
    void examine_vertex(int u, const Graph&) const {
        if (u == goal) throw FoundGoal{};
    }
};

template <typename Graph>
struct EstimateTo : boost::astar_heuristic<Graph, uint32_t> {
    int goal;
    explicit EstimateTo(int g) : goal(g) {}
    uint32_t operator()(int u) const { return Estimate(u, goal); }
};

/// A* of Boost.Graph over a graph type; the cost of each found path, or UINT32_MAX when there is none.
template <typename Graph>
class BoostSearch {
public:
    explicit BoostSearch(const BenchMap& map) {
        EdgeList edges;
        std::vector<uint32_t> weights;
        EdgesOf(map, edges, weights);
        if constexpr (std::is_same_v<
                          Graph, boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                                    boost::property<boost::edge_weight_t, uint32_t>>>)
            m_graph =
                Graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(), kSide * kSide);
        else
            m_graph = Graph(edges.begin(), edges.end(), weights.begin(), kSide * kSide);
        m_predecessors.resize(kSide * kSide);
        m_distances.resize(kSide * kSide);
    }

    uint32_t Search(int start, int goal) {
        try {
            boost::astar_search(
                m_graph, start, EstimateTo<Graph>(goal),
                boost::predecessor_map(
                    boost::make_iterator_property_map(m_predecessors.begin(), boost::get(boost::vertex_index, m_graph)))
                    .distance_map(boost::make_iterator_property_map(m_distances.begin(),
                                                                    boost::get(boost::vertex_index, m_graph)))
                    .visitor(GoalVisitor<Graph>(goal)));
        } catch (const FoundGoal&) {
            size_t steps = 0;
            for (int v = goal; v != start; v = static_cast<int>(m_predecessors[v]))
                ++steps;  // the path, as a caller would
            benchmark::DoNotOptimize(steps);
            return m_distances[goal];
        }
        return UINT32_MAX;
    }

private:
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
    explicit OurSearch(const BenchMap& map) : m_host(m_finder.CreateAStar()) {
        const std::string bytes = map.Bytes();
        m_host.initMapdata(&bytes);
        m_host.maxFrameTime = 1e6f;  // throughput: no slicing
    }

    uint32_t Search(int start, int goal) {
        const auto p = ABPath::Construct(&m_host, Centre(start), Centre(goal), nullptr);
        m_finder.StartPath(p);
        while (p->GetState() != PathState::Returned) m_finder.Step();
        searchedNodes += p->searchedNodes;
        if (p->error()) return UINT32_MAX;
        uint32_t cost = 0;
        for (size_t i = 1; i < p->path.size(); ++i) {
            const Int3 a = p->path[i - 1].position, b = p->path[i].position;
            cost += (a.x != b.x && a.z != b.z) ? 1414 : 1000;
        }
        return cost;
    }

    int64_t searchedNodes = 0;

private:
    PathFinder m_finder;
    AstarPath& m_host;
};

template <typename Search>
double Milliseconds(Search& search, int from, int to, std::vector<uint32_t>* costs) {
    const auto started = std::chrono::steady_clock::now();
    const uint32_t cost = search.Search(from, to);
    if (costs) costs->push_back(cost);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

/// Both searches take each request in turn, so that a change in the machine's load falls on both alike.
template <typename BoostGraph>
void CompareWithBoost(benchmark::State& state, const BenchMap& map) {
    const auto requests = Requests(map, 77, 100);
    OurSearch ours(map);
    BoostSearch<BoostGraph> theirs(map);
    std::vector<uint32_t> ourCosts, theirCosts;
    for (auto [from, to] : requests) {
        Milliseconds(ours, from, to, &ourCosts);
        Milliseconds(theirs, from, to, &theirCosts);
    }
    if (ourCosts != theirCosts) state.SkipWithError("the two searches disagree on a path's cost");
    state.counters["nodes"] = static_cast<double>(ours.searchedNodes) / requests.size();
    double ourTotal = 0, theirTotal = 0;
    for (auto _ : state) {
        for (auto [from, to] : requests) {
            ourTotal += Milliseconds(ours, from, to, nullptr);
            theirTotal += Milliseconds(theirs, from, to, nullptr);
        }
    }
    const double runs = static_cast<double>(state.iterations()) * requests.size();
    state.counters["ours_ms"] = ourTotal / runs;
    state.counters["boost_ms"] = theirTotal / runs;
    state.counters["speedup"] = theirTotal / ourTotal;
}

const BenchMap& Blocked() {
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

BENCHMARK(BM_PathSearchVsBoostAdjacencyList_Blocked512)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathSearchVsBoostAdjacencyList_Rooms512)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathSearchVsBoostSparseRows_Blocked512)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathSearchVsBoostSparseRows_Rooms512)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Many long requests at once on the real clock: how long each frame step takes while the queue drains.
void BM_PathFinderFrameSlice(benchmark::State& state) {
    const BenchMap& map = state.range(0) == 0 ? Blocked() : Rooms();
    const auto requests = Requests(map, 91, 200);
    std::vector<double> steps;
    for (auto _ : state) {
        PathFinder finder;
        AstarPath& host = finder.CreateAStar();
        const std::string bytes = map.Bytes();
        host.initMapdata(&bytes);
        int returned = 0;
        for (auto [from, to] : requests)
            finder.StartPath(ABPath::Construct(&host, Centre(from), Centre(to),
                                               [&returned](const std::shared_ptr<Path>&) { ++returned; }));
        while (returned < static_cast<int>(requests.size())) {
            const int64_t started = engine::Time::Ticks();
            finder.Step();
            steps.push_back(static_cast<double>(engine::Time::Ticks() - started) / kTicksPerMillisecond);
        }
    }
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
