/*
 * Carries start-up from the version check through the first-start copy and the manifest comparison
 * to the download, then hands back to the game manager. loadVersion fills remoteVersionInfo, which
 * the later steps read; ContrastResource leaves the download list in lstCurDownload and the coming
 * manifest text in _localFiles for _startDownload. The steps are routines that wait by co_await,
 * while file jobs run on downloader threads and share a DownloadState with their routine. The
 * local manifest is written after the files it lists, so an interrupted run is noticed and
 * repeated. Failures end in a box whose retry starts a step again through the game manager.
 */
#include "update/update_operation.h"

#include "assets/resource_manager.h"
#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "engine/core/url_reader.h"
#include "framework/core/app_const.h"
#include "framework/core/cs_language.h"
#include "framework/core/facade.h"
#include "framework/core/noti_const.h"
#include "framework/core/thread_manager.h"
#include "update/local_files_check.h"
#include "update/md5.h"
#include "update/multithreading_download.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <mutex>
#include <set>

namespace kv {
namespace {

namespace fs = std::filesystem;

// The same name serves in the package, in the bundle folder and on the resource server; its
// presence in the bundle folder also marks a finished first-start copy.
constexpr std::string_view kFileList = "files.txt";
/// Beside the bundle folder: what the start found right in it, so that a warm start need not hash it again.
constexpr std::string_view kCheckedFiles = "files_checked.txt";
constexpr std::string_view kPlatform = "Android";
// The key under which OpenDownLoadUrl looks for an address in the local table.
constexpr std::string_view kLinkKey = "Android_Master";
/// Copied on the first start as plain files; everything else is read from the package until a download replaces it.
constexpr std::string_view kFirstStartFiles[] = {"all_proto.pb", "luacode.ab", "luadata.ab", "quelmora.png"};

void DebugLog(std::string_view line) { log::Gated(log::Level::Info, line); }
void DebugError(std::string_view line) { log::Gated(log::Level::Error, line); }

/// The local clock as "hhmmss" (12-hour) or "mmss": a stamp against caches.
std::string LocalClock(bool withHours) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // Hours 0 and 12 both become 12, and 15 becomes 3, so 15:04:09 gives "030409" and the stamp
    // repeats after twelve hours.
    int hours = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return withHours ? fmt::format("{:02}{:02}{:02}", hours, local.tm_min, local.tm_sec)
                     : fmt::format("{:02}{:02}", local.tm_min, local.tm_sec);
}

/// A query value with everything but the unreserved characters percent-encoded.
std::string QueryValue(std::string_view value) {
    std::string encoded;
    // The loop variable is unsigned because isalnum is undefined for negative values, which bytes
    // above 0x7F would be where char is signed. Encoding goes byte by byte: a space becomes %20
    // and "é" becomes %C3%A9.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            encoded += static_cast<char>(c);
        else
            encoded += fmt::format("%{:02X}", c);
    }
    return encoded;
}

/// A manifest path as a URL path: each folder name percent-encoded, '/' kept.
std::string UrlPath(std::string_view path) {
    std::string encoded;
    // Splitting first keeps the separators away from QueryValue, which would turn '/' into %2F: "a
    // b/c.ab" becomes "a%20b/c.ab".
    for (auto& name : text::Split(path, '/')) {
        if (!encoded.empty()) encoded += '/';
        encoded += QueryValue(name);
    }
    return encoded;
}

engine::Engine& TheEngine() { return engine::Engine::Current(); }
engine::UrlReader& Reader() { return TheEngine().Service<engine::UrlReader>(); }
const UpdateLimits& Limits() { return TheEngine().Service<UpdateLimits>(); }

/// Copies a file beside the target and renames it over the target.
void CopyReplacing(const fs::path& source, const fs::path& target) {
    fs::create_directories(target.parent_path());
    // A kill during the copy leaves the target as it was, since only the neighbour is
    // half-written. Exceptions from any step go to the caller; both callers catch them and count
    // the file as failed.
    const fs::path beside = files::TemporaryBeside(target);
    fs::copy_file(source, beside, fs::copy_options::overwrite_existing);
    files::ReplaceWith(beside, target);
}

/// A server's text as a dialog shows it: at most `limit` bytes, cut before a character, "…" where it was cut.
std::string DialogText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // UTF-8 continuation bytes have the form 10xxxxxx, so the cut moves back until it stands
    // before a lead byte. With a limit of 4, the five bytes of "abcé" would be cut inside "é"; end
    // goes back to 3 and the result is "abc…". The ellipsis comes on top of the limit.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "…";
}

/// `text` with each `from` replaced by `to`, made only until it is longer than `limit` bytes: the rest would not
/// be shown, and a short text can stand for gigabytes.
std::string ReplaceAllBounded(std::string_view text, std::string_view from, std::string_view to, size_t limit) {
    std::string out;
    size_t start = 0;
    // The length is tested between rounds, so the result may pass the limit by a piece and a
    // replacement; ShowBox cuts it afterwards. `from` must not be empty, or start would stay where
    // it is.
    while (out.size() <= limit) {
        auto found = text.find(from, start);
        out += text.substr(start, found == std::string_view::npos ? std::string_view::npos : found - start);
        if (found == std::string_view::npos) break;
        out += to;
        start = found + from.size();
    }
    return out;
}

/// The manifest's text as a map from path to MD5, the first line of a path winning.
std::map<std::string, std::string, std::less<>> Md5ByPath(std::string_view manifest) {
    std::map<std::string, std::string, std::less<>> md5s;
    // Incomplete lines are passed over, so a path found in the map has an MD5 that is not empty.
    for (auto& entry : ReadManifest(manifest))
        if (entry.IsComplete()) md5s.try_emplace(*entry.m_strPath, *entry.m_strMd5);
    return md5s;
}

/// What a download's jobs share with its routine.
struct DownloadState {
    // Counts files already renamed into place. A failed job does not add to it, so after failures
    // it ends below the total.
    std::atomic<int32_t> downloadingNum{0};
    std::mutex lock;
    bool downError = false;
    std::optional<UpdateFileInfo> downFailInfo;  // the last failed entry
    /// What the update worker reports; the jobs hold it rather than the operation, which may be gone while a
    /// stopped download's last job ends.
    std::shared_ptr<const UpdateOperation::WorkerReports> reports;

