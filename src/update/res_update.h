#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kv {

/// The local record of one package: downloaded and recorded, unpacked, and its number.
struct ResReference {
    bool isFinish = false;
    bool isUnZip = false;
    int version = 0;
};

/// What the older update flow needs of the layers around it, for tools and tests that hand it their own: the
/// panels (the boot panels by default), the bundle manager, the game manager and the application. Only the game
/// manager's StartRun has no default.
struct ResUpdateHost {
    /// The component whose routines run the flow; without one the flow makes a scene object of its own.
    engine::Ref<engine::Component> routineHost;
    std::function<bool()> hasProgressPanel;
    std::function<void()> showProgressPanel;
    std::function<void(float maxValue, float value, const std::string& prompt)> setProgress;
    /// Shows a dialog; the answer is 0 for the okay button, 1 for cancel or close.
    std::function<void(const std::string& content, const std::string& title, const std::string& ok,
                       const std::string& cancel, std::function<void(int)> answer)>
        showMessageBox;
    std::function<void()> closeMessageBox;
    /// Loads the bundle manifest without the Lua code, then calls back; the bundle manager by default.
    std::function<void(std::function<void()>)> initManifestWithoutLuaCode;
    /// Releases the cached bundles; the bundle manager by default.
    std::function<void()> cleanCacheData;
    std::function<void()> startRun;
    /// Quits the application; the engine's Quit by default.
    std::function<void()> quit;
};

class MultithreadingDownload;

namespace engine {
class UrlReader;
}

/// The older resource updater, over zip packages listed in an XML version file ("version.txt"). Its first creation
/// in the process applies the process-wide HTTP settings (at most 512 connections to one server; certificates
/// validated, chain and host name). The game manager calls its two hooks, both empty. Its own update flow
/// (`StartDownLoad`) is offered whole, though the current update flow does not use it: it asks the package server
/// for the package base address, compares the server's package numbers with the local records, downloads and
/// unpacks the changed packages on worker threads, and records each finished package in the local version file.
class ResUpdate {
public:
    static constexpr const char* MAIN_VERSION_FILE = "version.txt";

    /// The instance made by the static set-up, on which the offered flow runs; made on first use.
    static ResUpdate& Instance();

    ResUpdate();
    ResUpdate(const ResUpdate&) = delete;
    ~ResUpdate();

    /// The game manager's hooks: each frame, and when the application quits. Both do nothing.
    void onUpdate() {}
    void OnApplicationQuit() {}

    /// Runs the offered flow once; a callback given after success runs at once.
    void StartDownLoad(std::function<void()> callback);

    // Steps of the offered flow, open to the tools and tests that drive them.
    engine::Routine LoadVersion();
    void CompareServerVersion();
    /// One entry per `File` element anywhere in the document; a name seen before is skipped with a log line. Raises
    /// kv::Error for malformed XML or a `Num` that is no number.
    static void ParseVersionFile(const std::string& content, std::map<std::string, int>& map);
    static void ParseLocalVersionFile(const std::string& path, std::map<std::string, ResReference>& map);
    engine::Routine DownLoadResByThread();
    void UpdateLocalVersionTemp(const std::string& name, bool isFinish, bool isUnZip);
    void UpdateLocalVersionFile();
    void ShowDownloadFileError(const std::string& info);
    void showLoadingUI();
    /// Loads the bundle manifest without the Lua code, then calls back.
    void ResourceInit(std::function<void()> callback);
    /// Once the manifest is in: the progress panel, then the game manager's resources phase.
    void ShowUpdateResource();
    /// Releases the bundle manager's cached bundles.
    void CleanTempResources();
    bool IsDownOK(const std::string& name);
    bool IsDownFail(const std::string& name);
    static std::string UrlNoCache(const std::string& url);

    // Process-wide state of the flow (the running application's, made with it).
    struct Shared {
        bool setUp = false;
        std::string SERVER_RES_URL;
        bool serverResUrlSet = false;  // no address at all until the flow has started
        std::string LOCAL_RES_OUT_PATH;
        std::string LOCAL_DECOMPRESS_RES;
        std::map<std::string, ResReference> LocalResOutVersion;
        std::map<std::string, int> ServerResVersion;
        std::vector<std::string> NeedDownFiles;
        bool isDownload = false;
        bool isComplete = false;
        std::function<void()> resCallBack;
        /// The package-server query: an HTTPS address of the path "/version/cdn_version.php" on the update server.
        std::string packageQueryUrl = "https://update.korvalesta.invalid/version/cdn_version.php";
        ResUpdateHost host;
        std::unique_ptr<ResUpdate> instance;
    };
    static Shared& shared();

    int downloadTotalCount = 0;
    int downloadingNum = 0;
    std::vector<std::string> downloadFiles;
    std::vector<std::string> downloadError;
    std::string promptText;
    std::string random;

private:
    static void StaticSetUp(Shared& state);
    engine::Component& RoutineHost();
    void StartDownload();
    void RunCallbackOnce();
    /// The package's file and its folder in the bundle folder, or nothing for a name that is empty before its
    /// first '.' or would lead out of the bundle folder.
    struct PackagePlace {
        std::string file, folder;
    };
    static std::optional<PackagePlace> PlaceOf(const std::string& name);
    void DownloadPackage(int index, const std::string& name, const std::string& url, const std::string& path);
    void UnpackPackage(const std::string& name, const std::string& url, const std::string& path);
    /// Marks the run failed; called with the lock held.
    void MarkFailed(const std::string& info);
    void SetPrompt(float maxValue, float value, std::string prompt);

    std::mutex m_lock;  // the lists, the local records, the version file and the failure mark
    bool m_failed = false;
    std::string m_failureInfo;
    std::unique_ptr<MultithreadingDownload> m_downloader;
    Shared* m_shared;                       // taken on the main thread, so that the workers never look it up
    engine::UrlReader* m_reader = nullptr;  // the running engine's, taken on the main thread for the workers
    engine::Ref<engine::SceneObject> m_ownHost;
};

}  // namespace kv
