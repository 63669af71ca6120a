#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// Connects the game to the platform's game centre: signs the local player in, tells the scripts the player's id,
/// reports achievement progress and scores and opens the service's screens. Nothing before sign-in reaches the
/// service.
class GameCenterManager {
public:
    static GameCenterManager& GetInstance();

    void SignIn();
    void HandleAuthenticated(bool success);
    void ReportProgress(std::string_view achievementId, double progress);
    void HandleProgressReported(bool success);
    void ReportScore(std::string_view leaderboardId, int64_t score);
    void HandleScoreReported(bool success);
    void ShowAchievements();
    void ShowLeaderboard();
    void HandleFriendsLoaded(bool success);
    void HandleAchievementsLoaded(const std::vector<std::string>& achievements);
    void HandleAchievementDescriptionsLoaded(const std::vector<std::string>& achievementDescriptions);
};

}  // namespace kv
