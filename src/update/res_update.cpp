/*
 * Brings the local resource packages up to the server's numbers. StartDownLoad loads the manifest
 * and starts the LoadVersion routine, which asks for the package base address, fetches the version
 * file and has CompareServerVersion list the outdated packages. DownLoadResByThread then feeds
 * these to a worker pool and polls it once a frame, while each successful download queues its own
 * unpack job. Main thread and workers share the result lists, the progress count and the failure
 * mark under m_lock. A failed package leads to a dialog whose answer starts again at LoadVersion
 * or quits. Panels, manifest loading and quitting go through the host's hooks where these are set.
 */
#include "update/res_update.h"

#include "assets/resource_manager.h"
#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/url_reader.h"
#include "framework/core/app_const.h"
#include "framework/core/cs_language.h"
#include "update/compress_util.h"
#include "update/multithreading_download.h"
#include "update/ui_manager.h"
#include "update/ui_message_box.h"
#include "update/ui_updating.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <random>
#include <sstream>

namespace kv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// The platform the servers know the client by, as the toolkit reports it.
constexpr const char* kPlatform = "Android";
constexpr int kChannel = 1;
// Failed fetches of the version file before LoadVersion gives up. With the timeout below, three
// silent requests take about 30 seconds.
constexpr int kVersionAttempts = 3;
constexpr auto kVersionTimeout = 10s;

engine::UrlReader& Reader() { return engine::Engine::Current().Service<engine::UrlReader>(); }

// localtime_r fills the caller's own struct, so threads do not share a static buffer as they would
// with localtime.
std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

/// A random number from 0 to 1 in its plain text form, against caches.
std::string RandomText() {
    // Seeded once per thread; later calls only advance the generator, and no lock is needed.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    return fmt::format("{}", std::uniform_real_distribution<double>(0, 1)(generator));
}

// Cuts white space at both ends; a text of nothing else gives an empty string. For " ab\r\n" the
// first kept index is 1 and the last is 2, so 2 - 1 + 1 = 2 characters remain.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// Has the bundle manager load the bundle manifest without the Lua code, then goes on.
void LoadManifestThen(const std::function<void()>& next) {
    // The host's hook goes first, then the bundle manager. With neither, next runs at once, so
    // that the flow does not stall for want of a manifest.
    auto& host = ResUpdate::shared().host;
    if (host.initManifestWithoutLuaCode)
        host.initManifestWithoutLuaCode(next);
    else if (auto* resources = ResourceManager::Current())
        resources->InitABManifestWithoutLuaCode(next);
    else
        next();
}

// The boot panels, unless the host hands the flow others.
bool HasProgressPanel() {
    auto& host = ResUpdate::shared().host;
    return host.hasProgressPanel ? host.hasProgressPanel() : UIManager::Get<UIUpdating>() != nullptr;
}

void ShowProgressPanel() {
    auto& host = ResUpdate::shared().host;
    if (host.showProgressPanel)
        host.showProgressPanel();
    else
        UIManager::Show<UIUpdating>({});
}

void SetProgress(float maxValue, float value, const std::string& prompt) {
    auto& host = ResUpdate::shared().host;
    if (host.setProgress) {
        host.setProgress(maxValue, value, prompt);
    } else if (auto* panel = UIManager::Get<UIUpdating>()) {
        // The boot panel counts in whole numbers, so fractions are cut off here. Without a hook or
        // an open panel the progress is dropped.
        panel->SetMax(static_cast<int>(maxValue), false, "");
        panel->SetProgress(static_cast<int>(value), prompt);
    }
}

void ShowMessageBox(const std::string& content, const std::string& title, const std::string& ok,
                    const std::string& cancel, std::function<void(int)> answer) {
    auto& host = ResUpdate::shared().host;
    if (host.showMessageBox) {
        host.showMessageBox(content, title, ok, cancel, std::move(answer));
        return;
    }
    // The box may be there only after this function has returned, so its texts and the answer
    // callback are captured by copy and set once it is shown.
    UIManager::Show<UIMessageBox>([=] {
        if (auto* box = UIManager::Get<UIMessageBox>()) {
            box->registerCallback(answer);
            box->setContent(content, title, ok, cancel);
        }
    });
}

void CloseMessageBox() {
    auto& host = ResUpdate::shared().host;
    if (host.closeMessageBox)
        host.closeMessageBox();
    else
        UIManager::Close<UIMessageBox>();
}