    void Fail(const UpdateFileInfo& info) {
        // Needed because several downloader threads can fail at once, and the routine itself calls
        // this for a path that leads out of the bundle folder while jobs are running. The last
        // caller decides which file the error box names.
        std::lock_guard guard(lock);
        downError = true;
        downFailInfo = info;
    }
};

/// One file job, on a downloader thread: fetched into the temporary file, checked, renamed into place.
void DownloadFile(MultithreadingDownload& downloader, DownloadState& state, int fileIndex, const UpdateFileInfo& info,
                  const std::string& fileUrl, const fs::path& localfile) {
    // The suffix is appended and does not replace the extension: "luacode.ab" is fetched into
    // "luacode.ab.tmp", the name that RemoveHalfWritten looks for at a later start.
    fs::path downfilename = localfile;
    downfilename += ".tmp";
    std::error_code ignored;
    try {
        std::string error;
        // Two sources can fail a file: the downloader's own answer, and an error the update worker
        // reported under exactly this temporary path. Either one keeps the file from being checked
        // and renamed.
        if (!downloader.DoDownload(fileIndex, fileUrl, downfilename, error) ||
            state.reports->Holds(state.reports->downloadError, downfilename.string())) {
            log::Error("下载错误 : {}", fileUrl);
            state.Fail(info);
            return;
        }
        // Checked before the rename, so wrong or cut-off content does not replace a working file.
        // The comparison is of the text as it stands, so the manifest must write its MD5 the way
        // md5file does.
        if (MD5::md5file(downfilename) != *info.m_strMd5) {
            log::Error("md5校验错误:{}", fileUrl);
            fs::remove(downfilename, ignored);
            state.Fail(info);
            return;
        }
        files::ReplaceWith(downfilename, localfile);
        state.downloadingNum.fetch_add(1);
    } catch (const std::exception& e) {
        // A disk or rename error becomes a failed entry here. Without Fail the routine would take
        // the file as fetched and go on to write a manifest that lists it.
        log::Error("{}: {}", fileUrl, e.what());
        fs::remove(downfilename, ignored);
        state.Fail(info);
    }
}

std::string DownloadPrompt(int32_t done, int32_t total, double speed) {
    // The prompt names the file being worked on, not the number finished: with 4 of 10 done it
    // says 5 of 10.
    const text::FormatArg args[] = {int64_t{done} + 1, int64_t{total}, speed};
    return text::FormatComposite(CSLanguage::TIP_LOADING_FILES_FORMAT, args);
}

}  // namespace

// The owner, the panels and the game manager are used through `this` by routines and box callbacks
// long after construction, so all three must outlive the operation.
UpdateOperation::UpdateOperation(engine::Component& owner, UpdatePanels& panels, UpdateGameManager& gameManager,
                                 VersionEndpoints endpoints)
    : owner(owner), m_panels(panels), m_gameManager(gameManager), m_endpoints(std::move(endpoints)) {}

UpdateOperation::~UpdateOperation() = default;

// Unset paths raise an error, because an empty path joined with a file name would lead into the
// working directory. The packaged folder is handled the same way.
fs::path UpdateOperation::BundleFolder() const {
    auto& path = AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH();
    if (!path) throw Error("the data paths are not set");
    return *path;
}

// The result may be a URL kept in a path object. PackagedIsUrl tells the two forms apart, and file
// system calls make sense only for a plain folder.
fs::path UpdateOperation::PackagedFolder() const {
    auto& path = AppConst::Instance().STREAMING_ASSETS_PATH();
    if (!path) throw Error("the data paths are not set");
    return *path;
}

// Gives the panel calls one common way to fail. The function holds `this`, so it must not be
// called once the operation is gone.
UpdatePanels::Failed UpdateOperation::BootFailure() {
    return [this](const std::string& why) { m_gameManager.BootFailed(why); };
}

// ---- The version check ----

void UpdateOperation::showLoadingUI(std::function<void()> callback) {
    // Each step starts when the one before it has reported: the bundle manifest, then the panel,
    // then the bar and the callback. If a step fails, BootFailed runs and the callback does not.
    ResourceInit([this, callback = std::move(callback)] {
        m_panels.ShowUpdating(
            [this, callback] {
                // The maximum goes first, because UIUpdating divides the value by the maximum it
                // holds at that moment.
                m_panels.SetMax(1, false, "");
                m_panels.SetProgress(0, CSLanguage::TIP_LOADING_VERSION_FILE);
                if (callback) callback();
            },
            BootFailure());
    });
}

std::optional<std::string> UpdateOperation::getPersistenVersionFile() const {
    auto persistent = BundleFolder() / AppConst::VERSION_FILE_NAME;
    // There is no saved record on a first start or after the bundle folder was emptied;
    // getLocalVersionUrl then takes the packaged one.
    if (!fs::exists(persistent)) return std::nullopt;
    return "file://" + persistent.string();
}

std::string UpdateOperation::getPackageVersionFile() const {
    auto packaged = (PackagedFolder() / AppConst::VERSION_FILE_NAME).string();
    return packaged.find("file://") == std::string::npos ? "file://" + packaged : packaged;
}

std::string UpdateOperation::getLocalVersionUrl() const {
    // The argument of value_or is worked out even when a saved record exists, so both data paths
    // have to be set.
    return getPersistenVersionFile().value_or(getPackageVersionFile());
}

int32_t UpdateOperation::getVersionNumber(std::string_view version, int maxlen) {
    // Reads the parts as the digits of one decimal number, the last with weight 1, the one before
    // it with 10, and so on. Short versions are filled with zeros at the end: "1.2.3" with maxlen
    // 4 becomes 1, 2, 3, 0 and gives 1230. Longer ones are not cut, and a part that is no number
    // raises an error.
    auto parts = text::Split(version, '.');
    while (static_cast<int>(parts.size()) < maxlen) parts.emplace_back("0");
    int64_t number = 0, weight = 1;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part, weight *= 10) {
        auto value = text::ParseInt(*part);
        if (!value) throw Error(fmt::format("{} is no version number", version));
        number += *value * weight;
    }
    return static_cast<int32_t>(number);
}

