// Frames of 500 moving name plates with 200 floating texts, nothing drawn: the plates' projection through the scene
// and interface cameras, the texts' curves and ballistic motion, and the engine's own frame, against the same
// world without plates or texts.
#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "assets/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "entities/entity_manager.h"
#include "entities/parts/part_registration.h"
#include "framework/core/facade.h"
#include "script/state.h"
#include "ui/hud_root.h"
#include "ui/ui_texts_registration.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace kv;
using engine::SceneObject;
using engine::Vector3;

constexpr int kPlates = 500;
constexpr int kTexts = 200;
size_t g_shown = 0;  // active objects under the HUD holder in the last world with plates, as a check

// Creating the object with a RectTransform is what lets the cast succeed; on another transform the
// reference cast would throw.
SceneObject& Element(const char* name, engine::Transform* parent) {
    auto& object = SceneObject::Create<engine::RectTransform>(name, parent);
    dynamic_cast<engine::RectTransform&>(object.transform()).SetSizeDelta({100, 30});
    return object;
}

/// A pool of interface objects made from a template built here, as the name-plate bundle's would be.
void TemplatePool(const char* name, bool withImage) {
    auto& object = Element(name, nullptr);
    object.AddComponent<engine::Text>();
    if (withImage) Element("blood", &object.transform()).AddComponent<engine::Image>();
    AssetPool::Instance().InitPool(object, 0, 0, true, true);
}

/// Kinds of floating text: one that drifts, scales and fades, one that flies and falls; neither ends.
HUDTextAnimationDefines Kinds() {
    // Two entries, in an order that counts: the hit messages in HudFrame end in 0 or 1.
    HUDTextAnimationDefine drift;
    drift.offset = drift.scale = drift.changeColor = true;
    drift.endColor = {1, 0, 0, 0};
    HUDTextAnimationDefine fly;
    fly.useVelocityType = true;
    fly.startVelocity = {0.1f, 0.4f};
    fly.gravity = -0.2f;
    return {drift, fly};
}