void QuitApplication() {
    auto& host = ResUpdate::shared().host;
    if (host.quit)
        host.quit();
    else
        engine::Engine::Current().Quit();
}

/// Where the flow's routines run when no host component is given.
class UpdateRoutineHost final : public engine::Component {};

bool IsWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

ResUpdate::Shared& ResUpdate::shared() {
    auto& engine = engine::Engine::Current();
    // The reader is made first, so that it outlives the flow's worker threads, which use it.
    engine.Service<engine::UrlReader>();
    return engine.Service<Shared>();
}

// The set-up itself creates the instance, so after the check the pointer is filled.
ResUpdate& ResUpdate::Instance() {
    auto& state = shared();
    if (!state.setUp) StaticSetUp(state);
    return *state.instance;
}

// An object made directly also triggers the set-up when it is the first, and the set-up then makes
// the shared instance as a second, separate object.
ResUpdate::ResUpdate() : m_shared(&shared()) {
    if (!m_shared->setUp) StaticSetUp(*m_shared);
}

ResUpdate::~ResUpdate() {
    // Queued jobs hold a bare pointer to this object. Stop joins the workers before the lock and
    // the lists they use are destroyed.
    if (m_downloader) m_downloader->Stop();
    if (auto* own = m_ownHost.get()) own->Destroy();
}

void ResUpdate::StaticSetUp(Shared& state) {
    // Set before the instance is made: the constructor tests this flag and would otherwise call
    // the set-up again without end.
    state.setUp = true;
    state.instance = std::make_unique<ResUpdate>();
    // The request-based HTTP client's default of simultaneous connections to one server; certificates are always
    // validated by the reader, chain of trust and host name, and a connection that fails validation fails.
    auto& reader = Reader();
    // Read, changed and written back, so that the reader's other settings keep their values.
    auto settings = reader.settings();
    settings.connectionLimit = 512;
    reader.SetSettings(settings);
    // Without a bundle path both folders are empty, and PlaceOf then gives no place for any
    // package.
    const std::string bundles = AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH().value_or("");
    state.LOCAL_RES_OUT_PATH = bundles;
    state.LOCAL_DECOMPRESS_RES = bundles;
}

// Prefers the component the host hands in. Otherwise a scene object is made on first need and kept
// across scene loads, so that a scene change does not end a running update.
engine::Component& ResUpdate::RoutineHost() {
    if (auto* host = shared().host.routineHost.get()) return *host;
    if (!m_ownHost) {
        auto& object = engine::SceneObject::Create("ResUpdate");
        object.DontDestroyOnLoad();
        object.AddComponent<UpdateRoutineHost>();
        m_ownHost = object;
    }
    return *m_ownHost->GetComponent<UpdateRoutineHost>();
}

// After success a callback runs at once and nothing is started. A further call while the flow runs
// starts no second one; it only replaces the waiting callback, so the last one given is the one
// that runs.
void ResUpdate::StartDownLoad(std::function<void()> callback) {
    auto& state = shared();
    if (callback && state.isComplete) {
        callback();
        return;
    }
    state.resCallBack = std::move(callback);
    // An empty address stops the start only after LoadVersion has set it; before the first run it
    // is empty as a matter of course.
    if (state.isDownload || (state.serverResUrlSet && state.SERVER_RES_URL.empty())) return;
    state.isDownload = true;
    showLoadingUI();
}

void ResUpdate::showLoadingUI() {
    ResourceInit([this] {
        ShowProgressPanel();
        SetPrompt(1, 0, std::string(CSLanguage::TIP_LOADING_VERSION_FILE));
        RoutineHost().StartRoutine(LoadVersion());
    });
}

void ResUpdate::ResourceInit(std::function<void()> callback) { LoadManifestThen(callback); }

void ResUpdate::ShowUpdateResource() {
    ResourceInit([] {
        ShowProgressPanel();
        if (auto& startRun = shared().host.startRun) startRun();
    });
}

void ResUpdate::CleanTempResources() {
    auto& host = shared().host;
    if (host.cleanCacheData)
        host.cleanCacheData();
    else if (auto* resources = ResourceManager::Current())
        resources->CleanCacheData();
}

void ResUpdate::SetPrompt(float maxValue, float value, std::string prompt) {
    promptText = std::move(prompt);
    SetProgress(maxValue, value, promptText);
}

