#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv::engine {

struct EngineOptions;

/// How the device reaches the network.
enum class NetworkReachability { None, Carrier, Wifi };

/// What the device reports, as the client was started; the defaults describe a plain desktop.
struct DeviceFacts {
    std::string platform;  // empty: "Android" with the mobile option, else "Linux"
    std::string model = "Desktop";
    std::string name = "korvalesta";
    std::string uniqueId = "korvalesta-device";
    std::string operatingSystem = "Linux";
    std::string processor = "generic";
    int memoryMegabytes = 4096;
    std::string appVersion = "1.0.0";
    NetworkReachability network = NetworkReachability::Wifi;
};

/// "none", "carrier", "wifi" and back.
std::string_view ReachabilityName(NetworkReachability reachability);
std::optional<NetworkReachability> ReachabilityFromName(std::string_view name);

/// What the device reports about itself. Everything comes from the engine's options (the command line), never
/// from the system, so a run repeats wherever it runs; the window reports a new screen size, and a test may
/// change the network.
class Device {
public:
    explicit Device(const EngineOptions& options);

    int screenWidth() const { return m_width; }
    int screenHeight() const { return m_height; }
    void SetScreenSize(int width, int height);
    bool mobile() const { return m_mobile; }
    /// Whether the screen stays awake rather than dimming and sleeping as the system's setting says; off at start.
    /// The window applies it.
    bool keepScreenAwake() const { return m_keepScreenAwake; }
    void SetKeepScreenAwake(bool keep) { m_keepScreenAwake = keep; }

    /// "Android" on a phone unless the options name another platform.
    const std::string& platform() const { return m_platform; }
    const std::string& model() const { return m_model; }
    const std::string& name() const { return m_name; }
    const std::string& uniqueId() const { return m_uniqueId; }
    const std::string& operatingSystem() const { return m_operatingSystem; }
    const std::string& processor() const { return m_processor; }
    int memoryMegabytes() const { return m_memoryMegabytes; }
    const std::string& appVersion() const { return m_appVersion; }
    /// The folder where the game keeps what must survive a restart.
    const std::string& persistentDataPath() const { return m_persistentDataPath; }

    NetworkReachability reachability() const { return m_reachability; }
    void SetReachability(NetworkReachability reachability) { m_reachability = reachability; }

private:
    int m_width;
    int m_height;
    bool m_mobile;
    bool m_keepScreenAwake = false;
    std::string m_platform, m_model, m_name, m_uniqueId, m_operatingSystem, m_processor, m_appVersion;
    std::string m_persistentDataPath;
    int m_memoryMegabytes;
    NetworkReachability m_reachability;
};

}  // namespace kv::engine
