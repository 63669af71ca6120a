// A steady frame of walking entities allocates nothing. The test program's allocation functions count while a
// test asks them to.
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "entities/clip_fixture.h"
#include "entities/entity_world.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

}  // namespace

namespace {

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every plain form is replaced, so that memory from one of them is never given back through another.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace kv {
namespace {

TEST(SteadyFrame, WalkingRushingAndFollowingEntitiesAllocateNothing) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    RegisterEntityParts();
    engine::SceneObject::Create("GameManager");
    AppFacade::Instance().AddManager<EntityManager>(ManagerName::Entity);
    auto* manager = AppFacade::Instance().GetManager<EntityManager>(ManagerName::Entity);
    Util::HeightMap().Init(testing::SlopeHeightMap(64));
    const std::string grid = testing::TestMap(64, 64).Bytes();
    Util::PathFinding().CreateAStar().initMapdata(&grid);
    auto send = [manager](const char* verb, script::Value body, const std::string& key) {
        manager->OnMessage(Message(std::string(verb), std::move(body), key));
    };
    for (int i = 0; i < 50; ++i) {
        const std::string key = "2_" + std::to_string(i);
        auto& object = engine::SceneObject::Create(key);
        object.transform().SetPosition({1.5f, 0, 1.0f + i});
        send("CREATE_MONSTER", engine::Ref<engine::SceneObject>(object), key);
        send("ENTITY_ADD_MOVE_PART", 4.0, key);
        if (i % 3 == 0) send("ENTITY_MOVE_TO", engine::Vector3(60, 0, 1.0f + i), key);
        if (i % 3 == 1) send("ENTITY_HIT_BACK_TO_TARGET", engine::Vector3(60, 0, 1.0f + i), key);
        if (i % 3 == 2)
            send("ENTITY_ADD_FOLLOW_PART", engine::Ref<engine::SceneObject>(engine::SceneObject::Find("2_0")), key);
    }
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_TRUE(manager->Find("2_0")->IsMoving());
}

TEST(SteadyFrame, WalkingEntitiesWithClipsRenderAndVisibilityPartsAllocateNothing) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    RegisterEntityParts();
    engine::SceneObject::Create("GameManager");
    AppFacade::Instance().AddManager<EntityManager>(ManagerName::Entity);
    auto* manager = AppFacade::Instance().GetManager<EntityManager>(ManagerName::Entity);
    Util::HeightMap().Init(testing::SlopeHeightMap(64));
    auto send = [manager](const char* verb, script::Value body, const std::string& key) {
        manager->OnMessage(Message(std::string(verb), std::move(body), key));
    };
    auto& camera = engine::SceneObject::Create("camera");
    camera.AddComponent<engine::Camera>();
    camera.transform().SetPosition({30, 20, -10});
    send("CREATE_MAIN_CAMERA", engine::Ref<engine::SceneObject>(camera), "");
    for (int i = 0; i < 30; ++i) {
        const std::string key = "2_" + std::to_string(i);
        auto& object = engine::SceneObject::Create(key);
        object.transform().SetPosition({1.5f, 0, 1.0f + i});
        testing::AddFighterClips(object);
        engine::SceneObject::Create("body", &object.transform()).AddComponent<engine::SkinnedMeshRenderer>();
        send("CREATE_MONSTER", engine::Ref<engine::SceneObject>(object), key);
        send("ENTITY_ADD_MOVE_PART", 4.0, key);
        send("ENTITY_ADD_ANIMATE_PART", true, key);
        send("ENTITY_ADD_RENDER_PART", 2.0, key);
        send("ENTITY_MOVE_TO", engine::Vector3(60, 0, 1.0f + i), key);
    }
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    auto* player = manager->Find("2_0")->sceneObject().GetComponent<engine::ClipPlayer>();
    EXPECT_TRUE(player->IsPlaying("RunFront"));
}

}  // namespace
}  // namespace kv
