/*
 * Stands in for a game-centre service with lists held in memory. Reports keep the best value per
 * id, and the two screens write those values to the log. Completions are called before the method
 * returns, with success, and may be left empty.
 */
#include "platform/social_platform.h"

#include "base/log.h"

#include <algorithm>

namespace kv {
namespace {

/// The value kept under a key, or null; const when the entries are.
template <class Entries>
auto Entry(Entries& entries, std::string_view key) -> decltype(&entries.front().second) {
    // A linear search by key. The pointer leads into the vector, so it must not be kept across an
    // insertion.
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
    return found == entries.end() ? nullptr : &found->second;
}

}  // namespace

void LocalSocialPlatform::Authenticate(Completion done) {
    m_authenticated = true;
    if (done) done(true);
}

void LocalSocialPlatform::ReportProgress(std::string_view achievementId, double progress, Completion done) {
    if (auto* kept = Entry(m_progress, achievementId))
        *kept = std::max(*kept, progress);
    else
        m_progress.emplace_back(std::string(achievementId), progress);
    // Success means the report was taken, even when the kept value did not change.
    if (done) done(true);
}

void LocalSocialPlatform::ReportScore(std::string_view leaderboardId, int64_t score, Completion done) {
    if (auto* kept = Entry(m_scores, leaderboardId))
        *kept = std::max(*kept, score);
    else
        m_scores.emplace_back(std::string(leaderboardId), score);
    if (done) done(true);
}

void LocalSocialPlatform::ShowAchievements() {
    for (const auto& [id, progress] : m_progress) log::Info("achievement {}: {}%", id, progress);
}

void LocalSocialPlatform::ShowLeaderboard() {
    for (const auto& [id, score] : m_scores) log::Info("leaderboard {}: {}", id, score);
}

double LocalSocialPlatform::progress(std::string_view achievementId) const {
    auto* kept = Entry(m_progress, achievementId);
    // An id never reported reads as 0, just like one reported with 0.
    return kept ? *kept : 0;
}

int64_t LocalSocialPlatform::bestScore(std::string_view leaderboardId) const {
    auto* kept = Entry(m_scores, leaderboardId);
    return kept ? *kept : 0;
}

}  // namespace kv
