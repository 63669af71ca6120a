/*
 * Checks the music manager by running the engine frame by frame and measuring volumes, loudness
 * and the state of the sound objects. A frame is 1/30 s, so times in seconds turn into exact frame
 * counts, and most expectations are built on that. A sound or track lives on a scene object that
 * goes inactive when it ends and is then reused, which is why many checks ask activeSelf. The
 * groups share one fixture under different names: plain sounds, background tracks with their
 * fades, the temporary lowering of the music, and the ambience of a scene.
 */
#include "assets/bgm_controller.h"
#include "assets/bgm_volume_controller.h"
#include "assets/scene_audio_manager.h"
#include "assets/sound_controller.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/component_type.h"
#include "framework/core/util_settings.h"
#include "music_fixture.h"

#include <vector>

namespace kv::testing {
namespace {

using engine::SceneObject;

using SoundObjects = MusicFixture;

TEST_F(SoundObjects, EndedSoundsFreeTheirObjectsForTheNextSoundOfTheirKind) {
    EXPECT_EQ(music->PlaySound(nullptr, {0, 0, 0}, 1, false), nullptr);
    SceneObject* first = music->PlaySound(Tone("hit", 0.2), {1, 2, 3}, 1, false);
    SceneObject* second = music->PlaySound(Tone("step", 0.2), {0, 0, 0}, 1, false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "SOUND_hit");
    EXPECT_EQ(first->transform().parent(), &music->objSoundRoot->transform());
    EXPECT_EQ(first->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(music->IsPlaying(first));

    Frames(8);  // the clips end after six frames; the objects are freed in the frame after
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(music->IsPlaying(first));

    // Both objects are free by now, and the search takes the earlier one. The object is renamed
    // after its new clip, so a name does not identify an object for long.
    SceneObject* third = music->PlaySound(Tone("cast", 1), {0, 0, 0}, 1, false);
    EXPECT_EQ(third, first) << "the first child found inactive is reused";
    EXPECT_EQ(third->name(), "SOUND_cast");
    SceneObject* track = music->PlayBGM(Tone("theme", 1), true, 1);
    EXPECT_NE(track, second) << "music takes no object freed by a plain sound";
    EXPECT_EQ(track->name(), "BGM_theme");
}

// Counts audible frames on both sides of a pause: a clip of 15 frames has to give 5 before and 10
// after, no matter how long the pause lasts.
TEST_F(SoundObjects, APausedSoundKeepsItsObjectAndResumesWhereItStopped) {
    SceneObject* sound = music->PlaySound(Tone("chant", 0.5), {0, 0, 0}, 1, false);  // 15 frames
    int audible = 0;
    for (int i = 0; i < 5; ++i) audible += Frame() > 0.5;
    music->PauseSound(sound);
    for (int i = 0; i < 20; ++i) EXPECT_LT(Frame(), 0.01) << "paused, frame " << i;
    EXPECT_TRUE(sound->activeSelf()) << "a paused sound is not freed";
    music->ResumeSound(sound);
    // Runs longer than the ten frames that are left, so that the end is also noticed and the
    // object freed.
    for (int i = 0; i < 20; ++i) audible += Frame() > 0.5;
    EXPECT_EQ(audible, 15) << "the clip sounds for its whole length, around the pause";
    EXPECT_FALSE(sound->activeSelf());
}

// Sets the three ways of stopping against each other: StopAllSound leaves tracks alone, StopSound
// ends even a track at once, and StopBGM lets the tracks fade out first.
TEST_F(SoundObjects, StopAllSoundStopsPlainSoundsOnlyAndStopSoundSkipsTheFade) {
    SceneObject* sound = music->PlaySound(Tone("rain", 5), {0, 0, 0}, 1, true);
    SceneObject* track = music->PlayBGM(Tone("theme", 20), true, 1);
    SceneObject* other = music->PlayBGM(Tone("battle", 20), true, 1);
    Frames(2);
    EXPECT_TRUE(music->IsPlaying(track) && music->IsPlaying(other)) << "a second track does not stop the first";
    music->StopAllSound();
    EXPECT_FALSE(sound->activeSelf());
    EXPECT_TRUE(music->IsPlaying(track));

    music->StopSound(track);
    EXPECT_FALSE(track->activeSelf()) << "stopped at once, whatever the fade";
    music->StopBGM(2);
    EXPECT_TRUE(other->activeSelf()) << "StopBGM fades";
    // The fade of 2 s takes 60 frames, and one more frees the object.
    Frames(61);
    EXPECT_FALSE(other->activeSelf());

    SceneObject& bare = SceneObject::Create("bare");  // no controller: nothing happens
    music->StopSound(&bare);
    music->PauseSound(&bare);
    EXPECT_FALSE(music->IsPlaying(&bare));
    EXPECT_FALSE(music->IsPlaying(nullptr));
}

TEST_F(SoundObjects, TheListenerCanBeSwitchedOff) {
    music->PlaySound(Tone("hum", 2), {0, 0, 0}, 1, false);
    EXPECT_GT(Frame(), 0.9);
    music->SetAudioListener(false);
    EXPECT_FALSE(music->listener->enabled());
    // The loudness of this frame is not checked; complete silence is asked of the next one.
    Frame();
    EXPECT_EQ(Frame(), 0) << "nobody hears";
}

using BackgroundMusic = MusicFixture;

/// One frame of a track: its loudness and the volume of its source.
struct Heard {
    // A share of the tone at full volume, so 1 is as loud as the tone gets.
    double level;
    float volume;
};

// Follows one track through its whole life: 45 frames of fade-in, 90 at full volume, 45 of
// fade-out, then the silent gap.
TEST_F(BackgroundMusic, ALoopingTrackFadesInAndOutWaitsTheGapAndAsksForTheNext) {
    std::vector<std::string> over;
    // Has to come before PlayBGM, since an object keeps the times it was made with. The arguments
    // are the seconds of fade-in, of fade-out and of the gap, then the callback for a finished
    // track, which the test sets on the track itself.
    music->InitConfig(1.5f, 1.5f, 2, {});
    SceneObject* track = music->PlayBGM(Tone("theme", 6), true, 1);
    auto* bgm = track->GetComponent<BGMController>();
    bgm->onPlayOver = [&](const std::string& name) { over.push_back(name); };

    std::vector<Heard> heard;  // frame k at index k - 1
    // The limit of 400 frames ends the loop if the track is not freed.
    while (track->activeSelf() && heard.size() < 400) {
        double level = Frame();
        heard.push_back({level, bgm->audioSource()->volume});
    }
    // 180 frames of sound, the frame that notices the end, 60 frames of gap.
    ASSERT_NEAR(static_cast<double>(heard.size()), 241, 1);
    EXPECT_EQ(over, std::vector<std::string>{"theme"});
    for (int k = 1; k <= 45; ++k) EXPECT_NEAR(heard[k - 1].volume, k / 45.0, 1e-3) << "fade-in, frame " << k;
    for (int k = 46; k <= 135; ++k) EXPECT_FLOAT_EQ(heard[k - 1].volume, 1) << "frame " << k;
    for (int k = 136; k <= 180; ++k)
        EXPECT_NEAR(heard[k - 1].volume, (180 - k) / 45.0, 1e-3) << "fade-out, frame " << k;
    // What is heard follows the volume, gliding over each frame from the last one.
    EXPECT_NEAR(heard[22].level, 22.5 / 45, 0.02);
    EXPECT_NEAR(heard[90].level, 1, 0.01);
    // Index 157 is frame 158, in which the volume glides from 23/45 to 22/45, on average 22.5/45.
    // Index 22 is frame 23 and gives the same average on the way up, from 22/45 to 23/45.
    EXPECT_NEAR(heard[157].level, 22.5 / 45, 0.02);
    for (size_t k = 181; k <= heard.size(); ++k) EXPECT_EQ(heard[k - 1].level, 0) << "gap, frame " << k;
}

// The clip of 2 s fills exactly the 60 frames after which the object must still be active; no gap
// follows, and the callback stays silent.
TEST_F(BackgroundMusic, ATrackThatDoesNotLoopIsFreedAtItsEndWithoutAskingTheScripts) {
    int over = 0;
    SceneObject* track = music->PlayBGM(Tone("theme", 2), false, 1);
    track->GetComponent<BGMController>()->onPlayOver = [&](const std::string&) { ++over; };
    Frames(60);
    EXPECT_TRUE(track->activeSelf());
    Frames(2);  // the end is noticed, then the object is freed
    EXPECT_FALSE(track->activeSelf());
    EXPECT_EQ(over, 0);
}

TEST_F(BackgroundMusic, AStopFadesFromTheVolumeHeardAndTheFactorAppliesTwice) {
    // While the track plays, the factor applies once: 0.8 * 0.5 = 0.4. The fade then starts from
    // that volume and applies the factor again: 0.4 * 0.5 = 0.2. With a factor of 1 the two are
    // equal, so it takes the second case to tell them apart.
    const struct { float volumeMul, playing, fadeStart; } cases[] = {{1, 0.8f, 0.8f}, {0.5f, 0.4f, 0.2f}};
    for (auto [volumeMul, playing, fadeStart] : cases) {
        music->SetVolumeMul(volumeMul);
        music->InitConfig(0.1f, 0.1f, 1, {});
        SceneObject* track = music->PlayBGM(Tone("theme", 20), true, 0.8f);
        auto* source = track->GetComponent<BGMController>()->audioSource();
        // The fade-in of 0.1 s is over after three frames, so the volume has settled before it is
        // compared.
        Frames(30);
        EXPECT_FLOAT_EQ(source->volume, playing) << "factor " << volumeMul;
        music->StopBGM(2);
        for (int k = 1; k < 60; ++k) {
            Frame();
            // The volume falls in a straight line over 60 frames: with the factor 0.5 it is 0.2 *
            // (1 - 30/60) = 0.1 at frame 30.
            ASSERT_NEAR(source->volume, fadeStart * (1 - k / 60.0), 1e-3) << "factor " << volumeMul << " frame " << k;
        }
        Frames(2);
        EXPECT_FALSE(track->activeSelf()) << "freed when the fade is done";
        track->Destroy();  // so that the next case makes a fresh controller with the times of now
        Frame();
    }
}

TEST_F(BackgroundMusic, PauseFreezesTheFadeInAndResumeGoesOnFromThere) {
    SceneObject* track = music->PlayBGM(Tone("theme", 10), true, 1);  // fade-in of 3 s
    auto* bgm = track->GetComponent<BGMController>();
    Frames(30);
    const float volume = bgm->audioSource()->volume;
    // 30 of the 90 frames of the fade-in have passed.
    EXPECT_NEAR(volume, 1 / 3.0, 1e-3);
    music->PauseBGM();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Frame(), 0);
    EXPECT_FLOAT_EQ(bgm->audioSource()->volume, volume);
    EXPECT_NEAR(bgm->curPlayLength, 1, 1e-4) << "no play time passes while paused";
    EXPECT_TRUE(track->activeSelf());
    music->ResumeBGM();
    Frame();
    EXPECT_NEAR(bgm->audioSource()->volume, 31 / 90.0, 1e-3);
    // This is frame 32 of the fade-in, gliding from 31/90 to 32/90, so the level is about 0.35.
    EXPECT_GT(Frame(), 0.3);
}

// A fade of no length must not divide by zero, which would leave a volume that is not finite.
TEST_F(BackgroundMusic, FadeTimesOfZeroPlayAtFullVolumeAndStayFinite) {
    music->InitConfig(0, 0, 0, {});
    SceneObject* track = music->PlayBGM(Tone("theme", 1), true, 0.5f);
    auto* source = track->GetComponent<BGMController>()->audioSource();
    for (int k = 0; k < 35 && track->activeSelf(); ++k) {
        Frame();
        ASSERT_TRUE(std::isfinite(source->volume)) << "frame " << k;
        // The clip has 30 frames. The first 29 must have the full volume; around the end the
        // volume need only be finite.
        if (k < 29) {
            ASSERT_FLOAT_EQ(source->volume, 0.5f) << "frame " << k;
        }
    }
    EXPECT_FALSE(track->activeSelf());
}

TEST_F(BackgroundMusic, NewTimesApplyToObjectsMadeAfterwards) {
    SceneObject* first = music->PlayBGM(Tone("a", 5), true, 1);
    music->InitConfig(1, 1, 1, {});
    SceneObject* second = music->PlayBGM(Tone("b", 5), true, 1);
    EXPECT_EQ(first->GetComponent<BGMController>()->fadeIn, 3);
    EXPECT_EQ(second->GetComponent<BGMController>()->fadeIn, 1);
    // Frees the first object at once while the second goes on playing, so the next track can get
    // no free object but the first.
    music->StopSound(first);
    SceneObject* again = music->PlayBGM(Tone("c", 5), true, 1);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetComponent<BGMController>()->fadeIn, 3) << "an object keeps the times it was made with";
}

using Ducking = MusicFixture;

TEST_F(Ducking, TheFactorFallsHoldsAndRises) {
    // The arguments are the seconds of a fade, used both down and up, the seconds of the hold, the
    // factor to come back to and the factor to fall to. Here that makes 30 frames down, 150 of
    // hold and 30 up, about 210 in all.
    music->FadeBGM(1, 5, 1, 0.3f);
    std::vector<float> factor;
    for (int i = 0; i < 240; ++i) {
        engine.RunFrame();
        factor.push_back(music->VolumeMul());
    }
    // Index 14 is frame 15, halfway down: 1 - 0.7 * 15 / 30 = 0.65.
    EXPECT_NEAR(factor[14], 1 - 0.7 * 15 / 30, 1e-3);
    EXPECT_NEAR(factor[40], 0.3, 1e-6);
    EXPECT_NEAR(factor[170], 0.3, 1e-6) << "still holding after about 5 s";
    // The factor rises by about 0.023 a frame, so the tolerance allows the rise to begin a frame
    // or two earlier or later.
    EXPECT_NEAR(factor[196], 0.3 + 0.7 * 15 / 30, 0.05) << "rising again";
    EXPECT_FLOAT_EQ(factor[239], 1);
    EXPECT_FALSE(music->volumeCtrl->enabled()) << "idle again";
}

TEST_F(Ducking, ASecondCallDuringTheHoldRestartsItAndKeepsTheFirstValues) {
    // Falls for 30 frames and would hold for 60, until frame 90. The second call comes at frame
    // 50, in the middle of the hold.
    music->FadeBGM(1, 2, 1, 0.5f);
    Frames(50);  // faded down, holding
    music->FadeBGM(1, 3, 0.9f, 0.1f);
    // Frame 138, well after the first hold would have ended, and just within the 90 frames counted
    // from the second call. The factor is still 0.5, so the new low value of 0.1 was not taken
    // over.
    Frames(88);
    EXPECT_FLOAT_EQ(music->VolumeMul(), 0.5f) << "the hold started again with three seconds";
    Frames(40);
    // The rise of 30 frames is done, and it ends at the first call's 1, not at the second call's
    // 0.9.
    EXPECT_FLOAT_EQ(music->VolumeMul(), 1);
}

TEST_F(Ducking, AFadeOfNoLengthReachesItsTargetInTheFirstFrame) {
    SceneObject* track = music->PlayBGM(Tone("theme", 10), true, 1);
    // With no fade the factor drops in one frame, holds for 30 and jumps back, so it is at 1 again
    // within the 34 frames run here.
    music->FadeBGM(0, 1, 1, 0.2f);
    Frame();
    EXPECT_FLOAT_EQ(music->VolumeMul(), 0.2f);
    Frames(33);
    EXPECT_FLOAT_EQ(music->VolumeMul(), 1);
    EXPECT_TRUE(std::isfinite(track->GetComponent<BGMController>()->audioSource()->volume));
}

TEST_F(Ducking, TheMusicLevelFollowsTheFactor) {
    // Without a fade-in the track is at full volume at once, so a change in loudness comes from
    // the factor alone.
    music->InitConfig(0, 0, 1, {});
    music->PlayBGM(Tone("theme", 10), true, 1);
    Frames(3);
    const double before = Frame();
    music->FadeBGM(0.5f, 1, 1, 0.25f);
    // The factor needs 15 frames to fall and then holds for 30, so the measurement falls within
    // the hold.
    Frames(20);
    EXPECT_NEAR(before, 1, 0.01);
    EXPECT_NEAR(Frame(), 0.25, 0.01);
}

using SceneAmbience = MusicFixture;

/// A scene object with ambience sources, one of them on an inactive child.
SceneAudioManager& MakeAmbience() {
    auto& scene = SceneObject::Create("ambience");
    auto& birds = SceneObject::Create("birds", &scene.transform());
    birds.AddComponent<engine::AudioSource>();
    auto& wind = SceneObject::Create("wind", &scene.transform());
    wind.AddComponent<engine::AudioSource>();
    // Switched off after its source was added, so that a search which skips inactive objects would
    // miss this source.
    wind.SetActive(false);
    // Added last, when both children and their sources already exist.
    return scene.AddComponent<SceneAudioManager>();
}

TEST_F(SceneAmbience, SetMaxDistanceReachesEverySourceInactiveOnesToo) {
    auto& ambience = MakeAmbience();
    EXPECT_EQ(SceneAudioManager::Instance(), &ambience);
    ambience.SetMaxDistance(10);
    // Two sources, so the one on the inactive child was found as well.
    ASSERT_EQ(ambience.sources().size(), 2u);
    for (auto& source : ambience.sources()) {
        EXPECT_EQ(source->spatialBlend, 1);
        EXPECT_TRUE(source->loop);
        EXPECT_EQ(source->maxDistance, 10);
    }
    ambience.sceneObject().Destroy();
    Frame();
    EXPECT_EQ(SceneAudioManager::Instance(), nullptr) << "gone with its scene";
    music->PauseBGM();  // with no ambience, nothing to switch
}

// A stored 1 means that the ambience stays off and a stored 0 lets it play. Pausing the music
// switches the ambience off in either case; resuming brings it back only if the setting allows it.
TEST_F(SceneAmbience, TheStoredSettingKeepsTheAmbienceOff) {
    auto& ambience = MakeAmbience();
    EXPECT_TRUE(ambience.sceneObject().activeSelf());
    SceneObject* track = music->PlayBGM(Tone("theme", 10), true, 1);
    music->PauseBGM();
    EXPECT_FALSE(ambience.sceneObject().activeSelf());
    Util::SetInt(SceneAudioManager::PLAY_BGM_KEY, 1);
    music->ResumeBGM();
    EXPECT_FALSE(ambience.sceneObject().activeSelf());
    EXPECT_FALSE(track->GetComponent<BGMController>()->isPause) << "the music resumes all the same";
    EXPECT_FALSE(MakeAmbience().sceneObject().activeSelf()) << "a new ambience starts off";
    // Two ambiences have been made by now, so the check asks the one that Instance answers.
    Util::SetInt(SceneAudioManager::PLAY_BGM_KEY, 0);
    music->ResumeBGM();
    EXPECT_TRUE(SceneAudioManager::Instance()->sceneObject().activeSelf());
}

// Here the ambience comes out of a scene asset instead of being built by hand, with the manager on
// a root object, so the setting has to take effect while the scene is being instantiated.
TEST_F(SceneAmbience, AnAmbienceOnASceneRootObeysTheStoredSetting) {
    auto& types = engine.Service<engine::ComponentTypes>();
    if (!types.Find("SceneAudioManager")) types.Register<SceneAudioManager>("SceneAudioManager");
    engine::RegisterAudioTypes(types);
    engine::BundleWriter writer("scene/shore.ab");
    writer.AddAsset("Shore", "assets/scene/shore/shore.scene", engine::AssetKind::Scene, R"({"objects": [
        {"name": "Ambience", "components": [{"type": "SceneAudioManager"}],
         "children": [{"name": "Waves", "components": [{"type": "AudioSource"}]}]}]})");
    // The bundle is written to memory and opened from there; no file is involved.
    auto shore = engine::Bundle::Open("scene/shore.ab", writer.Write())->LoadAsset<engine::SceneAsset>("Shore");
    ASSERT_TRUE(shore);
    for (int stored : {1, 0}) {
        Util::SetInt(SceneAudioManager::PLAY_BGM_KEY, stored);
        SceneObject& ambience = *shore->Instantiate().at(0).get();
        // In the second pass Instance must have moved on from the ambience of the first.
        EXPECT_EQ(SceneAudioManager::Instance(), ambience.GetComponent<SceneAudioManager>());
        EXPECT_EQ(ambience.activeSelf(), stored != 1) << "stored " << stored;
        // The child is not switched off itself; it is inactive through its parent, which is why
        // activeInHierarchy is asked and not activeSelf.
        EXPECT_EQ(ambience.transform().Find("Waves")->sceneObject().activeInHierarchy(), stored != 1);
    }
}

}  // namespace
}  // namespace kv::testing