// Ends the flow with success. The callback is moved out and isComplete set before the call, so a
// callback that calls StartDownLoad again finds a finished flow. The explicit null is needed
// because a moved-from std::function has no defined content.
void ResUpdate::RunCallbackOnce() {
    auto& state = shared();
    auto callback = std::move(state.resCallBack);
    state.resCallBack = nullptr;
    state.isComplete = true;
    if (callback) callback();
}

engine::Routine ResUpdate::LoadVersion() {
    auto& state = shared();
    // This field holds the query address first and the package base from the server's answer
    // later, so a retry has to begin by putting the query address back.
    state.SERVER_RES_URL = state.packageQueryUrl;
    state.serverResUrlSet = true;
    downloadingNum = 0;
    state.ServerResVersion.clear();
    state.NeedDownFiles.clear();
    const std::string localFile = state.LOCAL_RES_OUT_PATH + MAIN_VERSION_FILE;
    // Parsing only adds names not yet in the map. On a retry the records in memory therefore win
    // over those in the file, including packages finished in the failed run.
    if (fs::exists(localFile)) ParseLocalVersionFile(localFile, state.LocalResOutVersion);

    auto& device = engine::Engine::Current().device();
    const std::string query = fmt::format("{0}?version={1}&platform={2}&channel={3}&dev_id={4}", state.SERVER_RES_URL,
                                          device.appVersion(), kPlatform, kChannel, device.uniqueId());
    log::Info("验证CDN信息 " + query);
    auto answer = Reader().Get(query);
    co_await answer;
    // Stays empty when the query fails or the answer is no web address. The attempts below then
    // each fail without sending a request.
    std::string base;
    if (!answer->succeeded()) {
        log::Error("load url error! > {}, msg:{}", query, answer->error());
    } else if (base = Trimmed(answer->text()); !IsWebAddress(base)) {
        // Packages come over HTTP only; an answer that names anything else is no package base.
        log::Error("load url error! > {}, msg:{}", query, "no http address: " + base);
        base.clear();
    }
    log::Info(base);
    state.SERVER_RES_URL = base;

    bool received = false;
    // Runs until one answer arrives or three attempts have failed; only failures count.
    for (int failed = 0; !received && failed < kVersionAttempts;) {
        // A new value for each attempt, so that a cache on the way cannot answer with an older
        // version file.
        random = RandomText();
        const std::string url = state.SERVER_RES_URL + MAIN_VERSION_FILE + "?v=" + random;
        log::Error("DownloadURL: " + url);
        if (!IsWebAddress(url)) {
            // Without a package base there is nothing to ask; the attempt fails without a look-up of the name.
            ++failed;
            log::Error("Server Version ...no package base address");
            // Hands control back to the engine, since this branch has no request to wait for.
            co_await engine::NextFrame{};
            continue;
        }
        auto request = Reader().Start(engine::UrlCall{.url = url, .timeout = kVersionTimeout});
        co_await request;
        if (!request->succeeded()) {
            ++failed;
            log::Error("Server Version ..." + request->error());
            continue;
        }
        received = true;
        // The map was cleared at the start of the routine. Parsing keeps the first entry of a
        // name, so numbers left from an earlier run would win over the new ones.
        ParseVersionFile(request->text(), state.ServerResVersion);
    }
    if (!received) {
        log::Error("无法连接服务器");
        co_return;
    }
    CompareServerVersion();
    if (state.NeedDownFiles.empty()) {
        RunCallbackOnce();
        co_return;
    }
    auto& config = AppConst::Instance();
    // The player is asked only when the network is there and is not Wi-Fi. Otherwise the download
    // starts without a question.
    if (config.NetAvailable() && !config.IsWifi()) {
        ShowMessageBox(std::string(CSLanguage::TIP_NOWIFI_LOAD_TIP), std::string(CSLanguage::TIP_PROMPT),
                       std::string(CSLanguage::TIP_SURE), std::string(CSLanguage::TIP_EXIT), [this](int answer) {
                           if (answer == 0) {
                               CloseMessageBox();
                               StartDownload();
                           } else {
                               QuitApplication();
                           }
                       });
        // The routine does not wait for the dialog: it ends here, and the okay button starts the
        // download as a routine of its own.
        co_return;
    }
    StartDownload();
}

// Not to be confused with StartDownLoad, the entry point: this one starts only the download stage
// and needs NeedDownFiles to be filled.
void ResUpdate::StartDownload() { RoutineHost().StartRoutine(DownLoadResByThread()); }