/// Seconds per frame of a world of walkers, with or without plates and texts.
double HudFrame(bool withHud, int frames) {
    // Declared first, so it is destroyed after the other locals. The component types are
    // registered before objects that use them are created.
    engine::Engine engine(engine::EngineOptions{.headless = true, .fixedStep = true});
    auto& types = engine.Service<engine::ComponentTypes>();
    engine::RegisterGuiComponentTypes(types);
    engine::RegisterRenderTypes(types);
    RegisterEntityParts();
    RegisterUiTexts();
    SceneObject::Create("GameManager");
    auto& facade = AppFacade::Instance();
    facade.AddManager<ResourceManager>(ManagerName::Resource);
    facade.AddManager<AssetManager>(ManagerName::Asset);
    facade.AddManager<EntityManager>(ManagerName::Entity);
    auto* manager = facade.GetManager<EntityManager>(ManagerName::Entity);

    auto& eye = SceneObject::Create("UICamera");
    auto& uiCamera = eye.AddComponent<engine::Camera>();
    // The camera stands at (640, 360), the middle of a 1280 by 720 area, and 360 is half of that
    // height.
    uiCamera.orthographic = true;
    uiCamera.orthographicSize = 360;
    eye.transform().SetPosition({640, 360, -100});
    auto& root = SceneObject::Create<engine::RectTransform>("UI_Root");
    root.AddComponent<engine::Canvas>().SetWorldCamera(&uiCamera);
    auto& sceneRoot = SceneObject::Create<engine::RectTransform>("SceneRoot", &root.transform());
    // The count at the end of the run finds this holder by its full path, so renaming it or either
    // parent means changing that path too.
    SceneObject::Create<engine::RectTransform>("_HUDText", &sceneRoot.transform());
    SceneObject::Create("HUDRoot").AddComponent<HUDRoot>().animationDefineList = Kinds();
    for (const char* name : {"DamagePoint", "DamagePoint2", "DamagePoint3", "SkillwordItem", "DamagePoint4"})
        TemplatePool(name, false);
    // The name is repeated as prefabName in the Lua table below; the two must stay equal.
    TemplatePool("NamePlate", true);
    auto& sceneCamera = SceneObject::Create("SceneCamera");
    sceneCamera.AddComponent<engine::Camera>();
    sceneCamera.transform().SetPosition({25, 30, -20});
    sceneCamera.transform().SetLocalEulerAngles({40, 0, 0});
    manager->changeCamera(&sceneCamera);

    // The state is declared before the value taken from it and so outlives it. One table serves
    // the messages of all the plates.
    script::State lua;
    const auto plate = (*lua.DoString("return {prefabName = 'NamePlate', entityType = ''}"))[0];
    std::vector<SceneObject*> walkers;
    for (int i = 0; i < kPlates; ++i) {
        // The key names the object and goes with each message about it, so the creation message is
        // sent before the plate message that refers to the same key.
        const std::string key = "2_" + std::to_string(i);
        auto& object = SceneObject::Create(key);
        // Lays the walkers out in 10 rows of 50. The division is on integers: i = 123 gives column
        // 23 and row 2, so x = 23 and z = 4.
        object.transform().SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50) * 2});
        manager->OnMessage(Message(std::string("CREATE_MONSTER"), engine::Ref<SceneObject>(object), key));
        if (withHud) manager->OnMessage(Message(std::string("ENTITY_ADD_HUD_NAME"), plate, key));
        walkers.push_back(&object);
    }
    // Each text goes to a different walker, every second one: i = 5 sends "-5|1" to "2_10". The
    // last key is "2_398", within the 500 created above.
    if (withHud)
        for (int i = 0; i < kTexts; ++i)
            manager->OnMessage(Message(std::string("ENTITY_ADD_HUD_BEGIN_HIT"),
                                       "-" + std::to_string(i) + "|" + std::to_string(i % 2),
                                       "2_" + std::to_string(i * 2)));
    // Moves the walkers before the frame, so the frame works on new positions each time. The world
    // without plates makes the same moves, which keeps their cost out of the difference. Over 330
    // steps a walker goes 3.3 along x and 1.65 along z.
    const auto step = [&] {
        for (auto* walker : walkers) walker->transform().Translate({0.01f, 0, 0.005f});
        engine.RunFrame();
    };
    // Thirty frames run before the clock starts, so that first-time work after the set-up does not
    // weigh on the average.
    for (int i = 0; i < 30; ++i) step();
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / frames;
    // Counts after the clock has been read, so the lookup costs the result nothing. It looks at
    // direct children and their own active flag, and starts from zero so that worlds do not add
    // up.
    if (withHud) {
        g_shown = 0;
        for (auto* child : SceneObject::Find("UI_Root/SceneRoot/_HUDText")->transform().children())
            g_shown += child->sceneObject().activeSelf() ? 1 : 0;
    }
    return seconds;
}

// The benchmark's own time covers both worlds with their set-up and warm-up, so the counters hold
// the figures to read. Each iteration runs the two worlds one after the other, which lets slow
// drifts of the machine touch both.
void BM_NamePlatesAndFloatingTexts(benchmark::State& state) {
    constexpr int kFrames = 300;
    double bare = 0, hud = 0;
    for (auto _ : state) {
        bare += HudFrame(false, kFrames);
        hud += HudFrame(true, kFrames);
    }
    const auto runs = static_cast<double>(state.iterations());
    // The sums are seconds per frame added over the iterations: 0.0006 over 3 runs gives 200
    // microseconds. The cost is a plain difference, so noise can push it below zero when the two
    // are close.
    state.counters["frame_without_us"] = bare / runs * 1e6;
    state.counters["frame_with_500_plates_200_texts_us"] = hud / runs * 1e6;
    state.counters["hud_cost_us"] = (hud - bare) / runs * 1e6;
    state.counters["shown"] = static_cast<double>(g_shown);
}
// The count is fixed because an iteration is long: two worlds of 330 frames each, so 1,980 frames
// in three.
BENCHMARK(BM_NamePlatesAndFloatingTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
