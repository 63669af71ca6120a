#pragma once

#include "engine/core/engine.h"
#include "entities/navigation/astar_path.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv::testing {

/// A navigation map to write out as the file format: every cell walkable, in area 1 and linked to all eight
/// neighbours unless a test says otherwise.
struct TestMap {
    struct Cell {
        uint32_t penalty = 0;
        uint32_t flags = 1u << 1;  // area 1
        uint16_t gridFlags = 0xFF;
        uint8_t block = 0;
    };

    int width = 0;
    int depth = 0;
    int nodeSize = 1;
    std::vector<Cell> cells;

    TestMap(int w, int d) : width(w), depth(d), cells(static_cast<size_t>(w) * d) {}

    Cell& at(int x, int z) { return cells[static_cast<size_t>(z) * width + x]; }
    const Cell& at(int x, int z) const { return cells[static_cast<size_t>(z) * width + x]; }
    void Block(int x, int z) { at(x, z).block = 1; }

    std::string Bytes() const {
        std::string bytes;
        auto put = [&bytes](uint64_t value, int size) {
            for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        put(static_cast<uint32_t>(width), 4);
        put(static_cast<uint32_t>(depth), 4);
        put(static_cast<uint32_t>(nodeSize), 4);
        put(0, 4);
        for (const Cell& cell : cells) {
            put(cell.penalty, 4);
            put(cell.flags, 4);
            put(cell.gridFlags, 2);
            put(cell.block, 1);
        }
        return bytes;
    }
};

/// Walls on every odd row, open at alternate ends: one corridor that winds through the whole map, so that a
/// search from (0, 0) to the far end of the last row takes thousands of steps.
inline TestMap Serpentine(int side) {
    TestMap map(side, side);
    for (int z = 1; z < side; z += 2)
        for (int x = 0; x < side; ++x)
            if (x != ((z / 2) % 2 == 0 ? side - 1 : 0)) map.Block(x, z);
    return map;
}

/// The centre of cell (x, z) in world units.
inline glm::vec3 CellCentre(int x, int z) { return {x + 0.5f, 0.0f, z + 0.5f}; }

/// A path finder with one host on a map and a clock that the test moves.
class PathFinderFixture {
public:
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};  // the hosts are components of scene objects
    int64_t now = 0;
    int64_t ticksPerRead = 0;  // the clock moves this far each time it is read
    PathFinder finder{[this] { return now += ticksPerRead; }};
    AstarPath& host = finder.CreateAStar();

    void Load(const TestMap& map) {
        const std::string bytes = map.Bytes();
        host.initMapdata(&bytes);
    }

    /// Queues a request; the returned record fills in when the path comes back.
    struct Result {
        std::shared_ptr<Path> path;
        int callbacks = 0;
    };
    std::shared_ptr<Result> Request(glm::vec3 start, glm::vec3 end) {
        auto result = std::make_shared<Result>();
        auto p = ABPath::Construct(finder.active(), start, end,
                                   [weak = std::weak_ptr<Result>(result)](const std::shared_ptr<Path>& done) {
                                       if (auto r = weak.lock()) {
                                           r->path = done;
                                           ++r->callbacks;
                                       }
                                   });
        finder.StartPath(p);
        return result;
    }

    /// Steps frames until the request is back (at most `frames`).
    std::shared_ptr<Path> Run(const std::shared_ptr<Result>& result, int frames = 1000) {
        for (int i = 0; i < frames && result->callbacks == 0; ++i) finder.Step();
        return result->path;
    }

    std::shared_ptr<Path> Search(glm::vec3 start, glm::vec3 end) { return Run(Request(start, end)); }
};

}  // namespace kv::testing
