#pragma once

#include "assets/music_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_files.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/facade.h"
#include "support/content_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace kv::testing {

/// A headless client on the fixed step with the music manager made, and tones to play. Sound is mixed on the
/// loopback device by the engine's clock, 1,470 stereo frames a frame, so what a frame mixed can be measured.
class MusicFixture : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;
    static constexpr double kAmplitude = 0.5;
    /// The loudness of the tone at full volume: a mono source heard in the middle is 4.5 dB down on each side.
    static inline const double kFull = kAmplitude / std::sqrt(2.0) * std::pow(10.0, -4.5 / 20);

    MusicFixture() {
        facade.AddManager<MusicManager>(ManagerName::Music);
        music = facade.GetManager<MusicManager>(ManagerName::Music);
    }

    static engine::AudioClipPtr Tone(std::string name, double seconds) {
        return engine::AudioClip::FromBytes(std::move(name),
                                            WavFile(Sine(300, seconds, kRate, 1, kAmplitude), 1, kRate));
    }
    /// Runs a frame and answers the loudness of what it mixed, as a share of the tone at full volume.
    double Frame() {
        engine.RunFrame();
        std::span<const float> mix = engine::AudioSystem::Current().lastMix();
        double sum = 0;
        for (float sample : mix) sum += static_cast<double>(sample) * sample;
        return mix.empty() ? 0 : std::sqrt(sum / static_cast<double>(mix.size())) / kFull;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }

    ContentFolder data;
    engine::Engine engine{
        engine::EngineOptions{.headless = true, .fixedStep = true, .dataFolder = data.path().string()}};
    engine::SceneObject& managers = engine::SceneObject::Create("GameManager");
    AppFacade& facade = AppFacade::Instance();
    MusicManager* music = nullptr;
};

}  // namespace kv::testing