// The caller picks the byte limit by what it expects, recordBytes for version records and
// manifestBytes for the server's file list; the time and rate limits are the same for both.
// Packaged files are read with Reader().Get and do not pass through here.
std::shared_ptr<engine::UrlRequest> UpdateOperation::Fetch(std::string url, int64_t maxBytes) {
    auto& limits = Limits();
    return Reader().Start(engine::UrlCall{
        .url = std::move(url), .timeout = limits.requestTime, .slowestRate = limits.slowestRate, .maxBytes = maxBytes});
}

std::vector<std::string> UpdateOperation::VersionQueryUrls() const {
    auto& device = TheEngine().device();
    std::vector<std::string> urls;
    // The order matters, since loadVersion stops at the first endpoint whose answer can be read.
    // An endpoint that is not configured is left out; with none configured the check ends in the
    // error box.
    for (auto* endpoint : {&m_endpoints.strPubURL, &m_endpoints.strInnerURL}) {
        if (endpoint->empty()) continue;
        urls.push_back(fmt::format("{0}?version={1}&platform={2}&channel={3}&dev_id={4}", *endpoint,
                                   QueryValue(device.appVersion()), QueryValue(kPlatform), 1,
                                   QueryValue(device.uniqueId())));
    }
    return urls;
}

// Settles the local record first, then asks the servers, publishes the settings and only then
// chooses a road. Each failure shows the error box and ends the routine; the retry button there
// begins a new check through ReloadURL.
engine::Routine UpdateOperation::loadVersion() {
    log::Info("Load HotUpdate VersionCheck");
    auto& store = TheEngine().Service<engine::SettingsStore>();
    const std::string appVersion = TheEngine().device().appVersion();
    if (store.GetString(AppConst::GAME_VERSION, "") != appVersion) {
        log::Info("重复安装 删除本地文件");
        DeleteBundleDataFile();
    }
    // Stored after the folder is emptied, so a kill in between makes the next start empty it
    // again.
    store.SetString(AppConst::GAME_VERSION, appVersion);

    std::string localUrl = getLocalVersionUrl();
    auto localFetch = Fetch(localUrl, Limits().recordBytes);
    co_await localFetch;
    std::optional<GameVersionInfo> local;
    // No record here means either that the fetch failed or that its text could not be read as a
    // record. The checks below tell the two apart by succeeded().
    if (localFetch->succeeded()) local = GameVersionInfo::FromJson(localFetch->text());
    // Only a saved record has something to fall back on. When no saved one exists, the packaged
    // record was already the one tried, and the failure is reported below.
    if (!local && getPersistenVersionFile()) {
        // A record that a kill or a bad disk spoilt counts as none, as on a first start: the packaged one is used.
        const fs::path spoilt = BundleFolder() / AppConst::VERSION_FILE_NAME;
        log::Error("{} cannot be read ({}); the packaged version record is used", spoilt.string(),
                   localFetch->succeeded() ? "it holds no version record" : localFetch->error());
        std::error_code ignored;
        // With the spoilt file gone, the next start goes straight to the packaged record. A failed
        // removal can be ignored, as this run uses the packaged one anyway.
        fs::remove(spoilt, ignored);
        localUrl = getPackageVersionFile();
        localFetch = Fetch(localUrl, Limits().recordBytes);
        co_await localFetch;
        if (localFetch->succeeded()) local = GameVersionInfo::FromJson(localFetch->text());
    }
    if (!localFetch->succeeded()) {
        DebugError("localwww 加载错误:" + localFetch->error());
        ShowDownVersionError();
        co_return;
    }
    DebugLog("localversionUrl:" + localUrl + " Content :" + localFetch->text());
    localFetch.reset();
    if (!local) {
        DebugError("localwww 加载错误:" + localUrl + " holds no version record");
        ShowDownVersionError();
        co_return;
    }

    // Forgets the record of an earlier check, so that a retry without an answer cannot go on with
    // old data. Routines that outlast a check test for this.
    remoteVersionInfo.reset();
    for (auto& query : VersionQueryUrls()) {
        // The stamp can be added with '&' because VersionQueryUrls has already opened the query
        // with '?'.
        std::string address = fmt::format("{0}&v={1}", query, LocalClock(true));
        DebugLog("downurl:" + address);
        auto request = Fetch(address, Limits().recordBytes);
        co_await request;
        std::string error = request->error();
        if (request->succeeded()) {
            // A finished transfer is not enough: a web page delivered in place of a record fails
            // to parse, is logged, and the next endpoint gets its turn.
            if (auto record = GameVersionInfo::FromJson(request->text())) {
                remoteVersionInfo = std::move(record);
                break;
            }
            error = "the answer is no version record";
        }
        log::Error("load url error! > {}, msg:{}", address, error);
    }
    if (!remoteVersionInfo) {
        ShowDownVersionError();
        co_return;
    }

    if (auto* worker = AppFacade::Instance().GetManager<ThreadManager>(ThreadManager::kManagerName);
        worker && worker->isSuspend())
        worker->ResumeThread();
    // The settings are filled before the versions are compared, so they hold the server's values
    // whichever road follows.
    auto& config = AppConst::Instance();
    config.ServerListUrl = remoteVersionInfo->serverlist_url;
    config.NoticeUrl = remoteVersionInfo->notice_url;
    config.ResourcesVersion = remoteVersionInfo->res_version;
    config.CodeVersion = remoteVersionInfo->code_version;
    config.AssetVersion = appVersion;

    // The code version outranks the resource version. With code 3 and resources 7 on the device, a
    // server at 4 and 8 leads to the store box, 3 and 8 to the resource update, and 3 and 7
    // straight to StartRun.
    if (local->code_version != remoteVersionInfo->code_version) {
        DebugLog("大版本更新");
        // This also takes the saved version record and the manifest, which lie in the same folder,
        // so the next start begins from the packaged record and a first-start copy.
        DeleteBundleDataFile();
        ShowUpdateBigVersion();
    } else if (local->res_version != remoteVersionInfo->res_version) {
        ShowUpdateResource();
    } else {
        DebugLog("走正常流程!");
        m_gameManager.StartRun();
    }
}

