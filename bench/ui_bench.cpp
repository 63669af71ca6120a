// Interface widgets: a frame of a scrolled recycled list, whatever its data count (it keeps a page of item objects),
// and starting, running and ending a number of tweens.

#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "ui/loop_list.h"
#include "ui/tween_engine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace kv::engine;

RectTransform& Rect(SceneObject& object) { return dynamic_cast<RectTransform&>(object.transform()); }

SceneObject& Element(const char* name, Vector2 size, Transform* parent) {
    auto& object = SceneObject::Create<RectTransform>(name, parent);
    Rect(object).SetSizeDelta(size);
    return object;
}

/// A vertical list view 500 high of items 100 high over a data count, scrolled back and forth each frame.
struct ScrolledList {
    Engine engine{EngineOptions{.headless = true, .fixedStep = true, .width = 1280, .height = 720}};
    RectTransform* wrapper = nullptr;

    explicit ScrolledList(int count) {
        RegisterGuiComponentTypes(engine.Service<ComponentTypes>());
        auto& root = SceneObject::Create<RectTransform>("canvas");
        root.AddComponent<Canvas>();
        auto& view = Element("view", {200, 500}, &root.transform());
        auto& scroll = view.AddComponent<ScrollRect>();
        auto& viewport = Element("viewport", {200, 500}, &view.transform());
        auto& content = Element("wrapper", {200, 0}, &viewport.transform());
        Rect(content).SetPivot({0.5f, 1});
        Rect(content).SetAnchoredPosition({0, 250});
        auto& list = Element("list", {200, 0}, &content.transform());
        Rect(list).SetPivot({0.5f, 1});
        list.AddComponent<VerticalLayoutGroup>();
        list.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll.SetContent(&Rect(content));
        scroll.SetViewport(&Rect(viewport));
        scroll.SetHorizontal(false);
        scroll.SetMovementType(ScrollRect::MovementType::Unrestricted);
        auto& item = Element("item", {200, 100}, &root.transform());
        list.AddComponent<kv::LoopList>().Init(&item, count, {});
        wrapper = &Rect(content);
        engine.RunFrame();
    }
};

void BM_RecycledListScrollFrame(benchmark::State& state) {
    ScrolledList list(static_cast<int>(state.range(0)));
    float offset = 0, step = 37;
    for (auto _ : state) {
        offset += step;
        if (offset > 5000 || offset < 0) step = -step;
        list.wrapper->SetAnchoredPosition({0, 250 + offset});
        list.engine.RunFrame();
    }
}
BENCHMARK(BM_RecycledListScrollFrame)->Arg(100)->Arg(1000000);

/// Starts a move on every one of a number of objects and runs frames until every tween has ended.
void BM_TweensStartRunEnd(benchmark::State& state) {
    Engine engine{EngineOptions{.headless = true, .fixedStep = true, .width = 1280, .height = 720}};
    std::vector<SceneObject*> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(&SceneObject::Create("tweened"));
    kv::TweenArgs args;
    args.Set("x", 5.0);
    args.Set("time", 0.1);
    args.Set("oncomplete", "done");
    for (auto _ : state) {
        for (auto* object : objects) {
            object->transform().SetPosition(Vector3(0));
            kv::TweenEngine::MoveTo(*object, args);
        }
        while (!kv::TweenList::Current().entries().empty()) engine.RunFrame();
        engine.RunFrame();  // the ended components go
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensStartRunEnd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
