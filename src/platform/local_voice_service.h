#pragma once

#include "engine/core/ref.h"
#include "platform/voice_service.h"

#include <memory>
#include <string>

namespace kv {

namespace engine {
class AudioCapture;
class AudioSource;
}  // namespace engine

/// The voice service on a desktop: records from the sound input device into a WAV file, uploads recordings to and
/// downloads messages from the voice-file server, and plays them through the engine's sound. It recognises no
/// speech, so every recognised text is empty. Without an input device, stopping a recording reports failure.
class LocalVoiceService final : public VoiceService {
public:
    /// server: scheme, host and port of the voice-file server.
    explicit LocalVoiceService(std::string server);
    LocalVoiceService(const LocalVoiceService&) = delete;
    ~LocalVoiceService() override;

    int Init(std::string_view appId, std::string_view dataFolder) override;
    void Login(std::string_view ticket, std::string_view gameServerId, std::vector<std::string> channels,
               int readStatus, LoginDone done) override;
    void SetSpeechLanguage(std::string_view language, std::string_view output) override;
    void StartRecord(std::string_view filePath, std::string_view ext) override;
    void StopRecord(RecordDone done) override;
    void SpeechToText(std::string_view filePath, std::string_view ext, int kind, SpeechDone done) override;
    void Upload(std::string_view filePath, UploadDone done) override;
    void Download(std::string_view url, std::string_view filePath, std::string_view fileId, ResultDone done) override;
    void Play(std::string_view filePath, std::string_view url, std::string_view ext, ResultDone done) override;
    void StopPlaying() override;
    void Release() override;

private:
    /// Runs on the next frame, so that every answer comes on the main thread after the call returned.
    void Later(std::function<void()> answer);
    void OnFrame();
    void PlayBytes(const std::string& bytes, ResultDone done);

    std::string m_server;
    std::unique_ptr<engine::AudioCapture> m_capture;
    bool m_recording = false;
    double m_recordStart = 0;
    std::string m_recordPath, m_recordExt;
    engine::Ref<engine::AudioSource> m_player;
    ResultDone m_playDone;
    std::vector<std::function<void()>> m_later;
    int m_hook = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // watched by answers that come later
};

}  // namespace kv