void UpdateOperation::DeleteBundleDataFile() {
    DebugLog("DeleteBundleDataFile Begin!");
    clearFolder(BundleFolder());
}

// Empties the folder but leaves the folder itself. One that does not exist gives no entries, and
// the call does nothing.
void UpdateOperation::clearFolder(const fs::path& dir) {
    std::error_code error;
    // The entries are gathered before anything is deleted, because it is unspecified whether a
    // directory iterator sees changes made while it runs.
    std::vector<fs::directory_entry> entries;
    for (auto& entry : fs::directory_iterator(dir, error)) entries.push_back(entry);
    for (auto& entry : entries) {
        const fs::path& path = entry.path();
        // A link goes itself; what it leads to is not the bundle folder's.
        if (fs::is_directory(entry.symlink_status(error))) {
            // fs::remove takes a folder only when it is empty, so the contents have to go first.
            if (!fs::is_empty(path, error)) clearFolder(path);
            if (!fs::remove(path, error)) log::Error("cannot delete {}: {}", path.string(), error.message());
            DebugLog("Clear Folder Folders" + path.string());
        } else {
            if (!fs::remove(path, error)) log::Error("cannot delete {}: {}", path.string(), error.message());
            DebugLog("Clear Folder Files" + path.string());
        }
    }
}

// `okay` and `cancel` are kept as views until the box is on screen, which may be later, so they
// must refer to text that lives that long, as the CSLanguage constants do. The content is owned by
// the stored function.
void UpdateOperation::ShowBox(bool afterResourceInit, std::string content, std::string_view okay,
                              std::string_view cancel, std::function<void(int)> onResult) {
    content = DialogText(content, Limits().dialogBytes);
    auto show = [this, content = std::move(content), okay, cancel, onResult = std::move(onResult)] {
        m_panels.ShowMessageBox(
            [this, content, okay, cancel, onResult] {
                // The box may still be open from an earlier question; registering replaces that
                // question's callback.
                m_panels.RegisterMessageBoxCallback(onResult);
                m_panels.SetMessageBoxContent(content, CSLanguage::TIP_PROMPT, okay, cancel);
            },
            BootFailure());
    };
    // The version check passes true, since its box may be the first panel shown and panels load
    // through the bundle manifest.
    if (afterResourceInit)
        m_panels.ResourceInit(show, BootFailure());
    else
        show();
}

void UpdateOperation::ShowDownVersionError() {
    ShowBox(true, std::string(CSLanguage::TIP_SERVER_LINK_ERROR), CSLanguage::TIP_EXIT, CSLanguage::TIP_RELOAD,
            [this](int result) {
                // In this box the okay button carries the exit text and the cancel button the
                // reload text, so 0 quits. The close button reports 1 as well and therefore
                // retries.
                if (result == 0)
                    m_gameManager.Quit();
                else
                    m_gameManager.ReloadURL();
                // Closing from inside the callback is possible because UIMessageBox::Report runs a
                // copy of it, which outlives the box's own.
                m_panels.CloseMessageBox();
            });
}

void UpdateOperation::ShowUpdateBigVersion() {
    if (!remoteVersionInfo) {
        log::Error("remoteVersionInfo is null");
        return;
    }
    // The box stays: the store and quitting are the only ways on.
    ShowBox(true, remoteVersionInfo->describute, CSLanguage::TIP_LOAD, CSLanguage::TIP_EXIT, [this](int result) {
        if (result == 0)
            OpenDownLoadUrl();
        else
            m_gameManager.Quit();
    });
}

void UpdateOperation::ShowUpdateResource() {
    // The run starts only when the progress panel is up, so the comparison then finds it through
    // HasUpdating. ContrastResource and _startDownload also come here when the panel is missing,
    // which begins the run again.
    ResourceInit([this] { m_panels.ShowUpdating([this] { m_gameManager.StartRun(); }, BootFailure()); });
}

void UpdateOperation::ResourceInit(std::function<void()> callback) {
    m_panels.ResourceInit(std::move(callback), BootFailure());
}

void UpdateOperation::OpenDownLoadUrl() {
    // The table is optional. When it cannot be read, the map stays as it is, the key is not found
    // below, and only the record's own link is opened.
    if (auto table = files::TryRead(BundleFolder() / AppConst::VERSION_URL)) DicUrlLocal(*table);
    auto& config = AppConst::Instance();
    // Relies on the record that ShowUpdateBigVersion tested before showing its box. When the table
    // holds the key too, one press opens both addresses.
    config.OpenOutURL(remoteVersionInfo->android_link);
    if (auto link = urlDict.find(kLinkKey); link != urlDict.end())
        config.OpenOutURL(link->second);
    else
        log::Error("配置url中不包含 urlkey ={}", kLinkKey);
    // The box stays open, so the button can be pressed again; each press reads the table afresh.
    urlDict.clear();
}

void UpdateOperation::DicUrlLocal(std::string_view table) {
    for (auto& line : text::Split(table, '\n')) {
        auto parts = text::Split(text::ReplaceAll(line, "\r", ""), '|');
        // A line counts only when '|' splits it into exactly two parts, so an address that itself
        // contains '|' is dropped. For a repeated key the last line wins, whereas in a manifest
        // the first one does.
        if (parts.size() == 2) urlDict[parts[0]] = parts[1];
    }
}

// To be called once the resources are current. A record saved earlier would make the next check
// find equal versions and pass over an unfinished update. Without a server record nothing is
// written.
void UpdateOperation::saveVersionFile() {
    if (remoteVersionInfo)
        files::WriteReplacing(BundleFolder() / AppConst::VERSION_FILE_NAME, remoteVersionInfo->ToJson());
}

