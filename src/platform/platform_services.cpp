/*
 * Hands out the outside services, building each desktop implementation on the first call of its
 * getter and returning that same object afterwards. The settings an implementation takes are
 * therefore read at first use, not at start. The ids come from the environment or a built-in
 * default and pass one common check.
 */
#include "platform/platform_services.h"

#include "base/error.h"
#include "engine/core/engine.h"
#include "platform/development_channel.h"
#include "platform/json_lines_reports.h"
#include "platform/local_voice_service.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kv {
namespace {

std::filesystem::path DataFolder() {
    const auto& folder = engine::Engine::Current().device().persistentDataPath();
    return folder.empty() ? std::filesystem::current_path() : std::filesystem::path(folder);
}

/// An id from the environment, or its built-in default; checked digit by digit so that a typo is caught at start.
std::string IdSetting(const char* variable, std::string_view fallback, size_t length, int (*isDigit)(int)) {
    // Only an unset variable selects the default. One that is set but empty gives an id of length
    // 0 and raises the error, as "12345" does where 7 digits are wanted.
    const char* set = std::getenv(variable);
    std::string id = set ? set : std::string(fallback);
    const bool wellFormed = id.size() == length && std::all_of(id.begin(), id.end(), [&](char c) {
                                // The cast matters: the character tests of <cctype> are undefined
                                // for negative values, which a plain char can hold.
                                return isDigit(static_cast<unsigned char>(c)) != 0;
                            });
    if (!wellFormed) throw Error("{} must be {} digits", variable, length);
    return id;
}

}  // namespace

PlatformServices& PlatformServices::Instance() { return engine::Engine::Current().Service<PlatformServices>(); }

PlatformServices::PlatformServices() = default;
PlatformServices::~PlatformServices() = default;

AndroidBridge& PlatformServices::bridge() {
    if (!m_bridge) m_bridge = std::make_unique<DevelopmentChannel>();
    return *m_bridge;
}

CrashReporter& PlatformServices::crashReporter() {
    if (!m_crash) m_crash = std::make_unique<JsonLinesCrashReporter>(DataFolder());
    return *m_crash;
}

AnalyticsReporter& PlatformServices::analytics() {
    if (!m_analytics) m_analytics = std::make_unique<JsonLinesAnalytics>(DataFolder());
    return *m_analytics;
}

VoiceService& PlatformServices::voice() {
    // The address is chosen once, on the first call, so both server fields must be filled in
    // before then; a later change does not reach a service already made.
    if (!m_voice) m_voice = std::make_unique<LocalVoiceService>(voiceServer.empty() ? orderServer : voiceServer);
    return *m_voice;
}

SocialPlatform& PlatformServices::social() {
    if (!m_social) m_social = std::make_unique<LocalSocialPlatform>(engine::Engine::Current().device().uniqueId());
    return *m_social;
}

std::string CrashReportAppId() { return IdSetting("KV_CRASH_REPORT_ID", "d4a7e2b8c1", 10, std::isxdigit); }
std::string VoiceAppId() { return IdSetting("KV_VOICE_APP_ID", "1000217", 7, std::isdigit); }

}  // namespace kv
