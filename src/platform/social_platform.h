#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// The platform's game-centre service: the local player's sign-in, achievement progress and scores, and the
/// service's own screens. Completions arrive on the main thread.
class SocialPlatform {
public:
    using Completion = std::function<void(bool success)>;
    virtual ~SocialPlatform() = default;

    virtual void Authenticate(Completion done) = 0;
    virtual bool authenticated() const = 0;
    virtual std::string localPlayerId() const = 0;
    virtual std::vector<std::string> friends() const = 0;
    virtual void ReportProgress(std::string_view achievementId, double progress, Completion done) = 0;
    virtual void ReportScore(std::string_view leaderboardId, int64_t score, Completion done) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard() = 0;
};

/// The game centre on a desktop: the device's player signs in at once, and progress and scores are kept for the
/// run; the screens are log lines.
class LocalSocialPlatform final : public SocialPlatform {
public:
    explicit LocalSocialPlatform(std::string playerId) : m_playerId(std::move(playerId)) {}

    void Authenticate(Completion done) override;
    bool authenticated() const override { return m_authenticated; }
    std::string localPlayerId() const override { return m_authenticated ? m_playerId : std::string(); }
    std::vector<std::string> friends() const override { return {}; }
    void ReportProgress(std::string_view achievementId, double progress, Completion done) override;
    void ReportScore(std::string_view leaderboardId, int64_t score, Completion done) override;
    void ShowAchievements() override;
    void ShowLeaderboard() override;

    double progress(std::string_view achievementId) const;
    int64_t bestScore(std::string_view leaderboardId) const;

private:
    std::string m_playerId;
    bool m_authenticated = false;
    std::vector<std::pair<std::string, double>> m_progress;
    std::vector<std::pair<std::string, int64_t>> m_scores;
};

}  // namespace kv