void UpdateOperation::RemoveHalfWritten() {
    auto& root = AppConst::Instance().RESOURCES_DATA_ROOT_PATH();
    if (!root) return;
    uintmax_t removed = files::RemoveHalfWritten(*root);
    // A listed file's download that was checked but never renamed into place is fetched again anyway.
    const fs::path bundle = BundleFolder();
    std::error_code error;
    // The temporary names are derived from the manifest, so a file that merely ends in ".tmp" and
    // belongs to no listed path is left alone by this loop. A missing manifest gives no entries.
    for (auto& entry : ReadManifest(files::TryRead(bundle / kFileList).value_or(""))) {
        // SafeJoin yields nothing for a path that leads out of the bundle folder, so such a line
        // cannot delete a file elsewhere.
        auto file = entry.IsComplete() ? files::SafeJoin(bundle, *entry.m_strPath + ".tmp") : std::nullopt;
        if (!file || !fs::is_regular_file(*file, error)) continue;
        // The size is taken before the removal, since afterwards there is nothing to measure.
        const uintmax_t size = fs::file_size(*file, error);
        if (fs::remove(*file, error)) removed += size;
    }
    if (removed > 0) log::Info("removed {} bytes that an earlier start left half-written", removed);
}

// ---- The first-start copy ----

bool UpdateOperation::IsFirstLoad() const {
    auto folder = BundleFolder();
    // The folder alone does not count as loaded: a copy that was cut short has files but no
    // manifest, and it must run again from the beginning.
    return !fs::is_directory(folder) || !fs::exists(folder / kFileList);
}

/// What the two roads of the first-start copy leave for the manifest: its packaged text, and the names of the
/// fixed list whose copy failed.
struct UpdateOperation::FirstStartCopy {
    // Stays empty when the packaged manifest cannot be read. No local manifest is written then, so
    // the next start counts as a first one again.
    std::optional<std::string> manifest;
    // Holds names without what follows a '/': a failure of "luadata.ab/x" is kept as "luadata.ab".
    std::set<std::string> failed;
};

// On Android the packaged files lie inside the application archive and are reached by URL, so they
// need the reader; a plain path can be copied with file system calls.
bool UpdateOperation::PackagedIsUrl() const { return PackagedFolder().string().find("://") != std::string::npos; }

engine::Routine UpdateOperation::OnExtractResource() {
    log::Warning("IEnumerator OnExtractResource(GameManager gameMgr) ----");
    const fs::path bundle = BundleFolder();
    // Starts from nothing, so that leftovers of an interrupted copy cannot mix with the new files.
    files::RemoveContents(bundle);
    fs::create_directories(bundle);

    // Held by this routine and by the copying one, which reports through it because a routine
    // hands back no value of its own.
    auto copy = std::make_shared<FirstStartCopy>();
    if (PackagedIsUrl())
        co_await CopyPackagedByUrl(copy);
    else
        co_await CopyPackagedFiles(copy);

    // The manifest goes last and lists no file whose copy failed, so an interrupted copy is done again and a failed
    // file is fetched by the comparison.
    if (copy->manifest) {
        std::string kept;
        for (auto& line : text::Split(*copy->manifest, '\n')) {
            auto path = UpdateFileInfo::FromLine(line).m_strPath;
            // Compares the part before the first '/', which is how failures are recorded: one
            // failed file of a folder drops every line below that folder. A path without '/' is
            // taken whole, because substr accepts npos as its length. Lines that hold no entry are
            // kept.
            if (path && copy->failed.count(path->substr(0, path->find('/')))) continue;
            if (!kept.empty()) kept += '\n';
            kept += line;
        }
        files::WriteReplacing(bundle / kFileList, kept);
        FillLocal(kept);
    }

    // Without a server record, or with one that turns resource updates off, the game starts on
    // what was just copied.
    const bool updateRes = remoteVersionInfo && remoteVersionInfo->update_res;
    log::Warning("解包完成 ----- :{}", updateRes ? "True" : "False");
    StartCheckUpdateGame(updateRes);
    AppFacade::Instance().SendMessageCommand(std::string(NotiConst::UPDATE_MESSAGE),
                                             MessageBody(std::string(CSLanguage::TIP_UNPACK_COMPLETE)));
    co_await engine::RealSeconds{0.1f};
}

engine::Routine UpdateOperation::CopyPackagedByUrl(std::shared_ptr<FirstStartCopy> copy) {
    const fs::path bundle = BundleFolder();
    const std::string packaged = PackagedFolder().string();
    // Nothing is put between folder and name here, so a packaged path in URL form has to end with
    // '/'. The same holds for the files below.
    auto manifest = Reader().Get(packaged + std::string(kFileList));
    co_await manifest;
    if (manifest->succeeded())
        copy->manifest = manifest->text();
    else
        log::Error("files error :{}", manifest->error());
    co_await engine::NextFrame{};

    for (auto listed : kFirstStartFiles) {
        const std::string name(listed);
        DebugLog("lstfile :" + name);
        auto file = Reader().Get(packaged + name);
        co_await file;
        if (!file->succeeded()) {
            log::Error("www_map_data error :{}", file->error());
            copy->failed.insert(name);
        } else {
            // Caught for each file, so that a failed write costs this file only and the others of
            // the list are still tried.
            try {
                files::WriteReplacing(bundle / name, file->text());
                log::Error("dataPath + path :{}", (bundle / name).string());
            } catch (const std::exception& e) {
                log::Error("{}: {}", name, e.what());
                copy->failed.insert(name);
            }
        }
        log::Warning("www_map_data  copy done !");
        co_await engine::NextFrame{};
    }
}

