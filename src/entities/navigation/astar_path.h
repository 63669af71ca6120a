#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "entities/navigation/grid_graph.h"
#include "entities/navigation/path.h"
#include "entities/navigation/path_handler.h"
#include "entities/navigation/tick_clock.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kv {

/// The host of path finding: holds the grid of the navigation map last loaded, takes path requests, searches them
/// one after the other in slices of about a millisecond a frame, and returns each to its requester through its
/// callback. Everything runs on the main thread inside the host's frame step. It is the component of its own scene
/// object "aStar", which scene loads keep, and lives as long as that object.
class AstarPath final : public engine::Component {
public:
    explicit AstarPath(TickClock clock = engine::Time::Ticks);
    ~AstarPath() override;
    AstarPath(const AstarPath&) = delete;
    AstarPath& operator=(const AstarPath&) = delete;

    std::string loadMapName;  // the map the toolkit loaded last into this host
    Heuristic heuristic = Heuristic::Euclidean;
    float heuristicScale = 1.0f;
    float maxFrameTime = 1.0f;  // milliseconds of search a frame
    bool fullGetNearestSearch = false;
    PathLog logPathResults = PathLog::OnlyErrors;
    float maxNearestNodeDistance = 100.0f;  // world units
    uint16_t nextFreePathID = 1;

    /// The loaded graphs: one grid after a map loaded, none before or after a refused map.
    const std::vector<std::unique_ptr<GridGraph>>& graphs() const { return m_graphs; }
    /// The grid of the loaded map, or none.
    const GridGraph* grid() const { return m_graphs.empty() ? nullptr : m_graphs.front().get(); }

    /// Loads the map file at the path; a missing file is an error line and changes nothing.
    void initMapdata(const std::filesystem::path& path);
    /// Loads the map from bytes (none: an error line).
    void initMapdata(const std::string* bytes);

    /// Queues a request (at the front when pushToFront). Without a map the request fails at once and is never
    /// returned; a request not in state Created raises kv::Error.
    void StartPath(std::shared_ptr<Path> p, bool pushToFront = false);

    /// The nearest cell to the position that suits the constraint, within maxNearestNodeDistance when the
    /// constraint limits distance.
    NNInfo GetNearest(glm::vec3 position, const NNConstraint& constraint) const;

    /// The next path ID; 0 is skipped when the counter wraps.
    uint16_t GetNextPathID();

    /// Blocks the queue and finishes the request being searched on the spot; the next frame step returns every
    /// finished request and releases the queue. Map loading runs this first.
    void BlockUntilPathQueueBlocked();

    /// The per-frame step: releases a blocked queue, searches for about maxFrameTime, returns finished requests.
    void Step();

    /// Hands every request not yet returned to the successor, which returns them on its next frame step: those
    /// still waiting or being searched come back as failed. This host then refuses new requests.
    void RetireInto(AstarPath& successor);

    /// A request object from the pool, or a new one; used by ABPath::Construct.
    std::shared_ptr<ABPath> TakePooledPath();

    size_t QueuedCount() const { return m_queue.size(); }
    bool Searching() const { return m_current != nullptr; }

private:
    using PathPool = std::vector<std::shared_ptr<ABPath>>;

    void LoadMap(std::string_view bytes);
    void ClearGraphs();
    void AdvanceCalculation();
    void BeginSearch(Path& p);
    /// Runs the request until done or the deadline; true when it is done.
    bool RunSearch(Path& p, int64_t deadline);
    void FinishCurrent();
    void ReturnPaths(bool timeLimited);
    void LogResult(const Path& p) const;

    TickClock m_clock;
    std::vector<std::unique_ptr<GridGraph>> m_graphs;
    PathHandler m_handler;
    std::deque<std::shared_ptr<Path>> m_queue;
    std::shared_ptr<Path> m_current;  // being searched; its search may span frames
    bool m_currentPrepared = false;
    std::vector<std::shared_ptr<Path>> m_finished;  // finished, last in first out
    std::deque<std::shared_ptr<Path>> m_returnList;
    bool m_blocked = false;
    bool m_retired = false;
    std::shared_ptr<PathPool> m_pool = std::make_shared<PathPool>();
};

/// The process's path finder: owns the active host and replaces it when a new one is made. The frame driver calls
/// Step once a frame; requests made before it in a frame can be searched and returned in that frame.
class PathFinder {
public:
    explicit PathFinder(TickClock clock = engine::Time::Ticks) : m_clock(std::move(clock)) {}

    /// The current host, or none before the first one is made or once its scene object is gone.
    AstarPath* active() const { return m_active.get(); }
    /// Makes a new scene object "aStar" with a new host, and makes that host active. The earlier host is retired:
    /// its requests not yet returned come back through the new host on its next step, and its object goes then.
    AstarPath& CreateAStar();
    /// Queues a request on the active host; without one, an error line.
    void StartPath(std::shared_ptr<Path> p, bool pushToFront = false);
    /// The active host's frame step.
    void Step();

private:
    TickClock m_clock;
    engine::Ref<AstarPath> m_active;
    std::vector<engine::Ref<AstarPath>> m_retired;  // destroyed once their own step has unwound
};

}  // namespace kv
