/*
 * Hosts the path searches: loads the navigation map, queues requests, spreads the searching over
 * frames and hands results back. A request passes from m_queue to m_current, then to m_finished
 * and m_returnList, and ends with its callback. Step drives this once per call, searching first
 * and returning afterwards. A single search runs at a time because all share one PathHandler.
 * PathFinder keeps the active host and, when it is replaced, has the old one pass its requests on
 * to the new one.
 */
#include "entities/navigation/astar_path.h"

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/core/scene_object.h"
#include "entities/navigation/navigation_map.h"

#include <glm/geometric.hpp>

#include <limits>

namespace kv {

namespace {

constexpr int kPathsBetweenClockChecks = 6;
constexpr std::string_view kNoGraphs = "There are no graphs in the scene";

/// Runs the function when the scope ends, also when an error unwinds it.
template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }

private:
    F m_f;
};

}  // namespace

AstarPath::AstarPath(TickClock clock) : m_clock(std::move(clock)) {}

AstarPath::~AstarPath() = default;

// A path that names no regular file leaves the current map in place. Beyond that check the old map
// is dropped, so a file that cannot be read leaves none.
void AstarPath::initMapdata(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        log::Error("map bytes no find : {}", path.string());
        return;
    }
    // Must come before the graphs are cleared: a search under way points into the old graph, so it
    // is run to its end first.
    BlockUntilPathQueueBlocked();
    ClearGraphs();
    const std::optional<std::string> bytes = files::TryRead(path);
    if (!bytes) {
        log::Error("The navigation map {} could not be read", path.string());
        return;
    }
    LoadMap(*bytes);
}

void AstarPath::initMapdata(const std::string* bytes) {
    if (!bytes) {
        log::Error("LoadByBytes error, bytes is null ");
        return;
    }
    BlockUntilPathQueueBlocked();
    ClearGraphs();
    LoadMap(*bytes);
}

void AstarPath::LoadMap(std::string_view bytes) {
    std::unique_ptr<GridGraph> graph = ReadNavigationMap(bytes);
    if (!graph) return;
    // The handler keeps working on the graph after the move below, because moving a unique_ptr
    // does not move the object it owns.
    m_handler.Reset(graph.get());
    m_graphs.push_back(std::move(graph));
}

void AstarPath::ClearGraphs() {
    m_graphs.clear();
    m_handler.Reset(nullptr);
}

// Tries the configured lookup first, then falls back to the constrained search if that found
// nothing or an unsuitable cell. A result with a negative node means that no cell fits.
NNInfo AstarPath::GetNearest(glm::vec3 position, const NNConstraint& constraint) const {
    const GridGraph* graph = grid();
    if (!graph || !constraint.SuitableGraph(0)) return {};
    NNInfo nearest = fullGetNearestSearch ? graph->GetNearestForce(position, constraint, maxNearestNodeDistance)
                                          : graph->GetNearest(position);
    if (nearest.node < 0 || !constraint.Suitable(graph->nodes[nearest.node])) {
        const NNInfo forced = graph->GetNearestForce(position, constraint, maxNearestNodeDistance);
        if (forced.node >= 0) nearest = forced;
    }
    if (nearest.node < 0 || !constraint.Suitable(graph->nodes[nearest.node])) return {};
    const glm::vec3 offset = nearest.clampedPosition - position;
    // Compares squares, which needs no root: with a limit of 50, an offset of squared length 2600
    // is refused.
    if (constraint.constrainDistance && glm::dot(offset, offset) > maxNearestNodeDistance * maxNearestNodeDistance)
        return {};
    return nearest;
}

// The counter is 16 bits wide: after 65535 it wraps to 0 and is moved on to 1, so 0 is not handed
// out after a wrap.
uint16_t AstarPath::GetNextPathID() {
    const uint16_t id = nextFreePathID++;
    if (nextFreePathID == 0) nextFreePathID = 1;
    return id;
}

// The path gets a link to the pool so that Recycle can put it back there later.
std::shared_ptr<ABPath> AstarPath::TakePooledPath() {
    std::shared_ptr<ABPath> p;
    if (!m_pool->empty()) {
        p = std::move(m_pool->back());
        m_pool->pop_back();
    } else {
        p = std::make_shared<ABPath>();
    }
    p->m_pool = m_pool;
    return p;
}