engine::Routine UpdateOperation::CopyPackagedFiles(std::shared_ptr<FirstStartCopy> copy) {
    const fs::path bundle = BundleFolder(), packaged = PackagedFolder();
    // The packaged files of the fixed list: a file as it is, a folder by the files directly inside it.
    std::vector<std::string> collected;
    for (auto name : kFirstStartFiles) {
        auto source = packaged / name;
        log::Warning("{}", source.string());
        std::error_code error;
        if (fs::is_regular_file(source, error)) {
            collected.emplace_back(name);
        } else if (fs::is_directory(source, error)) {
            for (auto& entry : fs::directory_iterator(source, error))
                if (entry.is_regular_file() && entry.path().extension() != ".meta")
                    collected.push_back(std::string(name) + "/" + entry.path().filename().string());
        }
    }
    // The list is complete before the first copy. Each round sends its message, copies one file
    // and then waits for the end of the frame, so the screen can follow the progress.
    for (auto& file : collected) {
        std::string message = std::string(CSLanguage::TIP_UNPACK) + file;
        log::Warning("{}", message);
        AppFacade::Instance().SendMessageCommand(std::string(NotiConst::UPDATE_MESSAGE), MessageBody(message));
        try {
            CopyReplacing(packaged / file, bundle / file);
        } catch (const std::exception& e) {
            log::Error("{}: {}", file, e.what());
            // Recorded by its name in the fixed list: "luadata.ab/x" becomes "luadata.ab", while a
            // name without '/' stays whole.
            copy->failed.insert(file.substr(0, file.find('/')));
        }
        co_await engine::EndOfFrame{};
    }
    copy->manifest = files::TryRead(packaged / kFileList);
    if (!copy->manifest) log::Error("files error :{} cannot be read", (packaged / kFileList).string());
}

// The comparison becomes a routine of the owner and goes on after this call returns; the other
// road enters OnResourceInited before it returns.
void UpdateOperation::StartCheckUpdateGame(bool checkUpdate) {
    if (checkUpdate)
        owner.StartRoutine(ContrastResource());
    else
        m_gameManager.OnResourceInited();
}

// ---- The comparison ----

void UpdateOperation::FillLocal(std::string_view text) {
    // Emptied first, so a repeated run keeps no earlier entries. try_emplace lets the first line
    // of a path win, as CompareManifests does; entries without an MD5 are kept here.
    m_dicLocal.clear();
    for (auto& entry : ReadManifest(text))
        if (entry.m_strPath && !entry.m_strPath->empty()) m_dicLocal.try_emplace(*entry.m_strPath, entry);
}

void UpdateOperation::FillRemote(std::string_view text) { m_lstRemote = ReadManifest(text); }

// ContrastResource and _startDownload call this just before they hand over to the scripts. It must
// not run while a download is pending, because _localFiles then holds the manifest still to be
// written.
void UpdateOperation::CleanTempResources() {
    if (auto* resources = ResourceManager::Current()) resources->CleanCacheData();
    _localFiles.clear();
}

// Repairs damaged files first. Three cases then lead straight to the scripts: updates are off, the
// manifest is current with nothing damaged, or the comparison finds nothing to fetch. Otherwise
// the download starts, on a carrier network after a question.
engine::Routine UpdateOperation::ContrastResource() {
    log::Warning("ContrastResource ----");
    const fs::path bundle = BundleFolder();
    // A manifest that cannot be read counts as empty: there is nothing to repair, and the server's
    // entries count as new.
    std::string localText = files::TryRead(bundle / kFileList).value_or("");
    // Whatever the server says, a listed file that is gone or damaged would leave the scripts without their code.
    auto damaged = std::make_shared<std::vector<UpdateFileInfo>>();
    co_await RepairLocalFiles(localText, damaged);
    if (!remoteVersionInfo || !remoteVersionInfo->update_res) {
        if (!damaged->empty()) {
            m_gameManager.BootFailed(fmt::format("{} cannot be read, and no resource server may replace it",
                                                 (bundle / *damaged->front().m_strPath).string()));
            co_return;
        }
        log::Warning("资源配置不更新,所以直接跑本地资源");
        CleanTempResources();
        m_gameManager.OnResourceInited();
        co_return;
    }
    log::Error("dataPath:{}", bundle.string());
    // The MD5 covers the whole text, so a mere difference in line order or line ends counts as not
    // current. The server's manifest is then fetched, and the comparison by path may still find
    // nothing to download.
    const bool manifestCurrent = MD5::md5string(localText) == remoteVersionInfo->filesMD5;
    if (manifestCurrent && damaged->empty()) {
        DebugLog("11版本对比文件一致不需要对比");
        CleanTempResources();
        m_gameManager.OnResourceInited();
        co_return;
    }

    std::shared_ptr<engine::UrlRequest> request;
    // When damage is the only reason to go on, nothing is fetched here. The local text stands in
    // for the server's below, so the comparison finds no changes and the damaged files alone make
    // up the list.
    if (!manifestCurrent) {
        std::string address = remoteVersionInfo->res_web_url + "files.txt?v=" + LocalClock(true);
        DebugError("LoadUpdate---->>>" + address);
        request = Fetch(address, Limits().manifestBytes);
        co_await request;
        if (!request->succeeded()) {
            log::Error("{}: {}", address, request->error());
            ShowDownContrastFileError();
            co_return;
        }
        // A manifest other than the one the record announces (a login page in between, a stale copy) is not used.
        if (!remoteVersionInfo->filesMD5.empty() && MD5::md5string(request->text()) != remoteVersionInfo->filesMD5) {
            log::Error("{}: the manifest does not have the MD5 of the version record", address);
            // Here the retry has to ask for a new version record: if the server's manifest has
            // moved on, the old record would refuse it each time.
            ShowDownContrastFileError(true);
            co_return;
        }
    }

    fs::create_directories(bundle);
    DebugLog((bundle / kFileList).string());
    _localFiles = localText;
    FillLocal(localText);
    FillRemote(request ? request->text() : localText);
    DebugLog("版本对比文件不一致，需要对比");
    auto changes = CompareManifests(_localFiles, std::move(m_lstRemote));
    lstCurDownload = std::move(changes.download);
    // This is the manifest as it will be after the download. The one on disk stays old until
    // _startDownload has all the files in place.
    _localFiles = std::move(changes.localText);
    // A damaged file that the comparison left out is listed by the server as it is listed here, or no longer
    // listed at all: either way it is fetched as listed here.
    for (auto& file : *damaged) {
        auto fetched = [&](const UpdateFileInfo& entry) { return entry.m_strPath == file.m_strPath; };
        // Added only when the path is not in the list yet, as two jobs for one path would write
        // the same temporary file.
        if (std::none_of(lstCurDownload.begin(), lstCurDownload.end(), fetched)) lstCurDownload.push_back(file);
    }

    DebugLog(fmt::format("开始下载,总数:{}", lstCurDownload.size()));
    downloadTotalCount = static_cast<int32_t>(lstCurDownload.size());
    if (lstCurDownload.empty()) {
        co_await engine::EndOfFrame{};
        CleanTempResources();
        m_gameManager.OnResourceInited();
        co_return;
    }
    if (!m_panels.HasUpdating()) {
        // Brings up the panel and starts the run anew, so the comparison is done again from the
        // beginning and this routine can end.
        ShowUpdateResource();
        co_return;
    }
    tmpBytes = request ? request->text() : localText;
    // Only a carrier connection, where data may cost money, asks first; any other state starts the
    // download at once.
    if (TheEngine().device().reachability() != engine::NetworkReachability::Carrier) {
        startDownload();
        co_return;
    }
    const size_t limit = Limits().dialogBytes;
    // The server's text is preferred, with "{0}" replaced by the record's memory value: "{0}
    // needed" and "35 MB" give "35 MB needed". Without such a text the built-in question is used.
    std::string question = remoteVersionInfo->info.empty()
                               ? std::string(CSLanguage::TIP_NOWIFI_LOAD_TIP)
                               : ReplaceAllBounded(remoteVersionInfo->info, "{0}", remoteVersionInfo->memory, limit);
    ShowBox(false, std::move(question), CSLanguage::TIP_SURE, CSLanguage::TIP_EXIT, [this](int result) {
        // Cancel and the close button both report 1, so closing this box quits the game.
        if (result != 0) {
            m_gameManager.Quit();
            return;
        }
        m_panels.CloseMessageBox();
        startDownload();
    });
    log::Error("显示提示面板");
}

