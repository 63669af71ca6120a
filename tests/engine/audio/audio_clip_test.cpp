/*
 * Encodes generated sine tones as WAV or Ogg Vorbis in memory, decodes them as clips and compares
 * the properties and peak level. Damaged input goes through both entry points: FromBytes throws,
 * while Load returns null and leaves an error in the log.
 */
#include "engine/audio/audio_clip.h"

#include "base/error.h"
#include "sound_files.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::engine;
using kv::testing::Sine;

TEST(AudioClip, DecodesWavAndOggVorbisFromMemory) {
    const struct {
        const char* format;
        int channels, frequency;
        double seconds;
    } cases[] = {{"wav", 1, 44100, 1.0}, {"wav", 2, 22050, 0.5}, {"ogg", 1, 44100, 0.25}, {"ogg", 2, 48000, 1.5}};
    for (auto [format, channels, frequency, seconds] : cases) {
        auto samples = Sine(440, seconds, frequency, channels);
        auto bytes = std::string(format) == "wav" ? kv::testing::WavFile(samples, channels, frequency)
                                                  : kv::testing::VorbisFile(samples, channels, frequency);
        auto clip = AudioClip::FromBytes("tone", bytes);
        SCOPED_TRACE(::testing::Message() << format << " " << channels << " ch " << frequency << " Hz");
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(clip->channels(), channels);
        EXPECT_EQ(clip->frequency(), frequency);
        // The count is per channel, not per stored value: half a second of stereo at 22,050 Hz is
        // 11,025 samples, though the data holds twice as many numbers.
        EXPECT_EQ(clip->samples(), static_cast<int64_t>(seconds * frequency));
        EXPECT_NEAR(clip->length(), seconds, 1e-6);
        // Lossy coding keeps the tone: the peak stays near the amplitude of 0.5.
        auto peak = *std::max_element(clip->data().begin(), clip->data().end());
        // Samples are 16-bit, so 32767 stands for 1.0 and the accepted peak lies between about
        // 14,745 and 18,022.
        EXPECT_NEAR(peak / 32767.0, 0.5, 0.05);
    }
}

TEST(AudioClip, ADamagedSoundIsRefusedWithOneClearLine) {
    const std::string wav = kv::testing::WavFile(Sine(440, 0.1, 8000), 1, 8000);
    const std::string ogg = kv::testing::VorbisFile(Sine(440, 0.5, 22050), 1, 22050);
    // A plain PCM WAV header takes 44 bytes, so this keeps the format description and drops the
    // sound.
    std::string headerOnly = wav.substr(0, 44);
    std::string quad = kv::testing::WavFile(std::vector<int16_t>(400), 4, 8000);
    std::string oggGarbled = ogg;
    // XOR with a nonzero value changes every byte it touches. Starting a third of the way in
    // leaves the start of the stream intact, so the damage falls in the body.
    for (size_t i = ogg.size() / 3; i < ogg.size(); i += 7) oggGarbled[i] = static_cast<char>(oggGarbled[i] ^ 0x5A);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"not a sound", "hello, this is text"},
                 {"no samples", headerOnly},
                 {"four channels", quad},
                 {"only the Ogg headers", ogg.substr(0, 200)}};
    for (auto& [what, bytes] : cases) {
        // A fresh capture for each case keeps the counts apart. Both calls below run under it, and
        // together they may log just one error.
        kv::testing::LogCapture log;
        EXPECT_THROW(AudioClip::FromBytes("bad", bytes), Error) << what;
        EXPECT_EQ(AudioClip::Load("bad", bytes), nullptr) << what;
        ASSERT_EQ(log.Errors().size(), 1u) << what;
        EXPECT_NE(log.Errors()[0].find("'bad'"), std::string::npos) << log.Errors()[0];
    }
    // A garbled Vorbis body decodes to noise or fails, but never takes the process down.
    kv::testing::LogCapture log;
    auto clip = AudioClip::Load("garbled", oggGarbled);
    // Both outcomes are accepted: the decoder may get through without an error, or Load reports
    // one failure.
    EXPECT_LE(log.Errors().size(), 1u);
}
