#include "framework/core/app_const.h"

#include "base/files.h"
#include "base/hash.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace kv {
namespace {

utsname SystemName() {
    utsname name{};
    uname(&name);
    return name;
}

std::string ProcessorDescription() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.starts_with("model name"))
            if (auto colon = line.find(':'); colon != std::string::npos)
                return std::string(text::Trim(std::string_view(line).substr(colon + 1)));
    return SystemName().machine;
}

/// An identifier of this device for this application: the machine id is hashed with the application's name, so that
/// the raw machine id never leaves the device.
std::string DeviceIdentifier() {
    auto machineId = files::TryRead("/etc/machine-id").value_or(SystemName().nodename);
    return hash::Md5Hex(std::string(text::Trim(machineId)) + std::string(AppConst::AppName));
}

std::string MemoryMegabytes() {
    auto pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return "0";
    return std::to_string(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
}

const engine::EngineOptions& Options() { return engine::Engine::Current().options(); }

}  // namespace

AppConst& AppConst::Instance() { return engine::Engine::Current().Service<AppConst>(); }

AppConst::AppConst() {
    log::SetGateOpen(false);
    m_appInfo = {
        {"system_software", [] { return std::string(SystemName().sysname) + " " + SystemName().release; }},
        {"system_hardware", [] { return std::string(SystemName().nodename); }},
        {"telecom_oper", [] { return std::string("none!"); }},
        {"network", [this] { return std::string(IsWifi() ? "wifi" : "mobile"); }},
        {"screen_width", [] { return std::to_string(Options().width); }},
        {"screen_hight", [] { return std::to_string(Options().height); }},
        {"density", [] { return std::string("1"); }},
        {"cpu_hardware", [] { return ProcessorDescription(); }},
        {"device_id", [] { return DeviceIdentifier(); }},
        {"memory", [] { return MemoryMegabytes(); }},
        {"IDFA", [] { return std::string("none!"); }},
        {"screen_orientation", [] { return std::string(Options().width >= Options().height ? "True" : "False"); }},
        {"SystemInfo_deviceModel",
         [] {
             std::string model = SystemName().machine;
             log::Error("设备名---------" + model);
             return model;
         }},
        {"Super_Login", [] { return std::string("0"); }},
    };
}

AppConst::~AppConst() { log::SetGateOpen(false); }

void AppConst::SetCanDebug(bool canDebug) {
    m_canDebug = canDebug;
    log::SetGateOpen(canDebug);
}

void AppConst::InitPath() {
    std::string data = Options().dataFolder;
    std::string package = Options().packageFolder;
    VOICE_RESOURCE_PATH = data + "/voice/";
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
    if (Options().headless) {
        log::Info("open in the browser: {}", address);
        return;
    }
    // Handed over as one argument, without a shell, so nothing in the address is run.
    char opener[] = "xdg-open";
    char* argv[] = {opener, address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
        log::Warning("cannot open the browser for {}", address);
        return;
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();  // the opener returns at once
}

std::string AppConst::GetAppInfoByKey(std::optional<std::string_view> key) {
    if (!key) return {};
    auto found = m_appInfo.find(*key);
    return found == m_appInfo.end() ? std::string() : found->second();
}

void AppConst::AddAppInfoKey(std::string key, std::function<std::string()> fact) {
    m_appInfo.insert_or_assign(std::move(key), std::move(fact));
}

}  // namespace kv
