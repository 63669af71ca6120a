// The picture's costs: drawing frames of many objects headless, posing skinned meshes, and deciding
// visibility without drawing.
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv::engine;

EngineOptions Headless() {
    EngineOptions options;
    options.headless = true;
    options.fixedStep = true;
    options.width = 320;
    options.height = 240;
    return options;
}

Camera& LookingAtGrid() {
    auto& object = SceneObject::Create("camera");
    object.transform().SetPosition({0, 30, -30});
    object.transform().LookAt({0, 0, 0});
    return object.AddComponent<Camera>();
}

void Grid(int count, const MeshPtr& mesh, const MaterialPtr& material) {
    for (int i = 0; i < count; ++i) {
        auto& object = SceneObject::Create("box");
        object.transform().SetPosition({static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40) - 10});
        object.AddComponent<MeshFilter>().sharedMesh = mesh;
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    }
}

// A frame of n cubes drawn and read back (the read waits for the software drawing to finish).
void BM_DrawFrame(benchmark::State& state) {
    Engine engine(Headless());
    LookingAtGrid();
    Grid(static_cast<int>(state.range(0)), Mesh::Cube(0.8f), std::make_shared<Material>(nullptr, "plain"));
    auto& system = RenderSystem::Get();
    for (auto _ : state) {
        engine.RunFrame();
        benchmark::DoNotOptimize(system.ReadPixels(nullptr, {160, 120, 1, 1}));
    }
    state.counters["draw calls"] = system.stats().drawCalls;
}
BENCHMARK(BM_DrawFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Posing a skinned mesh of 2,000 vertices whose bone moves every time, at two and at four bones a vertex.
void BM_SkinPose(benchmark::State& state) {
    Engine engine(Headless());
    auto mesh = Mesh::Sphere(1, 40, 49);
    std::vector<BoneWeight> weights(mesh->vertices().size());
    for (size_t i = 0; i < weights.size(); ++i) {
        weights[i].boneIndex = {0, 1, 2, 3};
        weights[i].weight = {0.4f, 0.3f, 0.2f, 0.1f};
    }
    mesh->SetBoneWeights(weights);
    mesh->SetBindposes(std::vector<Matrix4>(4, Matrix4(1)));
    auto& root = SceneObject::Create("root");
    auto& skin = root.AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = mesh;
    skin.quality = static_cast<SkinQuality>(state.range(0));
    for (int i = 0; i < 4; ++i) skin.bones.emplace_back(SceneObject::Create("bone", &root.transform()).transform());
    float angle = 0;
    for (auto _ : state) {
        skin.bones[0]->SetLocalEulerAngles({0, angle += 1, 0});
        benchmark::DoNotOptimize(skin.bounds());
    }
    state.counters["vertices"] = static_cast<double>(mesh->vertices().size());
}
BENCHMARK(BM_SkinPose)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// Whether each of n renderers is seen, from their boxes alone.
void BM_Visibility(benchmark::State& state) {
    Engine engine(Headless());
    LookingAtGrid();
    Grid(static_cast<int>(state.range(0)), Mesh::Cube(0.8f), std::make_shared<Material>(nullptr, "plain"));
    const auto& renderers = RenderSystem::Get().renderers();
    for (auto _ : state) {
        int seen = 0;
        for (auto* renderer : renderers) seen += renderer->isVisible();
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Visibility)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
