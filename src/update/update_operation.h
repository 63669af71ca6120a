#pragma once

#include "engine/core/routine.h"
#include "update/game_version_info.h"
#include "update/update_file_info.h"
#include "update/update_host.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {
class Component;
class UrlRequest;
}  // namespace kv::engine

namespace kv {

struct NotiData;

/// The two version endpoints, whole addresses without a query: the public one first, then the intranet one, which
/// is tried only when it is set and the first has failed.
struct VersionEndpoints {
    std::string strPubURL;
    std::string strInnerURL;
};

/// How long and how large the update's answers may be: enough for a slow honest line and a large game, and a
/// bound on a server that drips or never ends. A service of the running engine, so that a test can shorten them.
struct UpdateLimits {
    /// Every request may take this long, and a second more for each `slowestRate` bytes it received.
    std::chrono::seconds requestTime{60};
    int64_t slowestRate = 4 * 1024;
    int64_t recordBytes = 64 * 1024;           // a version record
    int64_t manifestBytes = 16 * 1024 * 1024;  // the server's files.txt
    size_t dialogBytes = 4 * 1024;             // a server's text as a dialog shows it
};

/// The hot update before any script runs: the version check and its store-update decision, the first-start copy
/// of the packaged resources, the comparison of the local manifest with the server's and the download of what
/// changed, with MD5 checks. Made once by the game manager, which owns it, runs its routines and is called back
/// through UpdateGameManager; the boot panels are reached through UpdatePanels. Main thread only, except the
/// per-file jobs of a download, which touch only their own files and the download's shared state.
class UpdateOperation {
public:
    UpdateOperation(engine::Component& owner, UpdatePanels& panels, UpdateGameManager& gameManager,
                    VersionEndpoints endpoints);
    UpdateOperation(const UpdateOperation&) = delete;
    ~UpdateOperation();

    // Calls from the game manager, in the order they come.
    /// Makes sure the manifest is held, shows the progress panel with "正在加载版本文件..." and calls back.
    void showLoadingUI(std::function<void()> callback);
    /// The version check.
    engine::Routine loadVersion();
    /// No bundle folder, or no "files.txt" in it.
    bool IsFirstLoad() const;
    /// The first-start copy.
    engine::Routine OnExtractResource();
    /// The comparison of the manifests, which may start the download.
    engine::Routine ContrastResource();
    /// Writes the received record to the bundle folder's "game_version.txt"; nothing without one.
    void saveVersionFile();
    /// Removes what an earlier process left half-written in the data folder: its temporary files, and the
    /// downloads of listed files that never reached their place.
    void RemoveHalfWritten();

    // The steps, callable on their own.
    void StartCheckUpdateGame(bool checkUpdate);
    void DeleteBundleDataFile();
    /// Deletes everything inside the folder, links as links; the folder itself stays.
    void clearFolder(const std::filesystem::path& dir);
    /// The bundle folder's record when it exists, else the packaged one, as a "file://" address.
    std::string getLocalVersionUrl() const;
    /// The bundle folder's record as a "file://" address; nothing when the file is missing.
    std::optional<std::string> getPersistenVersionFile() const;
    /// The packaged record's address.
    std::string getPackageVersionFile() const;
    /// The parts of a dotted version, padded with ".0" to maxlen parts, as one decimal number: "1.2.3" gives 123.
    /// Raises kv::Error for a part that is no whole number.
    static int32_t getVersionNumber(std::string_view version, int maxlen);
    /// The query addresses of the endpoints that are set, in order, without the "&v=" time stamp.
    std::vector<std::string> VersionQueryUrls() const;
    void ShowDownVersionError();
    void ShowUpdateBigVersion();
    void ShowUpdateResource();
    /// Has the bundle manager load the manifest without the Lua code, then calls back; a failure ends the boot.
    void ResourceInit(std::function<void()> callback);
    void OpenDownLoadUrl();
    /// Reads the link table "key|value" lines into urlDict.
    void DicUrlLocal(std::string_view text);
    std::string GetLoadingUrl() const { return "Android_Master"; }
    void FillLocal(std::string_view text);
    void FillRemote(std::string_view text);
    /// The manifest could not be fetched; when it did not match the record, the retry checks the version again,
    /// since the record is then older than the server's manifest.
    void ShowDownContrastFileError(bool recordStale = false);
    void ShowDownloadFileError(const UpdateFileInfo& downFailInfo);
    void CleanTempResources();
    void startDownload();

