/*
 * Sets up crash reports, the channel adapter and the voice service for one scene component, and
 * passes messages between the platform side, the adapter and the scripts. OnCreate must run first,
 * because it sets the adapter pointer that the forwarding methods use unchecked. InitPlatform then
 * starts the adapter and after it the voice service, whose login follows only a successful start.
 * Incoming messages are parsed and given to the callback registered for their type, while outgoing
 * ones leave through the adapter as JSON.
 */
#include "platform/sdk_manager.h"

#include "base/credentials.h"
#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "framework/core/util_log.h"
#include "framework/core/util_script.h"
#include "platform/channel_texts.h"
#include "platform/platform_services.h"
#include "platform/qzsdk_android.h"
#include "platform/script_answers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace kv {
namespace {

constexpr std::string_view kSdkClass = "com.test.pelurandova.SDKManager";

/// Where the component that was created last is kept for the running client.
struct SdkManagerSlot {
    // A later component overwrites this reference, so Instance() gives the newest one.
    engine::Ref<SDKManager> instance;
};

PlatformServices& Services() { return PlatformServices::Instance(); }

}  // namespace

SDKManager* SDKManager::Instance() {
    // Asking for the current engine comes after this check, so callers may use Instance() when no
    // engine runs and simply get null.
    if (!engine::Engine::Running()) return nullptr;
    auto* slot = engine::Engine::Current().FindService<SdkManagerSlot>();
    return slot ? slot->instance.get() : nullptr;
}

void SDKManager::OnCreate() {
    // Published before the other steps, so that code they reach can already find the component
    // through Instance().
    engine::Engine::Current().Service<SdkManagerSlot>().instance = engine::Ref<SDKManager>(this);
    CrashReportSetup();
    sdk = &QZSDK_Android::Instance();
    VoiceSdkSetup();
}

void SDKManager::OnDestroy() {
    // Goes out through the adapter as {"type":"ReleaseSDK"}, before the voice service is released.
    SendMessage({{"type", "ReleaseSDK"}});
    Services().voice().Release();
    if (javaInterface) {
        log::Info("Dispose javaInterface");
        javaInterface = false;
    }
}

void SDKManager::CrashReportSetup() {
    if (m_bInitCrashReport) return;
    // Set before the work, so a repeated call returns at once and the reporter is initialised once
    // per component.
    m_bInitCrashReport = true;
    auto& reporter = Services().crashReporter();
    reporter.SetDebugMode(true);
    log::Info("crash reports are set up");
    reporter.Init(CrashReportAppId());
    reporter.EnableExceptionHandler();
    // The user field reads "not logged in" until InitCrashReport puts the real user in its place.
    reporter.SetDefaults(
        {std::string(kApplicationIdentifier), engine::Engine::Current().device().appVersion(), "未登录", false});
}

void SDKManager::InitCrashReport(const std::string& user, const std::string& channel) {
    log::Info("crash reports for user {} of channel {}", user, channel);
    // Replaces the whole set of defaults, so the application id and version are given again; the
    // channel appears only in the log line above.
    Services().crashReporter().SetDefaults(
        {std::string(kApplicationIdentifier), engine::Engine::Current().device().appVersion(), user, false});
}

void SDKManager::VoiceSdkSetup() {
    const auto& cache = AppConst::Instance().VOICE_RESOURCE_PATH;
    // With an error code the file system calls report a missing or unreadable path through it
    // instead of throwing.
    std::error_code error;
    // Only an existing cache folder is emptied. One that does not exist yet is left alone here;
    // Voice::PlayVoiceRecord creates it when a download needs it.
    if (!cache.empty() && std::filesystem::is_directory(cache, error)) {
        files::RemoveContents(cache);
        std::filesystem::create_directories(cache, error);
    }
    auto& bridge = Services().bridge();
    // The platform side is told the name the scene object has at this moment, so any renaming has
    // to happen earlier.
    bridge.CallStatic(kSdkClass, "Init", {sceneObject().name()});
    bridge.CallStatic(kSdkClass, "InitVoice", {});
    javaInterface = true;
    AppConst::Instance().RemoteDiffResourceURL = GetSDKParam("RemoteDiffResourceURL");
    log::Error("AppConst.RemoteDiffResourceURL:{}", AppConst::Instance().RemoteDiffResourceURL);
}

void SDKManager::InitPlatform() {
    if (m_bInitPlatform) return;
    // Set before the start, so later calls do nothing, even if the voice service failed to start
    // the first time.
    m_bInitPlatform = true;
    sdk->Init();
    VoiceInit();
}

void SDKManager::VoiceInit() {
    const int result = Services().voice().Init(VoiceAppId(), engine::Engine::Current().device().persistentDataPath());
    // Any result other than 0 is a failure and ends the sequence here, without a login.
    if (result != 0) {
        Util::LogError(fmt::format("voice service failed to start: {}", result));
        return;
    }
    log::Info("初始化成功...{}", 0);
    VoiceLogin();
}

