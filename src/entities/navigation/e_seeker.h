#pragma once

#include "entities/navigation/path.h"
#include "entities/navigation/path_modifier.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

class PathFinder;

/// The front end through which a path-following part asks for paths: it builds each request, cancels the one it
/// made before while that is still pending, runs its modifiers around the search, hands finished paths to its
/// listeners and keeps one claim on the last finished path.
class ESeeker {
public:
    enum class ModifierPass { PreProcess = 0, PostProcessOriginal = 1, PostProcess = 2 };

    explicit ESeeker(PathFinder& finder);
    ~ESeeker();
    ESeeker(const ESeeker&) = delete;
    ESeeker& operator=(const ESeeker&) = delete;

    StartEndModifier startEndModifier;
    int traversableTags = -1;  // becomes each request's enabled tags
    std::array<int, 32> tagPenalties{};
    std::shared_ptr<Path> path;  // the current request
    uint16_t lastPathID = 0;
    std::vector<IPathModifier*> modifiers;
    std::vector<glm::vec3> lastCompletedVectorPath;
    std::vector<GridNodeRef> lastCompletedNodePath;
    std::shared_ptr<Path> prevPath;  // the last finished path, claimed by the seeker
    bool drawGizmos = true;          // while set the seeker keeps its claim on the last finished path

    /// Adds a listener called with every finished path; the number removes it again.
    int AddPathCallback(OnPathDelegate listener);
    void RemovePathCallback(int id);

    /// A start-to-end request on the active host. Raises kv::Error when there is no host.
    std::shared_ptr<Path> StartPath(glm::vec3 start, glm::vec3 end, OnPathDelegate callback = {}, int graphMask = -1);
    std::shared_ptr<Path> StartPath(std::shared_ptr<Path> p, OnPathDelegate callback, int graphMask);
    std::shared_ptr<ABPath> GetNewPath(glm::vec3 start, glm::vec3 end);

    /// What every request calls back; paths that are not the current request are ignored.
    void OnPathComplete(const std::shared_ptr<Path>& p, bool runModifiers = true, bool sendCallbacks = true);
    void RunModifiers(ModifierPass pass, Path& p);

    void RegisterModifier(IPathModifier* modifier);
    void DeregisterModifier(IPathModifier* modifier);

    /// Gives up the claim on the last finished path.
    void ReleaseClaimedPath();
    /// ReleaseClaimedPath, then the start/end modifier is deregistered.
    void OnDestroy();

private:
    PathFinder& m_finder;
    OnPathDelegate m_tmpPathCallback;
    std::vector<std::pair<int, OnPathDelegate>> m_pathCallback;
    int m_nextListenerId = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // requests call back only while it lives
};

}  // namespace kv
