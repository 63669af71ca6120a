/*
 * Passes sign-in, achievement, score and screen requests to the social platform and logs the
 * results. SignIn has to succeed first, because the report and show methods do nothing while the
 * platform is not authenticated. That state is asked of the platform on each call and not kept
 * here. Only a successful sign-in is told to the scripts; the other results end in the log.
 */
#include "platform/game_center_manager.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "framework/core/interface_notices.h"
#include "platform/platform_services.h"

#include <mutex>

namespace kv {
namespace {

std::string_view FlagText(bool flag) { return flag ? "True" : "False"; }
SocialPlatform& Social() { return PlatformServices::Instance().social(); }

struct GameCenterSlot {
    std::mutex lock;
    std::unique_ptr<GameCenterManager> instance;
};

}  // namespace

GameCenterManager& GameCenterManager::GetInstance() {
    // The slot is fetched from the current engine, so the manager belongs to that engine and not
    // to a static variable.
    auto& slot = engine::Engine::Current().Service<GameCenterSlot>();
    // The lock covers both the test and the creation, so two threads asking at once get the same
    // object. It ends with this call and does not guard later use of the manager.
    std::lock_guard lock(slot.lock);
    if (!slot.instance) slot.instance = std::make_unique<GameCenterManager>();
    return *slot.instance;
}

void GameCenterManager::SignIn() {
    // The callback holds a bare this, so the manager has to exist until the platform answers.
    Social().Authenticate([this](bool success) { HandleAuthenticated(success); });
}

void GameCenterManager::HandleAuthenticated(bool success) {
    log::Info("*** HandleAuthenticated: success = {}", FlagText(success));
    // A failed sign-in ends here: the scripts get no message, so they cannot wait for one.
    if (!success) return;
    const std::string id = Social().localPlayerId();
    log::Info("*** HandleAuthenticated: success id= {}", id);
    if (auto* notices = InterfaceNotices::Find()) notices->SendMessageToLua2("GAMECENTER_LOGIN_CALLBACK", id);
}

void GameCenterManager::ReportProgress(std::string_view achievementId, double progress) {
    // Without a sign-in the report is dropped, not queued, and HandleProgressReported does not
    // run.
    if (!Social().authenticated()) return;
    Social().ReportProgress(achievementId, progress, [this](bool success) { HandleProgressReported(success); });
}

void GameCenterManager::HandleProgressReported(bool success) {
    log::Info("*** HandleProgressReported: success = {}", FlagText(success));
}

void GameCenterManager::ReportScore(std::string_view leaderboardId, int64_t score) {
    if (!Social().authenticated()) return;
    // The result callback gets only the flag, so the log line does not say which leaderboard or
    // score it belongs to.
    Social().ReportScore(leaderboardId, score, [this](bool success) { HandleScoreReported(success); });
}

void GameCenterManager::HandleScoreReported(bool success) {
    log::Info("*** HandleScoreReported: success = {}", FlagText(success));
}

void GameCenterManager::ShowAchievements() {
    if (Social().authenticated()) Social().ShowAchievements();
}

void GameCenterManager::ShowLeaderboard() {
    if (Social().authenticated()) Social().ShowLeaderboard();
}

void GameCenterManager::HandleFriendsLoaded(bool success) {
    log::Info("*** HandleFriendsLoaded: success = {}", FlagText(success));
    // The friends are read from the platform whatever the flag says; an empty list adds no lines.
    for (const auto& friendId : Social().friends()) log::Info("* friend = {}", friendId);
}

// Unlike the friends, the achievements come from the caller, and the platform is not asked.
void GameCenterManager::HandleAchievementsLoaded(const std::vector<std::string>& achievements) {
    log::Info("* HandleAchievementsLoaded");
    for (const auto& achievement : achievements) log::Info("* achievement = {}", achievement);
}

void GameCenterManager::HandleAchievementDescriptionsLoaded(const std::vector<std::string>& achievementDescriptions) {
    log::Info("*** HandleAchievementDescriptionsLoaded");
    for (const auto& description : achievementDescriptions) log::Info("* achievementDescription = {}", description);
}

}  // namespace kv
