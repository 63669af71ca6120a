/*
 * Runs an engine at a fixed step of 1/30 s and measures the stereo mix that each frame produces.
 * The fixture places one listener and builds sources that play a 300 Hz tone; Frame advances the
 * engine and Measure turns the mix into loudness per side. Most tests compare loudness ratios or
 * count audible frames, so timing follows the engine's clock and not the wall clock. The last test
 * uses its own engine, which is not headless, to cover a missing output device.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "sound_files.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kv::engine;
using kv::testing::Sine;
using kv::testing::WavFile;

namespace {

constexpr int kRate = 44100;
// 44,100 / 30 = 1,470 samples per side; the mix holds twice that many floats, left and right
// alternating.
constexpr int kFrameSamples = 1470;  // 1/30 s

/// What one frame mixed: the loudness of each side, and how much of it is the test tone.
struct Level {
    double left = 0, right = 0;
    double toneShare = 0;
    // The root mean square of the two sides, so equal sides give the same figure as one side
    // alone.
    double both() const { return std::sqrt((left * left + right * right) / 2); }
};

// Loudness is the root mean square of each side, while toneShare looks at the left side only. An
// empty mix returns zeros, which avoids a division by zero.
Level Measure(std::span<const float> mix, double toneHertz) {
    Level level;
    const size_t frames = mix.size() / 2;
    if (frames == 0) return level;
    double re = 0, im = 0;
    for (size_t i = 0; i < frames; ++i) {
        level.left += mix[2 * i] * mix[2 * i];
        level.right += mix[2 * i + 1] * mix[2 * i + 1];
        const double phase = 2 * std::numbers::pi * toneHertz * static_cast<double>(i) / kRate;
        // Correlating with both cosine and sine makes the result independent of the phase at which
        // the tone starts.
        re += mix[2 * i] * std::cos(phase);
        im += mix[2 * i] * std::sin(phase);
    }
    // A pure tone of loudness r has a correlation of r * sqrt(2) * frames / 2 at its own frequency.
    const double energy = level.left;
    // The tone share needs the plain sum of squares, so energy was copied before this line
    // overwrites it. For a pure tone of amplitude A over n samples, energy is A^2 * n / 2 and re^2
    // + im^2 is A^2 * n^2 / 4, which makes the share 1.
    level.left = std::sqrt(level.left / frames);
    level.right = std::sqrt(level.right / frames);
    level.toneShare = energy > 0 ? 2 * (re * re + im * im) / (energy * frames) : 0;
    return level;
}

class AudioMix : public ::testing::Test {
protected:
    // One frame holds 300 / 30 = 10 periods, so at normal pitch each frame starts at the same
    // phase and equal settings measure equally loud from frame to frame.
    static constexpr double kTone = 300;  // whole periods in every frame of 1,470 samples

    // Pass false for play when pitch or start time must be set before the sound begins. The
    // returned reference belongs to the scene object, so it must not be used once that object is
    // gone.
    AudioSource& Source(Vector3 at, float seconds = 1, bool play = true) {
        auto& object = SceneObject::Create("speaker");
        object.transform().SetPosition(at);
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip(Tone(seconds));
        if (play) source.Play();
        return source;
    }
    AudioClipPtr Tone(float seconds) {
        return AudioClip::FromBytes("tone", WavFile(Sine(kTone, seconds, kRate), 1, kRate));
    }
    Level Frame() {
        engine.RunFrame();
        return Measure(AudioSystem::Current().lastMix(), kTone);
    }
    /// The frame after the next: the device glides from one volume to another over a frame, against clicks.
    Level Settled() {
        Frame();
        return Frame();
    }

    // Members are initialised in the order of declaration, so the engine exists before the
    // listener's object is created.
    Engine engine{EngineOptions{.headless = true, .fixedStep = true}};
    SceneObject& ears = SceneObject::Create("ears");
    AudioListener& listener = ears.AddComponent<AudioListener>();
};

}  // namespace

TEST_F(AudioMix, ASineClipSoundsForExactlyItsLengthOnTheEnginesClock) {
    auto& source = Source({0, 0, 0});
    for (int frame = 1; frame <= 30; ++frame) {
        Level level = Frame();
        ASSERT_EQ(AudioSystem::Current().lastMix().size(), 2u * kFrameSamples);
        EXPECT_GT(level.left, 0.1) << "frame " << frame;
        EXPECT_NEAR(level.left, level.right, 1e-4) << "a flat source is heard alike on both sides";
        EXPECT_GT(level.toneShare, 0.95) << "what is heard is the tone";
        // The last samples are used up while frame 30 is mixed, so that frame is audible although
        // the source no longer reports playing after it.
        EXPECT_EQ(source.isPlaying(), frame < 30) << "frame " << frame;
    }
    EXPECT_EQ(Frame().both(), 0);
    // Silent frames count as well: the 31st adds its 1,470 samples like the others.
    EXPECT_EQ(AudioSystem::Current().framesMixed(), 31 * kFrameSamples);
}

TEST_F(AudioMix, PitchAndAStartTimeSetHowLongTheClipSounds) {
    // The frame count is (1 - startAt) / pitch * 30, rounded up. The last case gives 0.5 / 2 * 30
    // = 7.5, and the half-filled eighth frame is still audible.
    const struct {
        float pitch, startAt;
        int frames;
    } cases[] = {{1, 0, 30}, {2, 0, 15}, {0.5f, 0, 60}, {1, 0.5f, 15}, {2, 0.5f, 8}};
    for (auto [pitch, startAt, frames] : cases) {
        auto& source = Source({0, 0, 0}, 1, false);
        source.pitch = pitch;
        source.SetTime(startAt);
        source.Play();
        int audible = 0;
        while (Frame().both() > 0.01 && audible < 100) ++audible;
        EXPECT_EQ(audible, frames) << "pitch " << pitch << " from " << startAt << " s";
        source.sceneObject().Destroy();
    }
}

TEST_F(AudioMix, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
    auto& source = Source({0, 0, 0});
    for (int i = 0; i < 10; ++i) Frame();
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame().both(), 0);
    // The five silent frames must not move the position: it still stands at the 10 frames played
    // before the pause.
    EXPECT_NEAR(source.time(), 10.0 / 30, 1e-3);
    source.UnPause();
    int audible = 0;
    while (Frame().both() > 0.1) ++audible;
    EXPECT_EQ(audible, 20) << "the rest of the clip, and no more";
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioMix, ALoopingClipGoesOnPastItsEndUntilLoopIsCleared) {
    auto& source = Source({0, 0, 0});
    source.loop = true;
    for (int frame = 1; frame <= 45; ++frame) ASSERT_GT(Frame().both(), 0.1) << "frame " << frame;
    EXPECT_TRUE(source.isPlaying());
    // 45 frames are 1.5 s, so the one-second clip has wrapped once and stands at 0.5 s. Clearing
    // loop then leaves 15 frames to the end.
    EXPECT_NEAR(source.time(), 0.5, 1e-3);
    source.loop = false;
    int audible = 0;
    while (Frame().both() > 0.1) ++audible;
    EXPECT_EQ(audible, 15);
}

TEST_F(AudioMix, ASpatialSourceFallsOffWithDistance) {
    const double flat = [&] {
        auto& source = Source({0, 0, 0});
        double level = Frame().both();
        source.sceneObject().Destroy();
        return level;
    }();
    // Straight ahead, so that only the distance changes; minDistance 1, maxDistance 5.
    const struct {
        float distance, blend, heard;
    } cases[] = {{0.5f, 1, 1}, {1, 1, 1}, {2, 1, 0.5f}, {4, 1, 0.25f}, {10, 1, 0.2f}, {4, 0, 1}, {4, 0.5f, 0.625f}};
    for (auto [distance, blend, heard] : cases) {
        engine.RunFrame();  // the previous source is destroyed by now
        auto& source = Source({0, 0, distance});
        source.spatialBlend = blend;
        source.minDistance = 1;
        source.maxDistance = 5;
        // The settings above come before the source's first mixed frame, so there is no earlier
        // volume to glide from and one frame is enough.
        Level level = Frame();
        EXPECT_NEAR(level.both() / flat, heard, 0.01) << "at " << distance << " with blend " << blend;
        source.sceneObject().Destroy();
    }
}

TEST_F(AudioMix, AFlatStereoClipKeepsItsSides) {
    auto samples = Sine(kTone, 1, kRate, 2);
    for (size_t i = 1; i < samples.size(); i += 2) samples[i] = 0;  // the tone on the left only
    auto& source = SceneObject::Create("music").AddComponent<AudioSource>();
    source.SetClip(AudioClip::FromBytes("left", WavFile(samples, 2, kRate)));
    source.Play();
    Level level = Frame();
    // An amplitude of 0.5 has a loudness of 0.5 / sqrt(2), about 0.354, when it reaches its side
    // undiminished.
    EXPECT_GT(level.left, 0.3);
    EXPECT_LT(level.right, 1e-4);
}

TEST_F(AudioMix, ASpatialSourceIsHeardFromItsSideOfTheListener) {
    // Positive x is on the right of an unturned listener; a yaw of 180 degrees swaps the sides.
    const struct {
        float x, listenerYaw;
        bool louderRight;
    } cases[] = {{3, 0, true}, {-3, 0, false}, {3, 180, false}, {-3, 180, true}};
    for (auto [x, yaw, louderRight] : cases) {
        ears.transform().SetEulerAngles({0, yaw, 0});
        auto& source = Source({x, 0, 0});
        source.spatialBlend = 1;
        source.maxDistance = 10;
        Level level = Frame();
        // The two checks together require one side to be more than twice as loud as the other. A
        // centred sound makes both comparisons false and fails one of them.
        EXPECT_EQ(level.right > 2 * level.left, louderRight) << "x " << x << ", turned " << yaw;
        EXPECT_EQ(level.left > 2 * level.right, !louderRight) << "x " << x << ", turned " << yaw;
        source.sceneObject().Destroy();
        // Lets the destroyed source leave the scene before the next case is measured.
        Frame();
    }
}

TEST_F(AudioMix, TheListenerDecidesWhatIsHeard) {
    auto& source = Source({0, 0, 1});
    source.spatialBlend = 1;
    source.loop = true;
    const double full = Frame().both();
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(Settled().both() / full, 0.5, 0.01) << "the master volume";
    // The master volume is shared by listeners, so it goes back to 1 before the ratios below are
    // compared with full.
    AudioListener::SetVolume(1);

    // One listener hears at a time: the one enabled last.
    auto& far = SceneObject::Create("far ears");
    // The source at z = 1 is now 4 units from the active listener instead of 1, which gives a
    // quarter of the loudness.
    far.transform().SetPosition({0, 0, -3});
    auto& farListener = far.AddComponent<AudioListener>();
    EXPECT_EQ(AudioSystem::Current().activeListener(), &farListener);
    EXPECT_NEAR(Settled().both() / full, 0.25, 0.01);
    farListener.SetEnabled(false);
    // Disabling the newer listener hands hearing back to the first one, which was enabled all
    // along.
    EXPECT_NEAR(Settled().both() / full, 1, 0.01);
    listener.SetEnabled(false);
    EXPECT_EQ(Settled().both(), 0) << "nobody listens";
    // Playback does not depend on being heard: the source keeps its state with no listener
    // enabled.
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioMix, AOneShotPlaysOverTheClipWithoutStoppingIt) {
    auto& source = Source({0, 0, 0});
    source.loop = true;
    source.volume = 0.5f;
    const double alone = Frame().both();
    source.PlayOneShot(Tone(0.1f));  // three frames, in phase with the clip
    // Two equal tones in phase double the loudness; unrelated phases would give another ratio. The
    // clip has played exactly one frame, 10 whole periods, so the one-shot lines up with it, and
    // it takes the source's volume too.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Frame().both() / alone, 2, 0.05);
    EXPECT_NEAR(Frame().both() / alone, 1, 0.01);
    EXPECT_TRUE(source.isPlaying());
    // This one-shot would last 30 frames by itself, so silence in the next frame can only come
    // from Stop.
    source.PlayOneShot(Tone(1));
    source.Stop();
    EXPECT_EQ(Frame().both(), 0) << "Stop silences the one-shots too";
}

TEST_F(AudioMix, PlaysOnAwakeWhenEnabledAndFallsSilentWhenDisabled) {
    auto& types = engine.Service<ComponentTypes>();
    RegisterAudioTypes(types);
    auto& object = SceneObject::Create("ambience");
    // The object is inactive while its component is added and filled in, so activation finds the
    // clip already set and can start it. The types must be registered before a component can be
    // added by name.
    object.SetActive(false);
    auto& source = static_cast<AudioSource&>(object.AddComponent("AudioSource"));
    auto* type = types.Of(source);
    ASSERT_NE(type, nullptr);
    type->FindField("clip")->set(source, AssetPtr(Tone(1)));
    type->FindField("loop")->set(source, true);
    type->FindField("volume")->set(source, 0.25);
    EXPECT_FALSE(source.isPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(Frame().both(), 0.01);
    source.mute = true;
    // Muting is a volume change and glides over a frame, hence the settled measurement.
    EXPECT_EQ(Settled().both(), 0);
    EXPECT_TRUE(source.isPlaying()) << "a muted source goes on";
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // With mute cleared, the silence checked next comes from the inactive object alone.
    source.mute = false;
    EXPECT_EQ(Frame().both(), 0);
    source.playOnAwake = false;
    object.SetActive(true);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    source.SetClip(Tone(0.5f));
    EXPECT_FALSE(source.isPlaying()) << "a new clip stops the old one";
    object.Destroy();
    EXPECT_EQ(Frame().both(), 0);
}

TEST_F(AudioMix, SettingsOutOfRangeCrashNothing) {
    const float nan = std::nanf("");
    const struct {
        float volume, pitch, blend, minDistance, maxDistance;
    } cases[] = {{nan, nan, nan, nan, nan}, {-1, -1, -1, -1, -1}, {7, 100, 3, 0, 0}, {1, 1, 1, 5, 1}};
    for (auto [volume, pitch, blend, minDistance, maxDistance] : cases) {
        auto& source = Source({0, 0, 2});
        source.volume = volume;
        source.pitch = pitch;
        source.spatialBlend = blend;
        source.minDistance = minDistance;
        source.maxDistance = maxDistance;
        source.SetTime(nan);
        Level level = Frame();
        EXPECT_TRUE(std::isfinite(level.both()));
        // The tone at full volume measures about 0.354, so bad settings may not lift it far above
        // that.
        EXPECT_LE(level.both(), 0.5);
        source.sceneObject().Destroy();
    }
}

TEST(AudioDevice, WithoutASoundDeviceTheClientRunsSilentOnTheSameClock) {
    Engine engine{EngineOptions{.headless = false, .fixedStep = true}};
    auto& audio = AudioSystem::Current();
    // The capture starts after the engine is built, so start-up messages do not enter the count
    // below.
    kv::testing::LogCapture log;
    audio.UseOutputDevice("no such sound device");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("runs silent")) << log.Lines()[0];
    EXPECT_TRUE(audio.silent());

    SceneObject::Create("ears").AddComponent<AudioListener>();
    auto& source = SceneObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(AudioClip::FromBytes("tone", WavFile(Sine(300, 1, kRate), 1, kRate)));
    source.Play();
    int frames = 0;
    // The limit of 100 ends the loop even if the playback position should stand still.
    while (source.isPlaying() && frames < 100) {
        engine.RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "a one-second clip still takes 30 frames";
}
