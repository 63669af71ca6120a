/*
 * Drives the audio components from script code and compares what the script reads back with what
 * C++ set up. Each test creates the engine first, then the objects, then a script state with the
 * audio bindings. Small C++ functions registered as globals hand the script its source and clip
 * and let it advance the engine.
 */
#include "script/engine/audio_bindings.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "script/state.h"
#include "sound_files.h"

#include <gtest/gtest.h>

using namespace kv::engine;
using kv::script::State;
using kv::script::ValueList;

TEST(AudioBindings, ScriptsPlayPauseAndStopASource) {
    Engine engine{EngineOptions{.headless = true, .fixedStep = true}};
    SceneObject::Create("ears").AddComponent<AudioListener>();
    auto& source = SceneObject::Create("speaker").AddComponent<AudioSource>();
    auto clip = AudioClip::FromBytes("chime", kv::testing::WavFile(kv::testing::Sine(300, 1, 44100), 1, 44100));

    State state;
    BindAudio(state);
    // Speaker names its return type because a lambda would otherwise deduce a plain AudioSource
    // and return by value, not the component in the scene.
    state.Global()
        .Function("Speaker", [&]() -> AudioSource& { return source; })
        .Function("Chime", [&] { return clip; })
        .Function("RunFrames", [&](int frames) {
            // The script's 40 frames of 1/30 s last 1.33 s, longer than the one-second clip, so
            // the source still plays afterwards only because it loops.
            for (int i = 0; i < frames; ++i) engine.RunFrame();
        });
    auto results = state.DoString(R"(
        local s = Speaker()
        local clip = Chime()
        s.clip = clip
        s.volume = 0.5
        s.loop = true
        s:Play()
        RunFrames(40)
        local looping = s.isPlaying
        s:Pause()
        local paused = s.isPlaying
        s:UnPause()
        local resumed = s.isPlaying
        s:Stop()
        Engine.AudioListener.volume = 0.25
        return clip.name, clip.length, clip.channels, clip.frequency, s.clip == clip, s.volume, s.loop,
               looping, paused, resumed, s.isPlaying, Engine.AudioListener.volume
    )");
    ASSERT_TRUE(results);
    // The volumes 0.5 and 0.25 are exact in binary, so they compare equal even after passing
    // through a float.
    EXPECT_EQ(*results, (ValueList{"chime", 1.0, 1, 44100, true, 0.5, true, true, false, true, false, 0.25}));
    EXPECT_EQ(AudioSystem::Current().listenerVolume(), 0.25f);
}

TEST(AudioBindings, BadArgumentsAreScriptErrors) {
    Engine engine{EngineOptions{.headless = true, .fixedStep = true}};
    auto& source = SceneObject::Create("speaker").AddComponent<AudioSource>();
    State state;
    BindAudio(state);
    state.Global().Function("Speaker", [&]() -> AudioSource& { return source; });
    for (const char* code : {"Speaker().clip = 5", "Speaker():PlayOneShot('x')", "Speaker().volume = 'loud'"})
        EXPECT_THROW(state.DoString(code), kv::script::ScriptError) << code;
    // Nil is a valid clip, unlike the wrong types above, and Play with no clip set must not raise
    // an error either.
    EXPECT_NO_THROW(state.DoString("Speaker():PlayOneShot(nil); Speaker().clip = nil; Speaker():Play()"));
}
