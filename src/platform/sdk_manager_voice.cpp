// The voice operations of the SDK manager, which the voice tool calls.
#include "base/log.h"
#include "engine/core/engine.h"
#include "framework/core/util_log.h"
#include "platform/platform_services.h"
#include "platform/sdk_manager.h"

#include <fmt/format.h>

namespace kv {
namespace {

VoiceService& Voice() { return PlatformServices::Instance().voice(); }

}  // namespace

std::string SDKManager::RecordFile() {
    // There is one fixed file name, so successive recordings share the same path.
    return fmt::format("{0}/{1}.amr", engine::Engine::Current().device().persistentDataPath(), "test");
}

void SDKManager::StartVoiceRecord(std::string_view ext) { Voice().StartRecord(RecordFile(), ext); }

void SDKManager::CancelVoiceRecord() {
    Util::Log("取消录音");
    // With no callback the result goes nowhere, so a cancelled recording is not sent on to
    // recognition.
    Voice().StopRecord(nullptr);
}

void SDKManager::FinishVoiceRecord(VoiceService::RecordDone callback) { Voice().StopRecord(std::move(callback)); }

void SDKManager::FinishVoiceRecord() {
    // The service answers later, perhaps after the component is gone, so the callback tests a
    // reference instead of holding this.
    engine::Ref<SDKManager> self(this);
    FinishVoiceRecord([self](const VoiceRecordResult& data) {
        if (auto* manager = self.get()) manager->StopRecordResponse(data);
    });
}

void SDKManager::StopRecordResponse(const VoiceRecordResult& data) {
    // No file means nothing was recorded, and recognition is not started.
    if (data.filePath.empty()) return;
    log::Info("停止录音返回:{}  ext:{}  result :{}  data.msg:{}", data.filePath, data.ext, data.result, data.msg);
    TranslatingVoiceToText(data.filePath);
}

void SDKManager::TranslatingVoiceToText(std::string_view, std::string_view ext, VoiceService::SpeechDone callback) {
    log::Info("开始识别语音文字");
    // Reads the fixed file that StartVoiceRecord writes, whatever path the caller passes; the path
    // is not used.
    Voice().SpeechToText(RecordFile(), ext, 0, std::move(callback));
}

void SDKManager::TranslatingVoiceToText(std::string_view recordPath) {
    // This form has no caller waiting for the text, so the outcome is only logged.
    TranslatingVoiceToText(recordPath, "", [](const SpeechResult& result) {
        if (result.result != 0)
            log::Info("识别失败，原因:{}", result.msg);
        else
            log::Info("识别成功，识别内容:{}", result.text);
    });
}

void SDKManager::PlayVoiceRecord(std::string_view recordPath, VoiceService::ResultDone callback) {
    // The path goes in as the second argument with the first left empty; Voice::PlayVoiceRecord
    // does the opposite for a file it has downloaded.
    Voice().Play("", recordPath, "", std::move(callback));
}

void SDKManager::PlayVoiceRecord(std::string_view recordPath) {
    PlayVoiceRecord(recordPath, [](int result) { log::Info(result != 0 ? "播放失败" : "播放成功"); });
}

void SDKManager::UploadVoiceRecord(std::string_view path, VoiceService::UploadDone callback) {
    Voice().Upload(path, std::move(callback));
}

}  // namespace kv