// Misuse, meaning a missing path or one already requested, throws. A retired host or a missing map
// instead marks the path as failed and returns; such a path is not queued, so its callback does
// not run.
void AstarPath::StartPath(std::shared_ptr<Path> p, bool pushToFront) {
    if (!p) throw Error("A path request is missing");
    if (p->GetState() != PathState::Created)
        throw Error(
            "The path has an invalid state. Expected Created found {}\nMake sure you are not requesting the "
            "same path twice",
            PathStateName(p->GetState()));
    if (m_retired) {
        p->Error();
        p->LogError("No new paths are accepted");
        return;
    }
    if (m_graphs.empty()) {
        log::Error(kNoGraphs);
        p->Error();
        p->LogError(kNoGraphs);
        log::Error(p->errorLog);
        return;
    }
    // The claim keeps the path in use from here until ReturnPaths drops it after the callback, or
    // until RetireInto transfers it.
    p->Claim(this);
    p->m_state = PathState::PathQueue;
    if (pushToFront)
        m_queue.push_front(std::move(p));
    else
        m_queue.push_back(std::move(p));
}

void AstarPath::Step() {
    if (m_retired) return;
    // After a map change, all finished results are delivered without a time limit before searching
    // resumes on the new map.
    if (m_blocked) {
        ReturnPaths(false);
        m_blocked = false;
    }
    AdvanceCalculation();
    ReturnPaths(true);
}

// Finishes the running search whatever it takes and stops new ones until the next Step. Queued
// requests stay queued and will be searched on the map loaded by then.
void AstarPath::BlockUntilPathQueueBlocked() {
    m_blocked = true;
    if (m_current) {
        // No clock value exceeds this deadline, so the search comes back only when done or failed.
        RunSearch(*m_current, std::numeric_limits<int64_t>::max());
        FinishCurrent();
    }
}

void AstarPath::BeginSearch(Path& p) {
    m_handler.BeginPath(p.pathID);
    // Penalties count only if there is one for each of the 32 tags. Negative ones become 0, since
    // a cast of -5 to unsigned would give a huge cost.
    if (p.tagPenalties.size() == 32) {
        for (size_t i = 0; i < 32; ++i) p.m_tagPenalties[i] = static_cast<uint32_t>(std::max(p.tagPenalties[i], 0));
    }
    // These are plain pointers into this host, valid only during the search; FinishCurrent clears
    // them.
    p.m_context = {this, grid(), &m_handler, &m_clock};
    p.m_state = PathState::Processing;
    m_currentPrepared = false;
}

// Does one slice of work and tells whether the path is done. Only the first slice prepares and
// initializes; later ones go straight to CalculateStep. IsDone is asked before each stage because
// the one before may have failed or finished the path.
bool AstarPath::RunSearch(Path& p, int64_t deadline) {
    const int64_t started = m_clock();
    try {
        if (!m_currentPrepared) {
            m_currentPrepared = true;
            // Happens when the map was cleared while the request waited; Prepare would otherwise
            // use a null graph.
            if (!p.IsDone() && !p.m_context.graph) {
                p.Error();
                p.LogError("Couldn't find close nodes to the start point or the end point");
            }
            if (!p.IsDone()) p.Prepare();
            if (!p.IsDone()) p.Initialize();
        }
        if (!p.IsDone()) {
            p.CalculateStep(deadline);
            ++p.searchIterations;
        }
    } catch (const SearchLimitError& limit) {
        // A runaway search fails its own request; the path finder goes on with the next one.
        p.Error();
        p.LogError(limit.what());
    }
    // Adds up over the slices, in milliseconds, leaving out the time between frames.
    p.duration += static_cast<double>(m_clock() - started) / kTicksPerMillisecond;
    return p.IsDone();
}

// The path is moved out first, so no search counts as running while immediateCallback executes.
// That callback comes straight after the search, ahead of the ordinary one, which waits for
// ReturnPaths.
void AstarPath::FinishCurrent() {
    std::shared_ptr<Path> p = std::move(m_current);
    m_current = nullptr;
    p->m_context = {};  // the map it was searched on may go before the path does
    LogResult(*p);
    if (p->immediateCallback) p->immediateCallback(p);
    p->m_state = PathState::ReturnQueue;
    m_finished.push_back(std::move(p));
}

