#pragma once

#include "entities/navigation/grid_graph.h"
#include "entities/navigation/path_handler.h"
#include "entities/navigation/tick_clock.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class AstarPath;
class GridGraph;
class Path;

enum class PathState { Created = 0, PathQueue = 1, Processing = 2, ReturnQueue = 3, Returned = 4 };
enum class PathCompleteState { NotCalculated = 0, Error = 1, Complete = 2, Partial = 3 };
/// Which finished requests the path finder writes to the log.
enum class PathLog { None = 0, Normal = 1, Heavy = 2, InGame = 3, OnlyErrors = 4 };
enum class Heuristic { Manhattan = 0, DiagonalManhattan = 1, Euclidean = 2 };

const char* PathStateName(PathState state);

/// A cell on a found path, with its position in thousandths.
struct GridNodeRef {
    int32_t index = -1;
    Int3 position;
};

using OnPathDelegate = std::function<void(const std::shared_ptr<Path>&)>;

/// What a request searches with while the pipeline runs it.
struct SearchContext {
    const AstarPath* host = nullptr;
    const GridGraph* graph = nullptr;  // none when the host has no map
    PathHandler* handler = nullptr;
    const TickClock* clock = nullptr;
};

/// A path request: its state in the pipeline, its result, and the claims that keep it out of the pool.
class Path : public std::enable_shared_from_this<Path> {
public:
    virtual ~Path() = default;

    OnPathDelegate callback;           // called when the path is returned
    OnPathDelegate immediateCallback;  // called right after the search
    PathCompleteState CompleteState = PathCompleteState::NotCalculated;
    std::string errorLog;
    std::vector<GridNodeRef> path;
    std::vector<glm::vec3> vectorPath;
    double duration = 0.0;  // milliseconds spent searching
    int searchIterations = 0;
    int searchedNodes = 0;
    NNConstraint nnConstraint = NNConstraint::PathDefault();
    Heuristic heuristic = Heuristic::Euclidean;
    float heuristicScale = 1.0f;
    uint16_t pathID = 0;
    Int3 hTarget;
    int32_t hTargetNode = -1;
    int enabledTags = -1;
    std::vector<int> tagPenalties;  // 32 entries, or none for all zero

    PathState GetState() const { return m_state; }
    bool error() const { return CompleteState == PathCompleteState::Error; }
    bool IsDone() const { return CompleteState != PathCompleteState::NotCalculated; }
    void Error() { CompleteState = PathCompleteState::Error; }
    /// Keeps the text in the error log and, unless the host logs nothing or only in game, writes it as a warning.
    void LogError(std::string_view message);

    /// Ownership counting: the path goes back to its host's pool once every claim is released and one release
    /// was not silent. Claiming twice with one holder, or releasing without a claim, raises kv::Error.
    void Claim(const void* holder);
    void Release(const void* holder);
    void ReleaseSilent(const void* holder);
    size_t ClaimCount() const { return m_claimed.size(); }

    bool CanTraverse(const GridCell& cell) const { return cell.Walkable() && ((enabledTags >> cell.Tag()) & 1) != 0; }
    /// The cell's penalty plus the request's penalty for its tag, saturating.
    uint32_t GetTraversalCost(const GridCell& cell) const { return TraversalCost(cell.penalty, cell.Tag()); }
    bool CanTraverse(const CellCost& cell) const {
        return cell.walkTag != CellCost::kBlocked && ((enabledTags >> cell.walkTag) & 1) != 0;
    }
    uint32_t GetTraversalCost(const CellCost& cell) const { return TraversalCost(cell.penalty, cell.walkTag & 31u); }
    /// The estimate of the cost from the cell at (x, z) to the target cell. The straight-line kind is scaled by
    /// the diagonal step's cost over its length and rounded down, so that it never exceeds the cheapest cost.
    uint32_t CalculateHScore(int32_t x, int32_t z) const {
        const int64_t dx = std::abs(int64_t{x} - m_targetX) * 1000;
        const int64_t dz = std::abs(int64_t{z} - m_targetZ) * 1000;
        double h = 0.0;
        switch (heuristic) {
            case Heuristic::Euclidean:
                h = std::floor(std::sqrt(static_cast<double>(dx * dx + dz * dz)) * kDiagonalCostPerLength);
                break;
            case Heuristic::Manhattan: h = static_cast<double>(dx + dz); break;
            case Heuristic::DiagonalManhattan:
                h = static_cast<double>(14 * std::min(dx, dz) / 10 + (std::max(dx, dz) - std::min(dx, dz)));
                break;
        }
        if (heuristicScale != 1.0f) h *= heuristicScale;
        return h >= 4294967295.0 ? UINT32_MAX : h > 0.0 ? static_cast<uint32_t>(h) : 0u;
    }

