#pragma once

#include "platform/android_bridge.h"
#include "platform/report_services.h"
#include "platform/social_platform.h"
#include "platform/voice_service.h"

#include <memory>
#include <string>

namespace kv {

/// The application's identifier on the platform side; its own SDK class lives under it.
inline constexpr std::string_view kApplicationIdentifier = "com.test.pelurandova";

/// The services outside the system that the platform layer talks to, one each for the running client. Each is
/// made on first use with its desktop implementation (a development channel, reports kept as JSON lines in the
/// data folder, a local voice service and game centre); a test or a port hands in another before first use.
class PlatformServices {
public:
    static PlatformServices& Instance();
    PlatformServices();
    ~PlatformServices();

    AndroidBridge& bridge();
    CrashReporter& crashReporter();
    AnalyticsReporter& analytics();
    VoiceService& voice();
    SocialPlatform& social();

    void SetBridge(std::unique_ptr<AndroidBridge> bridge) { m_bridge = std::move(bridge); }
    void SetCrashReporter(std::unique_ptr<CrashReporter> reporter) { m_crash = std::move(reporter); }
    void SetAnalytics(std::unique_ptr<AnalyticsReporter> reporter) { m_analytics = std::move(reporter); }
    void SetVoice(std::unique_ptr<VoiceService> voice) { m_voice = std::move(voice); }
    void SetSocial(std::unique_ptr<SocialPlatform> social) { m_social = std::move(social); }

    /// The order server (scheme, host and port), from the client's options.
    std::string orderServer;
    /// The voice-file server (scheme, host and port); the order server when none is set.
    std::string voiceServer;

private:
    std::unique_ptr<AndroidBridge> m_bridge;
    std::unique_ptr<CrashReporter> m_crash;
    std::unique_ptr<AnalyticsReporter> m_analytics;
    std::unique_ptr<VoiceService> m_voice;
    std::unique_ptr<SocialPlatform> m_social;
};

/// The crash-report application id: KV_CRASH_REPORT_ID, 10 hexadecimal digits. Raises kv::Error naming the
/// variable (never its value) when it is malformed.
std::string CrashReportAppId();
/// The voice service's application id: KV_VOICE_APP_ID, 7 decimal digits.
std::string VoiceAppId();

}  // namespace kv
