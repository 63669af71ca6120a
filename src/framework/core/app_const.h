#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// The process-wide configuration and login state: compiled-in names and numbers, the data folders, the identities
/// and addresses the scripts fill in after login, the versions the version check reports, and the quality, debug
/// and platform switches. One per running application, main thread only; nothing here is persisted.
class AppConst {
public:
    static constexpr std::string_view AppName = "korvalesta";
    static constexpr std::string_view ExtName = ".ab";
    static constexpr std::string_view AssetDirname = "ab";
    static constexpr std::string_view LuaDirName = "lua";
    static constexpr std::string_view VERSION_FILE_NAME = "game_version.txt";
    static constexpr std::string_view VERSION_URL = "versionUrl.txt";
    static constexpr std::string_view GAME_VERSION = "GAME_VERSION";
    static constexpr int TimerInterval = 1;
    static constexpr int GameFrameRate = 30;

    /// The running application's configuration, made on first use with the start values.
    static AppConst& Instance();
    AppConst();
    ~AppConst();

    std::string VOICE_RESOURCE_PATH;
    std::string UserId = "0";
    std::string RoleId = "0";
    std::string RoleName;
    std::string ServerId = "0";
    std::string ServerName;
    std::string ZoneId = "0";
    std::string ZoneName;
    int32_t SocketPort = 0;
    std::string SocketAddress;
    std::string ServerListUrl;
    std::string NoticeUrl;
    std::string ResourcesVersion;
    std::string CodeVersion;
    std::string AssetVersion;
    int32_t RenderQuality = 2;
    int32_t Bloom = 0;
    bool HideOtherPlayer = false;
    bool CanTestProtocol = false;
    bool OptimizationStatus = true;
    bool IsBlockOtherPlayerEffect = false;
    bool ShowGM = false;
    bool CanAddPlayer = false;
    int32_t OriginScreenHeight = 852;
    int32_t OriginScreenWidth = 1136;
    bool IsSDKSupportUserCenter = false;
    bool IsSDKSupportExit = false;
    bool IsSDKSupportLogout = false;
    bool UseYYSDK = true;
    std::string RemoteDiffResourceURL;

    /// The debug switch; while it is set the toolkit's gated log lines are written.
    bool CanDebug() const { return m_canDebug; }
    void SetCanDebug(bool canDebug);

    /// Sets the data paths from the running engine's persistent data folder and package folder. Makes no folder.
    void InitPath();
    /// The paths, each ending with '/'; nothing before InitPath.
    const std::optional<std::string>& RESOURCES_DATA_ROOT_PATH() const { return m_dataRootPath; }
    const std::optional<std::string>& RESOURCES_DATA_BUNDLE_PATH() const { return m_dataBundlePath; }
    const std::optional<std::string>& STREAMING_ASSETS_PATH() const { return m_streamingAssetsPath; }
    const std::optional<std::string>& STREAMING_LOADFROMfILE_PATH() const { return m_streamingLoadPath; }
    /// Nothing sets it.
    const std::optional<std::string>& RESOURCES_DATA_PATH() const { return m_dataPath; }

    /// The device reports some network reachability.
    bool NetAvailable() const;
    /// The device reports reachability over a local-area network.
    bool IsWifi() const;

    /// Asks the platform to open an http or https address in the external browser; other addresses are refused.
    void OpenOutURL(std::string_view url);

    /// Device and application facts for the scripts; the empty text for an unknown key.
    std::string GetAppInfoByKey(std::optional<std::string_view> key);
    /// Adds a fact that a layer above provides (the interface scale, the SDK channel and type).
    void AddAppInfoKey(std::string key, std::function<std::string()> fact);

private:
    bool m_canDebug = false;
    std::optional<std::string> m_dataRootPath, m_dataBundlePath, m_streamingAssetsPath, m_streamingLoadPath, m_dataPath;
    std::map<std::string, std::function<std::string()>, std::less<>> m_appInfo;
};

/// The stored-settings key of the first-login notice.
struct PlayerPrefsConst {
    static constexpr std::string_view KASPODRE2_LOGIN_ENTER = "KASPODRE2_LOGIN_ENTER";
};

}  // namespace kv
