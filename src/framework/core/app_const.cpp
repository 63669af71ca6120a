/*
 * Holds the configuration as a service of the running engine and answers questions about the
 * device when they are asked. The facts for scripts are stored as functions in a map, so each
 * lookup computes its answer afresh. The debug switch drives the log gate, and the data paths stay
 * unset until InitPath runs.
 */
#include "framework/core/app_const.h"

#include "base/log.h"
#include "engine/core/engine.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

// POSIX leaves this declaration to the program; the spawned opener inherits the environment
// through it.
extern char** environ;

namespace kv {
namespace {

engine::Engine& Running() { return engine::Engine::Current(); }
engine::Device& TheDevice() { return Running().device(); }

}  // namespace

AppConst& AppConst::Instance() { return engine::Engine::Current().Service<AppConst>(); }

AppConst::AppConst() {
    // The gate lives outside this object, so it is closed explicitly to agree with m_canDebug,
    // which starts false.
    log::SetGateOpen(false);
    // Captures the pointer, not the characters, so pass only text that outlives the map, such as a
    // literal.
    auto fixed = [](const char* text) { return [text] { return std::string(text); }; };
    // The "network" entry captures this, so a copy of the object would carry a function still
    // bound to the original.
    m_appInfo = {
        {"system_software", [] { return TheDevice().operatingSystem(); }},
        {"system_hardware", [] { return TheDevice().name(); }},
        {"telecom_oper", fixed("none!")},
        {"network", [this] { return std::string(IsWifi() ? "wifi" : "mobile"); }},
        {"screen_width", [] { return std::to_string(TheDevice().screenWidth()); }},
        {"screen_hight", [] { return std::to_string(TheDevice().screenHeight()); }},
        {"density", fixed("1")},
        {"cpu_hardware", [] { return TheDevice().processor(); }},
        {"device_id", [] { return TheDevice().uniqueId(); }},
        {"memory", [] { return std::to_string(TheDevice().memoryMegabytes()); }},
        {"IDFA", fixed("none!")},
        // The game runs in landscape only, which a wider screen reports.
        {"screen_orientation",
         [] { return std::string(TheDevice().screenWidth() >= TheDevice().screenHeight() ? "True" : "False"); }},
        {"SystemInfo_deviceModel",
         [] {
             log::Error("设备名---------" + TheDevice().model());
             return TheDevice().model();
         }},
        {"Super_Login", fixed("0")},
    };
}

AppConst::~AppConst() { log::SetGateOpen(false); }

void AppConst::SetCanDebug(bool canDebug) {
    // Flag and gate must change together; setting m_canDebug alone would leave the log output as
    // it was.
    m_canDebug = canDebug;
    log::SetGateOpen(canDebug);
}

bool AppConst::NetAvailable() const { return TheDevice().reachability() != engine::NetworkReachability::None; }

bool AppConst::IsWifi() const { return TheDevice().reachability() == engine::NetworkReachability::Wifi; }

void AppConst::InitPath() {
    std::string data = TheDevice().persistentDataPath();
    std::string package = Running().options().packageFolder;
    VOICE_RESOURCE_PATH = data + "/voice/";
    // With a data folder of "/d" the root becomes "/d/korvalesta/" and the bundle path
    // "/d/korvalesta/ab/". The root must be set first, because the next line dereferences it.
    m_dataRootPath = data + "/" + std::string(AppName) + "/";
    m_dataBundlePath = *m_dataRootPath + std::string(AssetDirname) + "/";
    m_streamingAssetsPath = package + "/ANDROID/";
    // The packaged data is a plain folder here, so direct bundle loading reads it where it lies.
    m_streamingLoadPath = m_streamingAssetsPath;
}

void AppConst::OpenOutURL(std::string_view url) {
    std::string address(url);
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        log::Warning("not opened, since it is no web address: {}", address);
        return;
    }
    if (Running().options().headless) {
        log::Info("open in the browser: {}", address);
        return;
    }
    // Handed over as one argument, without a shell, so nothing in the address is run.
    char opener[] = "xdg-open";
    // The argument list needs a closing null and writable, terminated text, which the local copy
    // of the view provides.
    char* argv[] = {opener, address.data(), nullptr};
    pid_t child = 0;
    // Failure comes back as the returned error number, not through errno.
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
        log::Warning("cannot open the browser for {}", address);
        return;
    }
    // Collects the exit status so that no zombie process remains, on its own thread so that the
    // caller does not wait.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();  // the opener returns at once
}

std::string AppConst::GetAppInfoByKey(std::optional<std::string_view> key) {
    if (!key) return {};
    // The map's transparent comparator lets the view be looked up without building a string.
    auto found = m_appInfo.find(*key);
    return found == m_appInfo.end() ? std::string() : found->second();
}

void AppConst::AddAppInfoKey(std::string key, std::function<std::string()> fact) {
    // An existing key is replaced, built-in ones included: adding "density" would supersede the
    // fixed "1".
    m_appInfo.insert_or_assign(std::move(key), std::move(fact));
}

}  // namespace kv
