// One headless frame that mixes its 1,470 samples with a number of looping sources placed around the listener: the
// cost of sound in each frame, which grows with the voices that play.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace kv::engine;

AudioClipPtr Tone() {
    std::vector<int16_t> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 300 * static_cast<double>(i) / 44100));
    return std::make_shared<AudioClip>("tone", std::move(samples), 1, 44100);
}

void BM_MixFrame(benchmark::State& state) {
    Engine engine(EngineOptions{.headless = true, .fixedStep = true});
    SceneObject::Create("ears").AddComponent<AudioListener>();
    auto clip = Tone();
    for (int i = 0; i < state.range(0); ++i) {
        auto& object = SceneObject::Create("speaker");
        const double angle = 2 * std::numbers::pi * i / static_cast<double>(state.range(0));
        object.transform().SetPosition(
            {static_cast<float>(5 * std::cos(angle)), 0, static_cast<float>(5 * std::sin(angle))});
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip(clip);
        source.loop = true;
        source.spatialBlend = 1;
        source.Play();
    }
    for (auto _ : state) engine.RunFrame();
    state.SetLabel("one frame of 1/30 s");
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