std::optional<ResUpdate::PackagePlace> ResUpdate::PlaceOf(const std::string& name) {
    const std::string& bundles = shared().LOCAL_RES_OUT_PATH;
    // Cut at the first dot, not the last: "ui.main.zip" gives the folder "ui", and a name without
    // a dot is its own folder. An empty stem, as in ".zip", must be refused, because the folder
    // would then be the bundle folder itself, which CompareServerVersion would delete.
    const std::string stem = name.substr(0, name.find('.'));
    if (bundles.empty() || stem.empty()) return std::nullopt;
    auto file = files::SafeJoin(bundles, name);
    auto folder = files::SafeJoin(bundles, stem);
    if (!file || !folder) return std::nullopt;
    return PackagePlace{file->string(), folder->string()};
}

// Lists each server package whose local record is absent, has another number or lacks one of the
// two marks. Numbers are compared for equality, not order: with 5 on the server and 7 here the
// package is fetched again. Packages known only locally are left alone.
void ResUpdate::CompareServerVersion() {
    auto& state = shared();
    state.NeedDownFiles.clear();
    for (auto& [name, number] : state.ServerResVersion) {
        auto local = state.LocalResOutVersion.find(name);
        const bool current = local != state.LocalResOutVersion.end() && local->second.version == number &&
                             local->second.isFinish && local->second.isUnZip;
        if (!current) state.NeedDownFiles.push_back(name);
    }
    // Removes the old archive and the old unpacked folder, so that files dropped from the new
    // package do not linger beside it. Errors go into the error code and do not stop the flow.
    for (auto& name : state.NeedDownFiles) {
        auto place = PlaceOf(name);
        if (!place) continue;  // refused when its download starts; nothing is deleted for it
        std::error_code ignored;
        if (fs::is_regular_file(place->file, ignored)) fs::remove(place->file, ignored);
        if (fs::is_directory(place->folder, ignored)) fs::remove_all(place->folder, ignored);
    }
}