    // The three stages the pipeline runs, with the context it set.
    virtual void Prepare() = 0;
    virtual void Initialize() = 0;
    /// Searches until done or until the deadline (in clock ticks) has passed.
    virtual void CalculateStep(int64_t deadline) = 0;

protected:
    /// Puts the path back to a fresh request of the host, keeping its lists' storage.
    void Reset(AstarPath& host);
    virtual void Recycle() = 0;

    // 1414 / (1000 * sqrt 2), a hair low so that rounding never lifts the estimate above a step's cost.
    static constexpr double kDiagonalCostPerLength = 0.99984898;

    SearchContext m_context;
    uint32_t m_tagPenalties[32] = {};
    int32_t m_targetX = 0;
    int32_t m_targetZ = 0;

private:
    friend class AstarPath;
    uint32_t TraversalCost(uint32_t penalty, uint32_t tag) const {
        const uint64_t cost = uint64_t{penalty} + m_tagPenalties[tag];
        return cost > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(cost);
    }
    void RemoveClaim(const void* holder);
    /// ReleaseSilent that never raises: for the host, whose claim a callback may have taken away.
    void DropClaim(const void* holder) noexcept;
    void TransferClaim(const void* from, const void* to);

    PathState m_state = PathState::Created;
    PathLog m_log = PathLog::OnlyErrors;
    std::vector<const void*> m_claimed;
    bool m_releasedNotSilent = false;
};

/// A request for a path from a start point to an end point over the host's grid.
class ABPath final : public Path {
public:
    /// A request from the host's pool (or a new one), reset, with the callback and the two points set. Raises
    /// kv::Error without a host or for a point that is not finite.
    static std::shared_ptr<ABPath> Construct(AstarPath* host, glm::vec3 start, glm::vec3 end, OnPathDelegate callback);

    int32_t startNode = -1;
    int32_t endNode = -1;
    glm::vec3 originalStartPoint{0.0f};
    glm::vec3 originalEndPoint{0.0f};
    glm::vec3 startPoint{0.0f};
    glm::vec3 endPoint{0.0f};
    Int3 startIntPoint;

    void Prepare() override;
    void Initialize() override;
    void CalculateStep(int64_t deadline) override;

private:
    static constexpr int kNodesBetweenClockChecks = 500;
    static constexpr int kMaxSearchedNodes = 1'000'000;
    static constexpr size_t kLongPathWarning = 1024;

    friend class AstarPath;
    void Recycle() override;
    void Open(int32_t index);
    /// Without penalties and with every tag enabled, a linked cell can always be entered at no extra cost.
    template <bool kPlainCosts>
    void OpenWith(int32_t index);
    void UpdateTree(int32_t root);
    void Trace(int32_t from);
    bool PopCurrent();

    std::weak_ptr<std::vector<std::shared_ptr<ABPath>>> m_pool;
    int32_t m_current = -1;
    int m_nodesSinceCheck = 0;
    bool m_plainCosts = false;
};

}  // namespace kv
