#pragma once

#include "engine/core/routine.h"
#include "update/game_version_info.h"
#include "update/update_file_info.h"
#include "update/update_host.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {
class Component;
}

namespace kv {

/// The two version endpoints, whole addresses without a query: the public one first, then the intranet one, which
/// is tried only when it is set and the first has failed.
struct VersionEndpoints {
    std::string strPubURL;
    std::string strInnerURL;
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

    // The steps, callable on their own.
    void StartCheckUpdateGame(bool checkUpdate);
    void DeleteBundleDataFile();
    std::string getLocalVersionUrl() const;
    /// The query addresses of the endpoints that are set, in order, without the "&v=" time stamp.
    std::vector<std::string> VersionQueryUrls() const;
    void ShowDownVersionError();
    void ShowUpdateBigVersion();
    void ShowUpdateResource();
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

    std::map<std::string, UpdateFileInfo, std::less<>> m_dicLocal;
    std::vector<UpdateFileInfo> m_lstRemote;
    std::vector<UpdateFileInfo> lstCurDownload;
    std::string tmpBytes;
    std::string curDownloadFile;
    int32_t downloadTotalCount = 0;
    std::string promptText;
    std::optional<GameVersionInfo> remoteVersionInfo;
    std::map<std::string, std::string, std::less<>> urlDict;
    std::string _localFiles;

private:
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
};

}  // namespace kv