void SDKManager::VoiceLogin() {
    // The device id comes from the device; escaped all the same, so that the ticket stays one JSON object.
    const std::string id = nlohmann::json(engine::Engine::Current().device().uniqueId()).dump();
    // The id already carries its JSON quotes from dump(), so the format adds none: an id of a1
    // gives {"nickname":"a1", "uid":"a1"}. Doubled braces stand for single ones.
    const std::string ticket = fmt::format("{{\"nickname\":{0}, \"uid\":{0}}}", id);
    log::Error("voice login ticket: {}", ticket);
    // The callback captures nothing and asks for the service anew, so it does not depend on this
    // component still existing when the answer comes.
    Services().voice().Login(
        ticket, "1", {"0x001", "0x002"}, 0,
        [](int result, const std::string& msg, const std::string& nickname, const std::string& userId) {
            if (result != 0) {
                log::Info("{}{}", result, fmt::format("登录失败，错误消息：{0}", msg));
                return;
            }
            log::Info("登录成功，昵称:{0},用户ID:{1}", nickname, userId);
            Services().voice().SetSpeechLanguage("zh", "zh-Hans");
        });
}

void SDKManager::EnterGameSuccess() {
    sdk->EnterGameSuccess();
    // Goes to the component registered last, which need not be this one, and is skipped when there
    // is none.
    if (auto* instance = Instance()) instance->HandleNotComplete();
}

void SDKManager::SDKReleaseResource() {
    Util::Log("SDK Release Resource ");
    sdk->SDKReleaseResource();
}

std::string SDKManager::GetSTATID(int32_t id) {
    const script::Value args[] = {id};
    // The code comes from a function in the scripts' SDKManager table; when it returns no text,
    // the caller gets an empty string.
    auto code = FirstText(Util::CallMethod("SDKManager", "GetKoreaStatCode", args));
    if (!code) {
        log::Error("GetSTATID Not Exsist!!!! {}", id);
        return {};
    }
    log::Error("GetSTATID: {}", *code);
    return *code;
}

int32_t SDKManager::GetShopIDByIAPID(const std::string& iap) {
    const script::Value args[] = {iap};
    auto results = Util::CallMethod("SDKManager", "GetChargeIDByIAPID", args);
    if (!results || results->empty()) {
        log::Error("GetShopIDByIAPID Not Exsist!!!! {}", iap);
        return 0;
    }
    // Stays 0 when the script's first result is neither text nor a number, the same answer as for
    // an unknown id.
    int32_t shopId = 0;
    const auto& first = results->front();
    if (const auto* text = first.Get<std::string>()) {
        // Text that does not parse as an integer also ends as 0.
        shopId = static_cast<int32_t>(text::ParseInt(*text).value_or(0));
    } else if (first.Is<double>() || first.Is<int64_t>()) {
        // For example 2.5 becomes 2 and 3.5 becomes 4.
        const double number = std::nearbyint(first.ToNumber());  // halves to even, as the default rounding does
        // Converting a double outside the int32_t range is undefined, so the range is checked
        // first: 2147483647 passes, while 2147483648, infinity and NaN become 0.
        shopId = std::isfinite(number) && std::abs(number) < 2147483648.0 ? static_cast<int32_t>(number) : 0;
    }
    log::Error("GetShopIDByIAPID: {}", shopId);
    return shopId;
}

void SDKManager::OnMessage(std::string_view keyValues) {
    // Logged through WithoutCredentials because the raw message may hold them; log the filtered
    // text only.
    log::Info("OnMessage: {}", WithoutCredentials(keyValues));
    auto table = ReadJsonObject(keyValues);
    if (!table) return;
    auto callBack = m_dicCallBack.find(TextOf(*table, "type"));
    // A message of a type nobody registered is dropped silently, as is one that is not a JSON
    // object.
    if (callBack == m_dicCallBack.end()) return;
    // The callback may register further types while it runs, since inserting into a std::map
    // leaves this iterator valid.
    callBack->second(*table);
}

void SDKManager::SendMessage(const std::map<std::string, std::string>& table) {
    sdk->SendMessage(nlohmann::json(table).dump());
}

void SDKManager::Register(const std::string& type, CommonCallBack callBack) {
    // emplace leaves an existing entry untouched, so after the error the first callback still
    // serves the type.
    if (!m_dicCallBack.emplace(type, std::move(callBack)).second)
        throw Error("a callback for the message type \"{}\" is registered already", type);
}

void SDKManager::testPlay(const std::string&, script::LuaFunction callback) {
    // The function is passed as a parameter, not captured: the coroutine frame keeps its
    // parameters, whereas the lambda object is a temporary that is gone before the routine
    // resumes.
    StartRoutine([](script::LuaFunction callback) -> engine::Routine {
        callback("1");
        co_await engine::Seconds{5};
        // Checked again because the script function may have been let go during the wait.
        if (callback) callback("2");
    }(std::move(callback)));
}

}  // namespace kv
