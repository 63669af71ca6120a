/*
 * Records, uploads, downloads and plays voice messages with the engine's audio and URL services.
 * Results known at once go through Later, whose queue OnFrame empties at the start of a frame, so
 * the caller has returned by then; network results come from the URL reader's callbacks.
 * StartRecord comes before StopRecord, and OnFrame polls the capture in between. One message plays
 * at a time, with its callback kept in m_playDone until OnFrame sees the player stop.
 */
#include "platform/local_voice_service.h"

#include "base/files.h"
#include "base/hash.h"
#include "base/log.h"
#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/url_reader.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace kv {
namespace {

engine::UrlReader& Reader() { return engine::Engine::Current().Service<engine::UrlReader>(); }

bool Answered(const engine::UrlRequest& request) {
    // A transfer can succeed and still carry an error status such as 404, so the status is tested
    // too.
    return request.succeeded() && request.status() >= 200 && request.status() < 300;
}

// Only the last part of the path is sent: "voice/a.wav" gives "a.wav".
std::string NameOf(std::string_view path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

LocalVoiceService::LocalVoiceService(std::string server) : m_server(std::move(server)) {
    m_hook = engine::Engine::Current().AddFrameHook(engine::Engine::FramePoint::BeginFrame, [this] { OnFrame(); });
}

LocalVoiceService::~LocalVoiceService() {
    // The hook calls OnFrame on this object, so it has to go before the members do.
    if (engine::Engine::Running()) engine::Engine::Current().RemoveFrameHook(m_hook);
}

int LocalVoiceService::Init(std::string_view, std::string_view) { return 0; }

void LocalVoiceService::Login(std::string_view ticket, std::string_view, std::vector<std::string>, int,
                              LoginDone done) {
    auto parsed = nlohmann::json::parse(ticket, nullptr, false);
    if (!parsed.is_object()) {
        Later([done] { done(1, "the ticket is not a JSON object", "", ""); });
        return;
    }
    // A missing member gives the empty text and the login still succeeds: {"uid":"7"} answers with
    // code 0, an empty nickname and "7".
    std::string nickname = parsed.value("nickname", std::string());
    std::string userId = parsed.value("uid", std::string());
    Later([done, nickname, userId] { done(0, "", nickname, userId); });
}

void LocalVoiceService::SetSpeechLanguage(std::string_view, std::string_view) {}

void LocalVoiceService::StartRecord(std::string_view filePath, std::string_view ext) {
    m_capture = engine::AudioCapture::Open();
    // This is set even when no device could be opened, which lets StopRecord tell a missing device
    // from a stop without a start.
    m_recording = true;
    m_recordStart = engine::Engine::Current().time().realtimeSinceStartup();
    m_recordPath = filePath;
    m_recordExt = ext;
}

void LocalVoiceService::StopRecord(RecordDone done) {
    // The capture and the flag are taken first, so the recording ends even without a callback. In
    // that case no file is written.
    auto capture = std::move(m_capture);
    const bool wasRecording = std::exchange(m_recording, false);
    if (!done) return;
    // The result starts as a failure, with -1 and no duration; only a completed write changes it
    // to 0.
    VoiceRecordResult result{0, m_recordPath, m_recordExt, -1, ""};
    if (!wasRecording) {
        result.msg = "no recording runs";
    } else if (!capture) {
        result.msg = "no sound input device";
    } else {
        auto samples = capture->Stop();
        // An exception must not leave this method, or the callback would never be queued. Its text
        // becomes the message instead.
        try {
            engine::WriteWav(m_recordPath, samples, engine::AudioCapture::kFrequency);
            result.result = 0;
            // The length is in milliseconds, and multiplying before dividing keeps parts of a
            // second. Were kFrequency 16000, 24000 samples would give 1500.
            result.duration = static_cast<uint32_t>(samples.size() * 1000 / engine::AudioCapture::kFrequency);
        } catch (const std::exception& e) {
            result.msg = e.what();
        }
    }
    Later([done, result] { done(result); });
}

void LocalVoiceService::Upload(std::string_view filePath, UploadDone done) {
    auto bytes = files::TryRead(std::filesystem::path(filePath));
    if (!bytes) {
        Later([done] { done(-1, ""); });
        return;
    }
    // The form carries the bytes as Base64 text, four characters for every three bytes.
    Reader().PostForm(m_server + "/voice/upload", {{"name", NameOf(filePath)}, {"data", hash::Base64Encode(*bytes)}},
                      [done](const engine::UrlRequest& request) {
                          // The whole response body is passed on as the address of the recording.
                          if (Answered(request))
                              done(0, request.text());
                          else
                              done(-1, "");
                      });
}

void LocalVoiceService::SpeechToText(std::string_view filePath, std::string_view ext, int, SpeechDone done) {
    // The view may be gone when the upload answers, so the callback keeps its own copy.
    std::string extText(ext);
    Upload(filePath, [done, extText](int result, const std::string& url) {
        if (result != 0)
            done({-1, "the recording could not be uploaded", "", extText, url});
        else
            done({0, "", "", extText, url});  // no speech is recognised here: the text stays empty
    });
}

void LocalVoiceService::Download(std::string_view url, std::string_view filePath, std::string_view, ResultDone done) {
    Reader().Download(std::string(url), std::filesystem::path(filePath),
                      [done](const engine::UrlRequest& request) { done(Answered(request) ? 0 : -1); });
}

void LocalVoiceService::Play(std::string_view filePath, std::string_view url, std::string_view, ResultDone done) {
    // A file path takes precedence: if that file cannot be read the answer is -1, and the url is
    // not tried.
    if (!filePath.empty()) {
        auto bytes = files::TryRead(std::filesystem::path(filePath));
        if (!bytes) {
            Later([done] { done(-1); });
            return;
        }
        PlayBytes(*bytes, std::move(done));
        return;
    }
    // The answer may come after this service was replaced; it then plays nothing and reports failure.
    Reader().Get(std::string(url),
                 [alive = std::weak_ptr<bool>(m_alive), this, done](const engine::UrlRequest& request) {
                     // The weak pointer has to be tested before PlayBytes uses this. The callbacks
                     // of Upload and Download need no such test, since they hold only done.
                     if (!alive.lock() || !Answered(request)) {
                         done(-1);
                         return;
                     }
                     PlayBytes(request.text(), done);
                 });
}

void LocalVoiceService::PlayBytes(const std::string& bytes, ResultDone done) {
    // The clip is loaded before the old playback is stopped, so unreadable bytes leave the current
    // message playing.
    auto clip = engine::AudioClip::Load("voice message", bytes);
    if (!clip) {
        Later([done] { done(-1); });
        return;
    }
    // A message cut short here gets no answer, because StopPlaying drops its callback.
    StopPlaying();
    auto* player = m_player.get();
    if (!player) {
        auto& object = engine::SceneObject::Create("VoicePlayer");
        object.DontDestroyOnLoad();
        player = &object.AddComponent<engine::AudioSource>();
        m_player = engine::Ref<engine::AudioSource>(player);
    }
    player->SetClip(std::move(clip));
    player->Play();
    // This must come after StopPlaying, which clears m_playDone.
    m_playDone = std::move(done);
}

void LocalVoiceService::StopPlaying() {
    // The callback goes first, so OnFrame does not report a stopped message as played to its end.
    m_playDone = nullptr;
    if (auto* player = m_player.get()) player->Stop();
}

void LocalVoiceService::Release() {
    // The queue of Later and the frame hook stay, so answers already queued are still delivered
    // after a release.
    StopPlaying();
    m_capture.reset();
    m_recording = false;
}

void LocalVoiceService::Later(std::function<void()> answer) { m_later.push_back(std::move(answer)); }

void LocalVoiceService::OnFrame() {
    if (m_capture) m_capture->Poll();
    if (m_playDone) {
        auto* player = m_player.get();
        // The callback is moved out before it runs, so it can start another message and set
        // m_playDone anew. It gets 0 when the player has stopped and -1 when the player is gone.
        if (!player || !player->isPlaying()) std::exchange(m_playDone, nullptr)(player ? 0 : -1);
    }
    // An answer may call Later again; its entry lands in the emptied queue and runs on the next
    // frame.
    auto answers = std::exchange(m_later, {});
    for (auto& answer : answers) answer();
}

}  // namespace kv
