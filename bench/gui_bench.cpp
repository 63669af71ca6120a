// Interface canvases: 1,000 images from one atlas batch into one draw call of the renderer; an unchanged canvas
// costs next to nothing, a changed one re-batches every quad, and a full rebuild also regenerates every image's mesh.

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/render/interface_layer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace kv::engine;

/// A screen canvas holding a grid of 1,000 icons cut from one atlas.
struct IconWall {
    Engine engine{EngineOptions{.headless = true, .fixedStep = true, .width = 1280, .height = 720}};
    Canvas* canvas = nullptr;
    std::vector<Image*> images;

    IconWall() {
        auto atlas = std::make_shared<Texture2D>("icons", 2048, 32);
        auto& root = SceneObject::Create<RectTransform>("canvas");
        canvas = &root.AddComponent<Canvas>();
        for (int i = 0; i < 1000; ++i) {
            auto& icon = SceneObject::Create<RectTransform>("icon", &root.transform());
            auto& rect = dynamic_cast<RectTransform&>(icon.transform());
            rect.SetSizeDelta({30, 30});
            rect.SetAnchoredPosition({-600.0f + 32 * (i % 40), -340.0f + 32 * (i / 40)});
            auto& image = icon.AddComponent<Image>();
            const float cell = static_cast<float>(i % 64) * 32;
            image.SetSprite(std::make_shared<Sprite>("icon", atlas, Vector2(2048, 32), Rect{cell, 0, 32, 32}));
            images.push_back(&image);
        }
        GuiSystem::Current().ForceUpdateCanvases();
    }
};

// What the renderer does with the interface before each picture: the canvases brought up to date and their
// meshes handed over again where they changed.
void Prepare() { RenderSystem::interfaceLayer()->Prepare(); }

void ReportBatches(benchmark::State& state, const IconWall& wall) {
    state.counters["batches"] = static_cast<double>(wall.canvas->mesh().batches.size());
    // The renderer's own count, from one picture drawn (headless, in software).
    auto& renderer = RenderSystem::Get();
    renderer.ReadPixels(nullptr, {0, 0, 1, 1});
    state.counters["draw_calls"] = static_cast<double>(renderer.stats().drawCalls);
    state.counters["quads"] = static_cast<double>(wall.canvas->mesh().indices.size() / 6);
}

void BM_CanvasUnchanged(benchmark::State& state) {
    IconWall wall;
    for (auto _ : state) {
        Prepare();
        benchmark::DoNotOptimize(wall.canvas->mesh().vertices.data());
    }
    ReportBatches(state, wall);
}
BENCHMARK(BM_CanvasUnchanged);

// One icon fades: its meshes stay, the canvas re-batches all 1,000 quads.
void BM_CanvasRebatch(benchmark::State& state) {
    IconWall wall;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        wall.images[static_cast<size_t>(frame % 1000)]->canvasRenderer().SetAlpha((frame / 1000) % 2 ? 1.0f : 0.5f);
        Prepare();
        benchmark::DoNotOptimize(wall.canvas->mesh().vertices.data());
    }
    ReportBatches(state, wall);
}
BENCHMARK(BM_CanvasRebatch);

// Every icon changes: each regenerates its mesh, then the canvas batches them.
void BM_CanvasRebuild(benchmark::State& state) {
    IconWall wall;
    int frame = 0;
    for (auto _ : state) {
        const float alpha = ++frame % 2 ? 0.5f : 1.0f;
        for (auto* image : wall.images) image->SetColor({1, 1, 1, alpha});
        Prepare();
        benchmark::DoNotOptimize(wall.canvas->mesh().vertices.data());
    }
    ReportBatches(state, wall);
}
BENCHMARK(BM_CanvasRebuild);

}  // namespace
