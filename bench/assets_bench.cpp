// The object pool against making objects anew: a spawn and return of a pooled effect with a few children, and a
// clone of the same template destroyed again, both in a running engine.
#include "assets/asset_pool.h"
#include "engine/core/clone.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv;
using engine::SceneObject;

SceneObject& Effect() {
    auto& effect = SceneObject::Create("Blast");
    for (int i = 0; i < 4; ++i) SceneObject::Create("part", &effect.transform());
    return effect;
}

void BM_PoolSpawnAndReturn(benchmark::State& state) {
    engine::Engine engine(engine::EngineOptions{.fixedStep = true});
    auto& pool = AssetPool::Instance();
    pool.InitPool(Effect(), 1, 0, true, false);
    pool.Despawn(pool.Spawn("Blast"));  // the first clone, kept idle from here on
    for (auto _ : state) {
        auto* effect = pool.Spawn("Blast");
        benchmark::DoNotOptimize(effect);
        pool.Despawn(effect);
    }
}
BENCHMARK(BM_PoolSpawnAndReturn);

void BM_CloneAndDestroy(benchmark::State& state) {
    engine::Engine engine(engine::EngineOptions{.fixedStep = true});
    auto& origin = Effect();
    for (auto _ : state) {
        auto& effect = engine::Instantiate(origin);
        benchmark::DoNotOptimize(&effect);
        effect.Destroy();
        engine.scene().FlushDestroyed();
    }
}
BENCHMARK(BM_CloneAndDestroy);

}  // namespace
