// Frames of the entity world with 1,000 and 4,000 monsters walking over a height map, nothing drawn: the cost of
// the registry's tick, the movement parts and the terrain queries, with the engine's own frame included. Dressed
// walkers also play their run clip and carry a render part and a visibility part, seen by a camera.
#include "assets/height_map.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "entities/entity_manager.h"
#include "entities/parts/part_registration.h"
#include "entities/util_terrain.h"
#include "framework/core/facade.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

using namespace kv;
using engine::Vector3;

constexpr int kMapSide = 512;

// A height map of kMapSide cells a side whose ground rolls gently.
std::string RollingHeightMap() {
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    auto putFloat = [&put](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        put(bits, 4);
    };
    put(kMapSide, 4);
    put(kMapSide, 4);
    for (float value : {20.0f, 1.0f, 0.0f, 0.0f, 0.0f}) putFloat(value);
    put(16, 1);
    for (int x = 0; x <= kMapSide; ++x)
        for (int z = 0; z <= kMapSide; ++z)
            put(static_cast<uint32_t>(32767 + 32000 * std::sin(x * 0.05) * std::cos(z * 0.07)), 2);
    return bytes;
}

/// Gives a walker a clip player with its idle and run clips and a skinned body.
void Dress(engine::SceneObject& object) {
    auto& player = object.AddComponent<engine::ClipPlayer>();
    player.playAutomatically = false;
    for (const char* name : {"Idle", "RunFront"}) {
        auto clip = std::make_shared<engine::AnimationClip>(name);
        clip->SetLength(1);
        clip->SetWrapMode(engine::WrapMode::Loop);
        player.AddClip(clip);
    }
    engine::SceneObject::Create("body", &object.transform()).AddComponent<engine::SkinnedMeshRenderer>();
}

/// Seconds per frame of a world with this many walking monsters.
double WalkingFrame(int walkers, int frames, bool dressed = false) {
    engine::Engine engine(engine::EngineOptions{.fixedStep = true});
    RegisterEntityParts();
    engine::SceneObject::Create("GameManager");
    AppFacade::Instance().AddManager<EntityManager>(ManagerName::Entity);
    auto* manager = AppFacade::Instance().GetManager<EntityManager>(ManagerName::Entity);
    Util::HeightMap().Init(RollingHeightMap());
    auto& camera = engine::SceneObject::Create("camera");
    camera.AddComponent<engine::Camera>();
    camera.transform().SetPosition({200, 30, 100});
    manager->OnMessage(Message(std::string("CREATE_MAIN_CAMERA"), engine::Ref<engine::SceneObject>(camera)));
    for (int i = 0; i < walkers; ++i) {
        const std::string key = "2_" + std::to_string(i);
        auto& object = engine::SceneObject::Create(key);
        const Vector3 start(1.5f + (i % 100) * 0.5f, 0.0f, 1.5f + (i / 100) * 0.1f);
        object.transform().SetPosition(start);
        if (dressed) Dress(object);
        manager->OnMessage(Message(std::string("CREATE_MONSTER"), engine::Ref<engine::SceneObject>(object), key));
        manager->OnMessage(Message(std::string("ENTITY_ADD_MOVE_PART"), 5.0, key));
        if (dressed) {
            manager->OnMessage(Message(std::string("ENTITY_ADD_ANIMATE_PART"), true, key));
            manager->OnMessage(Message(std::string("ENTITY_ADD_RENDER_PART"), 2.0, key));
        }
        manager->OnMessage(Message(std::string("ENTITY_MOVE_TO"), start + Vector3(400, 0, 300), key));
    }
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.RunFrame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / frames;
}

void BM_WalkingEntities(benchmark::State& state) {
    constexpr int kFrames = 600;
    double small = 0, large = 0;
    for (auto _ : state) {
        small += WalkingFrame(1000, kFrames);
        large += WalkingFrame(4000, kFrames);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["frame_1000_us"] = small / runs * 1e6;
    state.counters["frame_4000_us"] = large / runs * 1e6;
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_WalkingEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

void BM_DressedWalkingEntities(benchmark::State& state) {
    constexpr int kFrames = 300;
    double total = 0;
    for (auto _ : state) total += WalkingFrame(1000, kFrames, true);
    state.counters["frame_1000_us"] = total / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_DressedWalkingEntities)->Unit(benchmark::kMillisecond)->Iterations(3);
