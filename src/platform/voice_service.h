#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// How a recording ended. result 0 means success.
struct VoiceRecordResult {
    uint32_t duration = 0;  // milliseconds
    std::string filePath, ext;
    int result = 0;
    std::string msg;
};

/// How turning a recording into text and uploading it ended. result 0 means success.
struct SpeechResult {
    int result = 0;
    std::string msg, text, ext, url;
};

/// The voice-message service: recording, speech-to-text with upload, download and playing. Every answer arrives
/// on the main thread, on a later frame; result codes are 0 for success.
class VoiceService {
public:
    using LoginDone =
        std::function<void(int result, const std::string& msg, const std::string& nickname, const std::string& userId)>;
    using RecordDone = std::function<void(const VoiceRecordResult&)>;
    using SpeechDone = std::function<void(const SpeechResult&)>;
    using ResultDone = std::function<void(int result)>;

    virtual ~VoiceService() = default;

    /// 0 when the service is ready.
    virtual int Init(std::string_view appId, std::string_view dataFolder) = 0;
    /// ticket is a JSON object with the members nickname and uid.
    virtual void Login(std::string_view ticket, std::string_view gameServerId, std::vector<std::string> channels,
                       int readStatus, LoginDone done) = 0;
    virtual void SetSpeechLanguage(std::string_view language, std::string_view output) = 0;
    virtual void StartRecord(std::string_view filePath, std::string_view ext) = 0;
    /// Ends the recording; without a callback it is dropped and nothing is reported.
    virtual void StopRecord(RecordDone done) = 0;
    virtual void SpeechToText(std::string_view filePath, std::string_view ext, int kind, SpeechDone done) = 0;
    using UploadDone = std::function<void(int result, const std::string& url)>;
    virtual void Upload(std::string_view filePath, UploadDone done) = 0;
    virtual void Download(std::string_view url, std::string_view filePath, std::string_view fileId,
                          ResultDone done) = 0;
    /// Plays a local file, or the file at url when filePath is empty.
    virtual void Play(std::string_view filePath, std::string_view url, std::string_view ext, ResultDone done) = 0;
    virtual void StopPlaying() = 0;
    virtual void Release() = 0;
};

}  // namespace kv
