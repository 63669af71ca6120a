/*
 * Offers the scripts the voice operations: recording, recognition, download and playback, with
 * results handed to an optional script function. Recording goes through the SDK manager, while
 * stopping playback and downloading go straight to the voice service. Answers arrive in callbacks
 * that copy what they need, since the calling method may have returned by then. Script functions
 * are called through Report, except in doSubAction, which calls its function directly.
 */
#include "platform/voice.h"

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "framework/core/app_const.h"
#include "framework/core/util_log.h"
#include "platform/platform_services.h"
#include "platform/sdk_manager.h"

#include <fmt/format.h>

#include <filesystem>

namespace kv {
namespace {

SDKManager& Manager() {
    auto* manager = SDKManager::Instance();
    // Raised to the script that made the call. Later callbacks ask SDKManager::Instance()
    // themselves and give up quietly instead.
    if (!manager) throw Error("no SDK manager runs for the voice tool");
    return *manager;
}

/// Calls the script function when there is one; an error in it is logged, since the answer came on a frame of
/// its own and no caller is left to raise it to.
template <class... Args>
void Report(const std::optional<script::LuaFunction>& func, Args&&... args) {
    // Two cases count as no function: none was passed, or the handle that was passed is empty.
    if (!func || !*func) return;
    try {
        (*func)(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        log::Error("a voice callback failed: {}", e.what());
    }
}

}  // namespace

void Voice::StartVoiceRecord(const std::string& ext) { Manager().StartVoiceRecord(ext); }

void Voice::CancelVoiceRecord() { Manager().CancelVoiceRecord(); }

void Voice::FinishVoiceRecord(std::optional<script::LuaFunction> func) {
    // The script function's first argument tells the outcome: -2 when stopping the recording
    // failed, -1 when recognition failed, 0 on success. The -2 answer has three arguments, the
    // other two have five.
    Manager().FinishVoiceRecord([func](const VoiceRecordResult& data) {
        if (data.result != 0) {
            Report(func, -2, "", 0.0f);
            Util::LogError(fmt::format("停止录音返回失败:{}  ext:{}  result :{}  data.msg:{}", data.filePath, data.ext,
                                       data.result, data.msg));
            return;
        }
        log::Info("停止录音返回:{}  ext:{}  result :{}  data.msg:{}", data.filePath, data.ext, data.result, data.msg);
        // Taken out now because the recognition result is reported later, when data is no longer
        // at hand.
        const float duration = static_cast<float>(data.duration);
        // Looked up again, since the manager may have gone while the recording was being stopped;
        // in that case the script function is not called.
        auto* manager = SDKManager::Instance();
        if (!manager) return;
        manager->TranslatingVoiceToText(data.filePath, data.ext, [func, duration](const SpeechResult& speech) {
            if (speech.result != 0) {
                Report(func, -1, speech.url, duration, "", speech.ext);
                log::Info("识别失败，原因:{}", speech.msg);
                return;
            }
            log::Info("识别成功，识别内容:{} url : {} ext:{}", speech.text, speech.url, speech.ext);
            if (!func) return;
            Util::Log("上传成功:" + speech.url);
            Report(func, 0, speech.url, duration, speech.text, speech.ext);
        });
    });
}

// Needs no SDK manager, so it does not throw when none runs.
void Voice::StopPlaying() { PlatformServices::Instance().voice().StopPlaying(); }

void Voice::PlayVoiceRecord(const std::string& url, std::optional<script::LuaFunction> func) {
    const std::string folder = AppConst::Instance().VOICE_RESOURCE_PATH;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The file name comes from another player's address: only a plain name inside the cache folder will do.
    const std::string name = std::filesystem::path(url).filename().string();
    auto target = files::SafeJoin(folder, name);
    // An address ending in a slash has an empty file name, and one ending in two dots gives "..",
    // so these are turned away along with anything SafeJoin refuses.
    if (name.empty() || name == "." || name == ".." || !target) {
        log::Info("下载失败");
        return;
    }
    const std::string localFile = target->string();
    auto& service = PlatformServices::Instance().voice();
    // The address travels with the callback because the script function gets it back as its first
    // argument, to tell which message the answer belongs to.
    service.Download(url, localFile, name, [func, url, localFile](int result) {
        if (result != 0) {
            log::Info("下载失败");
            return;
        }
        // The script hears "1" once the file is there, before playback starts, and later "2" if it
        // played or "0" if playback failed. A failed download is only logged.
        Report(func, url, "1");
        PlatformServices::Instance().voice().Play(
            localFile, "", "", [func, url](int played) { Report(func, url, played != 0 ? "0" : "2"); });
    });
}

void Voice::Test() { Util::Log("test voice "); }

void Voice::doSubAction(const script::ValueList& args) {
    // Expects a function and then a number written as text; fewer or other arguments end the call
    // without an answer.
    if (args.size() < 2) return;
    const auto* func = args[0].Get<script::LuaFunction>();
    const auto* number = args[1].Get<std::string>();
    if (!func || !number) return;
    // Text that is not a number counts as 0. With "7" the function gets 0, an address ending in 7,
    // the duration 7.0 and a fixed text.
    const int64_t n = text::ParseInt(*number).value_or(0);
    (*func)(0, fmt::format("http://voice.test/{}", n), static_cast<double>(n),
            "内网测试语音返回结果内网测试语音返回结果内网测试语音返回结果");
}

void Voice::PlayRemoteVoiceRecord(const std::string& recordPath, std::optional<script::LuaFunction> func) {
    Manager().PlayVoiceRecord(recordPath, [func, recordPath](int result) {
        log::Info(result != 0 ? "播放失败" : "播放成功");
        // The function gets the path back whether playback worked or not; the result itself
        // appears only in the log.
        Report(func, recordPath);
    });
}

}  // namespace kv
