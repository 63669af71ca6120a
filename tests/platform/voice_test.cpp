/*
 * Exercises voice recording, playback and upload from Lua and C++ against the loopback server,
 * without a microphone: where a recording is needed, the test writes its own WAV file. Lua
 * callbacks append to a global table named outcomes, which OutcomesAfter polls while it runs
 * frames; C++ callbacks fill local variables that are polled the same way. Each wait ends after 20
 * seconds, so a lost answer fails a check instead of hanging.
 */
#include "engine/audio/audio_capture.h"
#include "platform_client.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kv {
namespace {

using testing::PlatformClient;

/// Runs frames until the scripts' `outcomes` table holds count entries, waiting for loopback HTTP in between.
std::string OutcomesAfter(PlatformClient& client, size_t count) {
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < until;) {
        // Count and text are read in one script call, before the next frame, so an outcome that is
        // already there costs no waiting.
        auto got = client.host.Lua("return #outcomes, table.concat(outcomes, ';')");
        if (static_cast<size_t>(got.at(0).ToNumber()) >= count) return got.at(1).ToText();
        client.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // On timeout the partial list is returned, so the failed comparison shows what did arrive.
    return client.host.Lua("return table.concat(outcomes, ';')").at(0).ToText();
}

TEST(VoiceTool, WithoutAnInputDeviceFinishingReportsTheStopFailure) {
    PlatformClient client;
    client.host.Lua(R"(
        outcomes = {}
        voice = ZuravodadO.Tool.Voice.New()
        voice:StartVoiceRecord("chat")
        voice:FinishVoiceRecord(function(...) outcomes[#outcomes + 1] = table.concat({...}, ",") end)
        voice:FinishVoiceRecord()
        assert(tostring(voice) == "ZuravodadO.Tool.Voice")
    )");
    // The callback's arguments joined by commas: -2, an empty text and 0. The second finish has no
    // callback and must not raise an error.
    EXPECT_EQ(OutcomesAfter(client, 1), "-2,,0");
}

TEST(VoiceTool, DownloadsAMessageAndPlaysIt) {
    PlatformClient client;
    const auto recording = client.data / "hello.wav";
    engine::WriteWav(recording, std::vector<int16_t>(1600, 1000), engine::AudioCapture::kFrequency);
    std::string url;
    PlatformServices::Instance().voice().Upload(recording.string(), [&](int result, const std::string& address) {
        EXPECT_EQ(result, 0);
        url = address;
    });
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < until && url.empty();) {
        client.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(url.empty());

    testing::LogCapture log;
    // The doubled braces become one Lua pair when fmt formats the text; the single pair takes the
    // uploaded address.
    client.host.Lua(fmt::format(R"(
        outcomes = {{}}
        local voice = ZuravodadO.Tool.Voice.New()
        voice:PlayVoiceRecord("{}", function(url, state) outcomes[#outcomes + 1] = state end)
        voice:PlayVoiceRecord("http://127.0.0.1:1/voice/..", function(url, state) outcomes[#outcomes + 1] = "bad" end)
    )",
                                url));
    // Both entries come from the first address; the second one must fail without calling back,
    // which would add "bad", and shows in the log.
    EXPECT_EQ(OutcomesAfter(client, 2), "1;2");
    EXPECT_TRUE(log.Contains("下载失败"));
    // The cached file bears the last part of the address as its name.
    const auto cached =
        std::filesystem::path(AppConst::Instance().VOICE_RESOURCE_PATH) / std::filesystem::path(url).filename();
    EXPECT_EQ(files::Read(cached), files::Read(recording));
}

TEST(VoiceTool, AFinishedRecordingIsUploadedWithAnEmptyText) {
    PlatformClient client;
    // A recording as the device would leave it: the recognition road uploads it and names its address.
    engine::WriteWav(SDKManager::RecordFile(), std::vector<int16_t>(800, 0), engine::AudioCapture::kFrequency);
    std::vector<SpeechResult> results;
    client.manager->TranslatingVoiceToText("", "chat", [&](const SpeechResult& result) { results.push_back(result); });
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < until && results.empty();) {
        client.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, 0);
    EXPECT_EQ(results[0].text, "");
    // The second argument of the call comes back unchanged as ext.
    EXPECT_EQ(results[0].ext, "chat");
    EXPECT_TRUE(results[0].url.starts_with(client.server.BaseUrl() + "/voice/")) << results[0].url;
}

}  // namespace
}  // namespace kv