    // The road through the update worker, which the download does not take.
    /// Queues a download of url into file on the update worker, resuming it when it is suspended. The worker calls
    /// back into this operation, which therefore must outlive the worker's jobs, as the game manager's one does.
    void BeginDownload(std::string url, std::string file);
    /// The worker's reports, on the worker's thread: files done and failed, and the progress line.
    void OnThreadCompleted(const NotiData& data);
    bool IsDownFail(std::string_view file) const;
    bool IsDownOK(std::string_view file) const;

    std::map<std::string, UpdateFileInfo, std::less<>> m_dicLocal;
    std::vector<UpdateFileInfo> m_lstRemote;
    std::vector<UpdateFileInfo> lstCurDownload;
    std::string tmpBytes;
    std::string curDownloadFile;
    int32_t downloadTotalCount = 0;
    std::string promptText;  // guarded by m_promptLock while a download runs
    std::optional<GameVersionInfo> remoteVersionInfo;
    std::map<std::string, std::string, std::less<>> urlDict;
    std::string _localFiles;
    int32_t curDownloadIndex = 0;  // shown by the worker road's progress line; nothing moves it

    /// Files the update worker reported done and failed, shared with the download's jobs.
    struct WorkerReports {
        mutable std::mutex lock;
        std::vector<std::string> downloadFiles;
        std::vector<std::string> downloadError;

        bool Holds(const std::vector<std::string>& list, std::string_view file) const;
    };

private:
    struct FirstStartCopy;
    /// The two roads of the first-start copy: packaged entries read through the URL reader, or plain files.
    engine::Routine CopyPackagedByUrl(std::shared_ptr<FirstStartCopy> copy);
    engine::Routine CopyPackagedFiles(std::shared_ptr<FirstStartCopy> copy);
    /// Checks the files of the local manifest, copies again from the package those it holds as listed, and leaves
    /// in `left` those only the resource server can mend.
    engine::Routine RepairLocalFiles(std::string localText, std::shared_ptr<std::vector<UpdateFileInfo>> left);
    /// The package's manifest into `text`; nothing when it cannot be read.
    engine::Routine ReadPackaged(std::string name, std::shared_ptr<std::optional<std::string>> text);
    /// A request of the update, held to the limits.
    std::shared_ptr<engine::UrlRequest> Fetch(std::string url, int64_t maxBytes);
    bool PackagedIsUrl() const;
    /// Sets the progress line, which the worker road also writes, and gives it back.
    std::string SetPrompt(std::string prompt);
    engine::Routine _startDownload();
    /// Shows the message box, after making sure the manifest is held when asked, with its result callback.
    void ShowBox(bool afterResourceInit, std::string content, std::string_view okay, std::string_view cancel,
                 std::function<void(int)> onResult);
    void ShowRetryBox(std::string content, std::function<void()> retry);
    UpdatePanels::Failed BootFailure();
    std::filesystem::path BundleFolder() const;
    std::filesystem::path PackagedFolder() const;

    engine::Component& owner;
    UpdatePanels& m_panels;
    UpdateGameManager& m_gameManager;
    VersionEndpoints m_endpoints;
    std::shared_ptr<WorkerReports> m_reports = std::make_shared<WorkerReports>();
    std::mutex m_promptLock;  // promptText, which the worker road also writes
};

}  // namespace kv
