// A frame of the engine with 100,000 idle scene objects against an empty frame, as a ratio in one run: idle
// objects are in no frame pass, so they should add nothing.
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace kv::engine;

class IdleComponent : public Component {};

// Seconds per frame over a fixed number of frames.
double TimeFrames(Engine& engine, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.RunFrame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_FrameWithIdleObjects(benchmark::State& state) {
    constexpr int kObjects = 100'000;
    constexpr int kFrames = 2'000;
    Engine engine(EngineOptions{.fixedStep = true});
    // Both measures run in the same engine, each after a warm-up, alternating to share whatever the machine does.
    std::vector<Ref<SceneObject>> objects;
    double empty = 0, loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& object : objects) object->Destroy();
        objects.clear();
        engine.RunFrame();
        TimeFrames(engine, kFrames / 10);
        empty += TimeFrames(engine, kFrames);
        for (int i = 0; i < kObjects; ++i) {
            auto& object = SceneObject::Create("idle");
            object.AddComponent<IdleComponent>();
            objects.emplace_back(object);
        }
        TimeFrames(engine, kFrames / 10);
        state.ResumeTiming();
        loaded += TimeFrames(engine, kFrames);
    }
    state.counters["empty_frame_ns"] = empty / static_cast<double>(state.iterations()) * 1e9;
    state.counters["idle_frame_ns"] = loaded / static_cast<double>(state.iterations()) * 1e9;
    state.counters["ratio"] = loaded / empty;
}
BENCHMARK(BM_FrameWithIdleObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