void AstarPath::AdvanceCalculation() {
    if (m_blocked) return;
    const auto budget = static_cast<int64_t>(maxFrameTime * kTicksPerMillisecond);
    const int64_t deadline = m_clock() + budget;
    // Asked anew each round, because an immediateCallback may have replaced this host.
    while (!m_retired) {
        if (!m_current) {
            if (m_queue.empty()) return;
            m_current = std::move(m_queue.front());
            m_queue.pop_front();
            BeginSearch(*m_current);
        }
        if (!RunSearch(*m_current, deadline)) return;  // to be continued next frame
        FinishCurrent();
        // Tested only after a search ends, so a frame always makes some progress, however small
        // its budget.
        if (m_clock() > deadline) return;
    }
}

// Delivers results and releases them. The finished list is emptied from its back, so if A and then
// B finished since the last transfer, B is returned first.
void AstarPath::ReturnPaths(bool timeLimited) {
    while (!m_finished.empty()) {
        m_returnList.push_back(std::move(m_finished.back()));
        m_finished.pop_back();
    }
    const int64_t started = m_clock();
    int returned = 0;
    // A callback may retire this host, which hands the remaining results to the successor; the
    // loop must then stop.
    while (!m_returnList.empty() && !m_retired) {
        std::shared_ptr<Path> p = std::move(m_returnList.front());
        m_returnList.pop_front();
        {
            // Returned and let go even when the callback raises an error; the host's claim keeps the callback
            // alive while it runs.
            ScopeExit finish([&] {
                p->m_state = PathState::Returned;
                p->DropClaim(this);
            });
            if (p->callback) p->callback(p);
        }
        // When limited, the clock is read after every sixth path, so fewer than six go out
        // regardless of time. Past one millisecond, the rest wait for the next Step.
        if (timeLimited && ++returned % kPathsBetweenClockChecks == 0 && m_clock() - started >= kTicksPerMillisecond)
            return;
    }
}

void AstarPath::LogResult(const Path& p) const {
    if (logPathResults != PathLog::OnlyErrors || !p.error()) return;
    log::Info("Path Failed : Computation Time {:.2f} ms Searched Nodes {}\nError: {}\nPath Number {}", p.duration,
              p.searchedNodes, p.errorLog, p.pathID);
}

// Gives every pending request to the successor, whose ReturnPaths then runs the callbacks.
// Searches not finished are failed, not restarted, so their requesters still hear back.
void AstarPath::RetireInto(AstarPath& successor) {
    m_retired = true;
    const auto handOver = [&](std::shared_ptr<Path> p, bool unfinished) {
        if (unfinished) {
            p->Error();
            p->LogError("The path finder was replaced before this path was found");
            p->m_state = PathState::ReturnQueue;
        }
        p->m_context = {};
        p->TransferClaim(this, &successor);
        successor.m_returnList.push_back(std::move(p));
    };
    for (auto& p : m_returnList) handOver(std::move(p), false);
    // Walks backwards to keep the order in which ReturnPaths would have delivered them.
    for (auto it = m_finished.rbegin(); it != m_finished.rend(); ++it) handOver(std::move(*it), false);
    if (m_current) handOver(std::move(m_current), true);
    for (auto& p : m_queue) handOver(std::move(p), true);
    m_returnList.clear();
    m_finished.clear();
    m_current = nullptr;
    m_queue.clear();
}

AstarPath& PathFinder::CreateAStar() {
    // The map is the game's, not the scene's: a scene loaded after it keeps it.
    auto& object = engine::SceneObject::Create("aStar");
    object.DontDestroyOnLoad();
    auto& host = object.AddComponent<AstarPath>(m_clock);
    if (auto* earlier = m_active.get()) {
        earlier->RetireInto(host);
        // Not destroyed here, since this call may come from one of the old host's own callbacks;
        // Step does it later.
        m_retired.emplace_back(*earlier);
    }
    m_active = engine::Ref<AstarPath>(host);
    return host;
}

// Without a host the request is only logged: the path is not marked as failed and its callback
// does not run.
void PathFinder::StartPath(std::shared_ptr<Path> p, bool pushToFront) {
    if (!m_active) {
        log::Error("There is no AstarPath object in the scene");
        return;
    }
    m_active->StartPath(std::move(p), pushToFront);
}

// Retired hosts go after the active host's Step has returned, so one replaced during that Step is
// not destroyed while its code still runs.
void PathFinder::Step() {
    if (auto* host = m_active.get()) host->Step();
    for (auto& retired : m_retired)
        if (auto* host = retired.get()) host->sceneObject().Destroy();
    m_retired.clear();
}

}  // namespace kv
