/*
 * Keeps the claims on a request and decides when it goes back to its pool. A claim is the address
 * of its holder, and the path recycles once no claim is left and at least one release was not
 * silent. Reset wipes results and claims, then takes the search settings, the log mode and a new
 * ID from the host.
 */
#include "entities/navigation/path.h"

#include "base/error.h"
#include "base/log.h"
#include "entities/navigation/astar_path.h"

#include <algorithm>

namespace kv {

const char* PathStateName(PathState state) {
    switch (state) {
        case PathState::Created: return "Created";
        case PathState::PathQueue: return "PathQueue";
        case PathState::Processing: return "Processing";
        case PathState::ReturnQueue: return "ReturnQueue";
        case PathState::Returned: return "Returned";
    }
    return "Unknown";
}

void Path::LogError(std::string_view message) {
    if (m_log == PathLog::None) return;
    // Messages are appended without a separator, so a caller that wants them on separate lines
    // must include the line break.
    errorLog += message;
    if (m_log != PathLog::InGame) log::Warning(message);
}

void Path::Claim(const void* holder) {
    if (std::find(m_claimed.begin(), m_claimed.end(), holder) != m_claimed.end())
        throw kv::Error(
            "You have already claimed the path with that object. Are you claiming the path with the same "
            "object twice?");
    m_claimed.push_back(holder);
}

void Path::RemoveClaim(const void* holder) {
    const auto found = std::find(m_claimed.begin(), m_claimed.end(), holder);
    if (found == m_claimed.end())
        throw kv::Error("You are releasing a path with an object that does not hold a claim on it");
    m_claimed.erase(found);
}

void Path::TransferClaim(const void* from, const void* to) {
    const auto found = std::find(m_claimed.begin(), m_claimed.end(), from);
    // The entry is replaced in place, so the claim count never dips to zero during a handover and
    // nothing can recycle. An unknown holder changes nothing.
    if (found != m_claimed.end()) *found = to;
}

void Path::DropClaim(const void* holder) noexcept {
    const auto found = std::find(m_claimed.begin(), m_claimed.end(), holder);
    if (found == m_claimed.end()) return;
    m_claimed.erase(found);
    if (m_releasedNotSilent && m_claimed.empty()) Recycle();
}

void Path::ReleaseSilent(const void* holder) {
    RemoveClaim(holder);
    if (m_releasedNotSilent && m_claimed.empty()) Recycle();
}

void Path::Release(const void* holder) {
    RemoveClaim(holder);
    // The flag stays set until Reset, so a later silent release can be the one that recycles: with
    // holders A and B, Release(A) only sets the flag and ReleaseSilent(B) then recycles.
    m_releasedNotSilent = true;
    if (m_claimed.empty()) Recycle();
}

void Path::Reset(AstarPath& host) {
    callback = nullptr;
    immediateCallback = nullptr;
    CompleteState = PathCompleteState::NotCalculated;
    errorLog.clear();
    path.clear();
    vectorPath.clear();
    duration = 0.0;
    searchIterations = 0;
    searchedNodes = 0;
    nnConstraint = NNConstraint::PathDefault();
    heuristic = host.heuristic;
    heuristicScale = host.heuristicScale;
    pathID = host.GetNextPathID();
    hTarget = {};
    hTargetNode = -1;
    // All 32 bits are set, so CanTraverse accepts every tag.
    enabledTags = -1;
    tagPenalties.clear();
    m_context = {};
    std::fill(std::begin(m_tagPenalties), std::end(m_tagPenalties), 0u);
    m_targetX = m_targetZ = 0;
    m_state = PathState::Created;
    m_log = host.logPathResults;
    m_claimed.clear();
    m_releasedNotSilent = false;
}

}  // namespace kv