void ResUpdate::ParseVersionFile(const std::string& content, std::map<std::string, int>& map) {
    pugi::xml_document document;
    if (auto parsed = document.load_string(content.c_str()); !parsed)
        throw Error("the server version file is no XML: {}", parsed.description());
    for (auto& found : document.select_nodes("//File")) {
        auto node = found.node();
        const std::string name = node.attribute("FileName").as_string();
        const std::string number = node.attribute("Num").as_string();
        size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(number, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // std::stoi stops at the first character it cannot use: "12a" gives 12 with two of three
        // characters used and is refused here. Empty or overflowing text throws and arrives with
        // used at 0.
        if (used == 0 || used != number.size()) throw Error("the package number of {} is no number: {}", name, number);
        if (!map.emplace(name, value).second) log::Info("Dict has same key ----->" + name);
    }
}

// More lenient than the server parser: a mark counts only when spelled exactly "True", and a
// missing attribute reads as false or 0. A file that is no XML raises an error.
void ResUpdate::ParseLocalVersionFile(const std::string& path, std::map<std::string, ResReference>& map) {
    pugi::xml_document document;
    if (auto parsed = document.load_file(path.c_str()); !parsed)
        throw Error("{} is no XML: {}", path, parsed.description());
    for (auto& found : document.select_nodes("//File")) {
        auto node = found.node();
        const std::string name = node.attribute("FileName").as_string();
        ResReference record{std::string_view(node.attribute("isFinish").as_string()) == "True",
                            std::string_view(node.attribute("isUnZip").as_string()) == "True",
                            node.attribute("Num").as_int()};
        if (!map.emplace(name, record).second) log::Info("Dict has same key ----->" + name);
    }
}

// Takes the number from the server's list, or 0 for a name not on it, and rewrites the whole file.
// UnpackPackage calls this with m_lock held; taking the lock in here would deadlock, as std::mutex
// is not recursive.
void ResUpdate::UpdateLocalVersionTemp(const std::string& name, bool isFinish, bool isUnZip) {
    auto& state = *m_shared;
    auto server = state.ServerResVersion.find(name);
    state.LocalResOutVersion[name] =
        ResReference{isFinish, isUnZip, server == state.ServerResVersion.end() ? 0 : server->second};
    UpdateLocalVersionFile();
}

void ResUpdate::UpdateLocalVersionFile() {
    auto& state = *m_shared;
    pugi::xml_document document;
    auto root = document.append_child("VersionNum");
    for (auto& [name, record] : state.LocalResOutVersion) {
        auto file = root.append_child("File");
        file.append_attribute("FileName") = name.c_str();
        file.append_attribute("Num") = record.version;
        // The spelling must stay in step with ParseLocalVersionFile, which compares with "True"
        // exactly.
        file.append_attribute("isFinish") = record.isFinish ? "True" : "False";
        file.append_attribute("isUnZip") = record.isUnZip ? "True" : "False";
    }
    std::ostringstream text;
    document.save(text, "  ");
    // A failed write is only logged. The package still counts as done in this run, because the
    // record in memory is already set.
    try {
        files::WriteReplacing(state.LOCAL_RES_OUT_PATH + MAIN_VERSION_FILE, text.str());
    } catch (const std::exception& e) {
        log::Error(e.what());
    }
}

// Downloads and unpacks everything in NeedDownFiles, then either runs the waiting callback or
// shows the error dialog. The routine stays on the main thread and only polls; the blocking work
// is done in the pool's jobs.
engine::Routine ResUpdate::DownLoadResByThread() {
    auto& state = shared();
    // Without a progress panel nothing is downloaded: the panel is brought up and control passes
    // to the startRun hook.
    if (!HasProgressPanel()) {
        ShowUpdateResource();
        co_return;
    }
    {
        // A retry must not inherit the lists or the failure mark of the run before.
        std::lock_guard lock(m_lock);
        downloadError.clear();
        downloadFiles.clear();
        m_failed = false;
        m_failureInfo.clear();
    }
    downloadTotalCount = static_cast<int>(state.NeedDownFiles.size());
    SetPrompt(static_cast<float>(downloadTotalCount), 0, std::string(CSLanguage::TIP_PREPARE_LOAD));
    m_reader = &Reader();
    // Packages download on any worker; each unpacks on the first, so one downloads while the previous unpacks.
    m_downloader = std::make_unique<MultithreadingDownload>(*m_reader);
    m_downloader->Run();
    const auto started = std::chrono::steady_clock::now();
    // Taken once, so all packages of a run share one suffix: at 14:07:09 it is "?v=0709".
    const std::tm now = LocalNow();
    int index = 0;
    for (auto& name : state.NeedDownFiles) {
        ++index;
        const std::string url = fmt::format("{}{}?v={:02}{:02}", state.SERVER_RES_URL, name, now.tm_min, now.tm_sec);
        if (IsDownOK(name)) continue;
        auto place = PlaceOf(name);
        // A refused name fails the run as a whole, but the other packages are still fetched and
        // recorded.
        if (!place) {
            std::lock_guard lock(m_lock);
            const std::string error = "资源包名无效:" + name;
            downloadError.push_back(error);
            log::Error("下载错误 : {},info:{}", url, error);
            MarkFailed(url);
            continue;
        }
        std::error_code ignored;
        // Package names may contain folders, which must exist before a worker writes the file.
        fs::create_directories(fs::path(place->file).parent_path(), ignored);
        // The job runs after this loop step is over, so it owns copies of the name, the address
        // and the path.
        m_downloader->PushAction2(
            [this, index, name, url, file = place->file] { DownloadPackage(index, name, url, file); });
    }
    while (!m_downloader->IsFree()) {
        m_downloader->Update();
        const double megabytes = m_downloader->GetDownloadSpeed();
        int done = 0;
        {
            // Held just for the copy; workers need the same lock to record their results, and it
            // must not be held across the wait for the next frame.
            std::lock_guard lock(m_lock);
            done = downloadingNum;
        }
        // Shows the package being worked on, not the number finished: with 2 of 5 done the text
        // says 3 of 5.
        const text::FormatArg args[] = {int64_t{done} + 1, int64_t{downloadTotalCount}, megabytes};
        SetPrompt(static_cast<float>(downloadTotalCount), static_cast<float>(done),
                  text::FormatComposite(CSLanguage::TIP_LOADING_FILES_FORMAT, args));
        co_await engine::NextFrame{};
    }
    // The workers are joined before the pointer is cleared, because jobs reach the pool through
    // m_downloader.
    m_downloader->Stop();
    m_downloader.reset();
    log::Error("下载耗时:{}s",
               std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count());
    bool failed = false;
    std::string info;
    {
        std::lock_guard lock(m_lock);
        failed = m_failed;
        info = m_failureInfo;
    }
    // One failure is enough to withhold the callback. Packages that did finish are already
    // recorded, so a retry lists only the rest.
    if (failed) {
        ShowDownloadFileError(info);
        co_return;
    }
    RunCallbackOnce();
    // The cached bundles are released only at the end of the frame, after the callback has run.
    co_await engine::EndOfFrame{};
    CleanTempResources();
}

// Keeps the latest failure only; the full list of messages is in downloadError.
void ResUpdate::MarkFailed(const std::string& info) {
    m_failed = true;
    m_failureInfo = info;
}

// Runs on a worker of the second queue. The blocking transfer happens without the lock, so that
// neither the other workers nor the frame poll wait for it.
void ResUpdate::DownloadPackage(int index, const std::string& name, const std::string& url, const std::string& path) {
    std::string error;
    if (!m_downloader->DoDownload(index, url, path, error)) {
        std::lock_guard lock(m_lock);
        downloadError.push_back(error);
        log::Error("下载错误 : {},info:{}", url, error);
        MarkFailed(url);
        return;
    }
    log::Info(fmt::format("{1}  Download {0}Complete .", name, std::time(nullptr)));
    // Queued while this job is still running. Its worker counts as busy until then, so IsFree
    // cannot turn true between a download and its unpacking.
    m_downloader->PushAction1([this, name, url, path] { UnpackPackage(name, url, path); });
}

// Runs on worker 0 alone, so two archives are never unpacked at the same time.
void ResUpdate::UnpackPackage(const std::string& name, const std::string& url, const std::string& path) {
    log::Info(fmt::format("{1}  UnZIP {0}Complete .", name, std::time(nullptr)));
    std::string error;
    bool unpacked = false;
    // An exception takes the same path as a false result: its text becomes the error, and the run
    // is marked failed.
    try {
        unpacked = CompressUtil::UnZipFile(path, m_shared->LOCAL_DECOMPRESS_RES, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Taken after the slow unpacking. From here it covers the lists, the records and the version
    // file together.
    std::lock_guard lock(m_lock);
    if (!unpacked) {
        downloadError.push_back(error);
        log::Error("解压错误 : {},info:{}", url, error);
        MarkFailed(url);
        return;
    }
    std::error_code ignored;
    fs::remove(path, ignored);
    // Recorded only after unpacking has succeeded. If the application ends earlier, the package
    // has no finished record and is fetched again at the next start.
    UpdateLocalVersionTemp(name, true, true);
    // Despite its name this counts finished packages, and the progress bar shows it.
    ++downloadingNum;
    downloadFiles.push_back(name);
}

// The address goes to the log only; the player sees a general text. Okay begins again at
// LoadVersion, so the server is asked anew, and any other answer quits.
void ResUpdate::ShowDownloadFileError(const std::string& info) {
    log::Error("下载文件错误! " + info);
    ShowMessageBox(std::string(CSLanguage::LOAD_FILE_ERROR), std::string(CSLanguage::TIP_PROMPT),
                   std::string(CSLanguage::TIP_RELOAD), std::string(CSLanguage::TIP_EXIT), [this](int answer) {
                       if (answer == 0) {
                           log::Gated(log::Level::Error, "重新加载!");
                           CloseMessageBox();
                           RoutineHost().StartRoutine(LoadVersion());
                           return;
                       }
                       log::Gated(log::Level::Error, "Kill App");
                       QuitApplication();
                   });
}

// True for a package unpacked in the current run. Takes the lock itself, so it must not be called
// with m_lock held.
bool ResUpdate::IsDownOK(const std::string& name) {
    std::lock_guard lock(m_lock);
    return std::find(downloadFiles.begin(), downloadFiles.end(), name) != downloadFiles.end();
}

bool ResUpdate::IsDownFail(const std::string& name) {
    std::lock_guard lock(m_lock);
    return std::find(downloadError.begin(), downloadError.end(), name) != downloadError.end();
}

std::string ResUpdate::UrlNoCache(const std::string& url) {
    // Ticks of 100 ns since the first day of year 1, in local time.
    constexpr int64_t kSecondsBeforeUnixEpoch = 62'135'596'800;
    const std::tm local = LocalNow();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds / 100 gives ticks, and seconds are multiplied by 10,000,000. At Unix time 0 in a
    // zone one hour ahead of UTC the sum is (62,135,596,800 + 3,600) * 10,000,000 =
    // 621,356,004,000,000,000, which fits easily into 64 bits.
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100 +
                          (kSecondsBeforeUnixEpoch + local.tm_gmtoff) * 10'000'000;
    return url + "?data=" + std::to_string(ticks);
}

}  // namespace kv