// The result comes back through the shared optional, which stays empty when the file cannot be
// read; the caller decides what that means.
engine::Routine UpdateOperation::ReadPackaged(std::string name, std::shared_ptr<std::optional<std::string>> text) {
    if (!PackagedIsUrl()) {
        *text = files::TryRead(PackagedFolder() / name);
        co_return;
    }
    auto request = Reader().Get(PackagedFolder().string() + name);
    co_await request;
    if (request->succeeded()) *text = request->text();
}

// Tries to restore each damaged file from the package and puts those it cannot restore into
// `left`, which the caller reads after waiting for this routine.
engine::Routine UpdateOperation::RepairLocalFiles(std::string localText,
                                                  std::shared_ptr<std::vector<UpdateFileInfo>> left) {
    if (localText.empty()) co_return;
    auto packagedManifest = std::make_shared<std::optional<std::string>>();
    co_await ReadPackaged(std::string(kFileList), packagedManifest);
    const fs::path bundle = BundleFolder();
    LocalFilesCheck check(
        bundle, AppConst::Instance().RESOURCES_DATA_ROOT_PATH().value_or(bundle.string()) + std::string(kCheckedFiles));
    for (auto& file : check.Check(localText, Md5ByPath(packagedManifest->value_or("")))) {
        const std::string& path = *file.entry.m_strPath;
        log::Error("{}: {}", (bundle / path).string(), file.why);
        if (file.packaged) {
            auto bytes = std::make_shared<std::optional<std::string>>();
            if (PackagedIsUrl()) co_await ReadPackaged(path, bytes);
            try {
                if (!PackagedIsUrl())
                    CopyReplacing(PackagedFolder() / path, bundle / path);
                else if (*bytes)
                    files::WriteReplacing(bundle / path, **bytes);
                // The check covers both ways of copying, and also the case where no bytes arrived:
                // nothing was written then, and the old damaged or missing file fails here. Either
                // way the entry ends up in `left`.
                if (MD5::md5file(bundle / path) != *file.entry.m_strMd5)
                    throw Error("the package's {} is not the listed one", path);
                log::Info("{} copied again from the package", path);
                continue;
            } catch (const std::exception& e) {
                log::Error("{}", e.what());
            }
        }
        left->push_back(file.entry);
    }
}

// Reload sits on the okay button and exit on cancel, the reverse of ShowDownVersionError, so 0
// retries while cancel and close quit.
void UpdateOperation::ShowRetryBox(std::string content, std::function<void()> retry) {
    ShowBox(false, std::move(content), CSLanguage::TIP_RELOAD, CSLanguage::TIP_EXIT, [this, retry](int result) {
        if (result != 0) {
            DebugError("Kill App");
            m_gameManager.Quit();
            return;
        }
        DebugError("重新加载!");
        // The box goes before the retry runs, because the retry may put up a box of its own that
        // must not be closed with this one.
        m_panels.CloseMessageBox();
        retry();
    });
}

void UpdateOperation::ShowDownContrastFileError(bool recordStale) {
    ShowRetryBox(std::string(CSLanguage::TIP_LOADVERSION_ERROR), [this, recordStale] {
        if (recordStale)
            m_gameManager.ReloadURL();
        else
            m_gameManager.StartRun();
    });
}

void UpdateOperation::ShowDownloadFileError(const UpdateFileInfo& downFailInfo) {
    // Names the failed path under the message. The retry goes through StartRun, which compares
    // again from the manifest on disk.
    ShowRetryBox(fmt::format("{0}\n{1}", CSLanguage::LOAD_FILE_ERROR, downFailInfo.m_strPath.value_or("")),
                 [this] { m_gameManager.StartRun(); });
}

// ---- The road through the update worker ----

void UpdateOperation::BeginDownload(std::string url, std::string file) {
    auto* worker = AppFacade::Instance().GetManager<ThreadManager>(ThreadManager::kManagerName);
    if (!worker) {
        log::Error("no update worker to download {}", url);
        return;
    }
    // A suspended worker would leave the new event waiting, so it is woken first.
    if (worker->isSuspend()) worker->ResumeThread();
    worker->AddEvent(ThreadEvent{std::string(NotiConst::UPDATE_DOWNLOAD), {std::move(url), std::move(file)}},
                     [this](const NotiData& data) { OnThreadCompleted(data); });
}

void UpdateOperation::OnThreadCompleted(const NotiData& data) {
    // For finished and failed events this text is what IsDownOK and IsDownFail later search for,
    // so it has to match the file name they are given exactly.
    const std::string parameter = data.evParam.ToString();
    if (data.evName == NotiConst::UPDATE_DOWNLOAD) {
        std::lock_guard guard(m_reports->lock);
        m_reports->downloadFiles.push_back(parameter);
    } else if (data.evName == NotiConst::UPDATE_DOWNLOAD_ERROR) {
        std::lock_guard guard(m_reports->lock);
        m_reports->downloadError.push_back(parameter);
    } else if (data.evName == NotiConst::UPDATE_PROGRESS) {
        // Only the line is kept: the panels belong to the main thread.
        const text::FormatArg args[] = {std::string(), parameter, int64_t{curDownloadIndex} + 1,
                                        int64_t{downloadTotalCount}};
        SetPrompt(text::FormatComposite(CSLanguage::TIP_LOADING_FILES, args));
    }
}

// Stores a copy for other threads and returns the text, so one expression can store and show it.
// The returned temporary lives until that expression ends, long enough for a parameter that is
// only a view.
std::string UpdateOperation::SetPrompt(std::string prompt) {
    std::lock_guard guard(m_promptLock);
    promptText = prompt;
    return prompt;
}

bool UpdateOperation::WorkerReports::Holds(const std::vector<std::string>& list, std::string_view file) const {
    // Taken here, so a caller must not hold it already. It protects the lists of this object only,
    // so `list` has to be one of them.
    std::lock_guard guard(lock);
    return std::find(list.begin(), list.end(), file) != list.end();
}

bool UpdateOperation::IsDownFail(std::string_view file) const {
    return m_reports->Holds(m_reports->downloadError, file);
}

bool UpdateOperation::IsDownOK(std::string_view file) const { return m_reports->Holds(m_reports->downloadFiles, file); }

// ---- The download ----

void UpdateOperation::startDownload() { owner.StartRoutine(_startDownload()); }

engine::Routine UpdateOperation::_startDownload() {
    if (!remoteVersionInfo) co_return;  // a version check started again in between
    if (!m_panels.HasUpdating()) {
        ShowUpdateResource();
        co_return;
    }
    {
        std::lock_guard guard(m_reports->lock);
        // Reports of an earlier attempt carry the same temporary names, and DownloadFile would
        // fail those files again because of them.
        m_reports->downloadError.clear();
        m_reports->downloadFiles.clear();
    }
    m_panels.SetMax(static_cast<int>(lstCurDownload.size()), false, "");
    m_panels.SetProgress(0, CSLanguage::TIP_PREPARE_LOAD);

    // Both live in this routine's frame: however it ends, the downloader stops and joins its workers first.
    auto state = std::make_shared<DownloadState>();
    state->reports = m_reports;
    auto downloader = std::make_unique<MultithreadingDownload>(Reader());
    downloader->SetTimeLimit(Limits().requestTime, Limits().slowestRate);
    downloader->Run();
    m_panels.SetProgress(0, SetPrompt(DownloadPrompt(0, downloadTotalCount, 0)));

    const fs::path bundle = BundleFolder();
    for (size_t i = 0; i < lstCurDownload.size(); ++i) {
        const UpdateFileInfo& info = lstCurDownload[i];
        // Only the local file is trimmed; the server is asked for the path as its manifest lists it.
        std::string path(text::Trim(*info.m_strPath));
        auto localfile = files::SafeJoin(bundle, path);
        if (!localfile) {
            log::Error("下载错误 : {} leads out of the bundle folder", path);
            // The other entries are still queued, but the error set here leads to the failure box
            // at the end, and the new manifest is not written.
            state->Fail(info);
            continue;
        }
        // Nothing is put between the two parts, so res_web_url has to end with '/'. At 15:04:09
        // the path "a b/c.ab" is asked for as "a%20b/c.ab?v=0409".
        std::string fileUrl = remoteVersionInfo->res_web_url + UrlPath(*info.m_strPath) + "?v=" + LocalClock(false);
        std::error_code error;
        fs::create_directories(localfile->parent_path(), error);
        curDownloadFile = *info.m_strPath;
        // The job takes copies of the entry, the address and the target, because the loop's own
        // variables are gone by the time it runs. Only the downloader is held by plain pointer,
        // which is valid as its workers are joined before it is destroyed.
        downloader->PushAction2(
            [downloader = downloader.get(), state, index = static_cast<int>(i), info, fileUrl, target = *localfile] {
                DownloadFile(*downloader, *state, index, info, fileUrl, target);
            });
    }

    while (!downloader->IsFree()) {
        downloader->Update();
        // Read once in each round, so that the bar and the prompt show the same count.
        const int32_t done = state->downloadingNum.load();
        m_panels.SetProgress(done, SetPrompt(DownloadPrompt(done, downloadTotalCount, downloader->GetDownloadSpeed())));
        co_await engine::NextFrame{};
    }
    // The workers must have ended before downError and downFailInfo are read below, for those
    // reads take no lock.
    downloader->Stop();
    downloader.reset();
    if (state->downError) {
        ShowDownloadFileError(*state->downFailInfo);
        co_return;
    }
    co_await engine::EndOfFrame{};
    try {
        // Comes after the check for failures: a manifest written earlier would list new MD5s for
        // files that were not fetched.
        files::WriteReplacing(bundle / kFileList, _localFiles);
    } catch (const std::exception& e) {
        // The old manifest stays, so the retry fetches every changed file again.
        log::Error("{}", e.what());
        // "files.txt|" splits into the path "files.txt" and an empty MD5, which gives the error
        // box a file to name.
        ShowDownloadFileError(UpdateFileInfo::FromLine(std::string(kFileList) + "|"));
        co_return;
    }
    // Has to follow the write above, since it empties _localFiles.
    CleanTempResources();
    m_gameManager.OnResourceInited();
}

}  // namespace kv
