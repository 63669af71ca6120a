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

// Atomic because memory may be requested on any thread. Both variables are constant-initialised,
// so they are ready even for allocations made by static constructors before main.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

}  // namespace

namespace {

// Counts the request and then takes the memory. Relaxed order is enough, as the number guards no
// other data. Size 0 becomes 1, since malloc(0) may return null and callers here would take that
// for a failure.
void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

// For the throwing forms of new, which must not return null.
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every plain form is replaced, so that memory from one of them is never given back through another.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
// The nothrow forms pass null on to the caller. They are noexcept, so an exception leaving them
// would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The sized forms ignore the size, because free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace kv {
namespace {

/// A client of entities on a sloping ground, driven from C++ so that the scripts allocate nothing.
struct SteadyWorld {
    // The engine member is already built when this body runs, so scene objects can be created
    // here. The parts are registered before any message can ask for one.
    SteadyWorld() {
        RegisterEntityParts();
        engine::SceneObject::Create("GameManager");
        AppFacade::Instance().AddManager<EntityManager>(ManagerName::Entity);
        manager = AppFacade::Instance().GetManager<EntityManager>(ManagerName::Entity);
        Util::HeightMap().Init(testing::SlopeHeightMap(64));
    }
    void Send(const char* verb, script::Value body, const std::string& key) {
        manager->OnMessage(Message(std::string(verb), std::move(body), key));
    }
    /// An object for a monster, at z on the line x = 1.5.
    engine::SceneObject& Monster(const std::string& key, float z) {
        // The objects stand in a row, one unit of z apart in both tests, and each walks along its
        // own line.
        auto& object = engine::SceneObject::Create(key);
        object.transform().SetPosition({1.5f, 0, z});
        return object;
    }
    /// Warms up, then counts the allocations of 30 frames.
    long CountSteadyAllocations() {
        // Three uncounted frames let one-time work, such as starting parts and growing buffers,
        // happen first.
        for (int i = 0; i < 3; ++i) engine.RunFrame();
        // The count is cleared before counting starts and read after it stops, so neither the
        // test's set-up nor its checks get into the figure.
        g_allocations = 0;
        g_counting = true;
        for (int i = 0; i < 30; ++i) engine.RunFrame();
        g_counting = false;
        return g_allocations.load();
    }
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    EntityManager* manager = nullptr;
};

TEST(SteadyFrame, WalkingRushingAndFollowingEntitiesAllocateNothing) {
    SteadyWorld world;
    // The path finder is given the address of this string, so it is kept alive until the test
    // ends.
    const std::string grid = testing::TestMap(64, 64).Bytes();
    Util::PathFinding().CreateAStar().initMapdata(&grid);
    // Of the 50 entities 17 walk, 17 are pushed back and 16 follow. The followers' target 2_0 is
    // made in the first round and is itself a walker, so they have something moving to follow.
    for (int i = 0; i < 50; ++i) {
        const std::string key = "2_" + std::to_string(i);
        world.Send("CREATE_MONSTER", engine::Ref<engine::SceneObject>(world.Monster(key, 1.0f + i)), key);
        world.Send("ENTITY_ADD_MOVE_PART", 4.0, key);
        // The goal lies 58.5 units from the start at x = 1.5, far enough for the walk to go on
        // through all the frames.
        if (i % 3 == 0) world.Send("ENTITY_MOVE_TO", engine::Vector3(60, 0, 1.0f + i), key);
        if (i % 3 == 1) world.Send("ENTITY_HIT_BACK_TO_TARGET", engine::Vector3(60, 0, 1.0f + i), key);
        if (i % 3 == 2)
            world.Send("ENTITY_ADD_FOLLOW_PART", engine::Ref<engine::SceneObject>(engine::SceneObject::Find("2_0")),
                       key);
    }
    EXPECT_EQ(world.CountSteadyAllocations(), 0);
    // Guards the zero above: entities that stood still would allocate nothing either.
    EXPECT_TRUE(world.manager->Find("2_0")->IsMoving());
}

TEST(SteadyFrame, WalkingEntitiesWithClipsRenderAndVisibilityPartsAllocateNothing) {
    SteadyWorld world;
    auto& camera = engine::SceneObject::Create("camera");
    camera.AddComponent<engine::Camera>();
    camera.transform().SetPosition({30, 20, -10});
    world.Send("CREATE_MAIN_CAMERA", engine::Ref<engine::SceneObject>(camera), "");
    for (int i = 0; i < 30; ++i) {
        const std::string key = "2_" + std::to_string(i);
        auto& object = world.Monster(key, 1.0f + i);
        // The clips and the skinned body are in place before the animation and render parts are
        // added, so those parts have something to work on.
        testing::AddFighterClips(object);
        engine::SceneObject::Create("body", &object.transform()).AddComponent<engine::SkinnedMeshRenderer>();
        world.Send("CREATE_MONSTER", engine::Ref<engine::SceneObject>(object), key);
        world.Send("ENTITY_ADD_MOVE_PART", 4.0, key);
        world.Send("ENTITY_ADD_ANIMATE_PART", true, key);
        world.Send("ENTITY_ADD_RENDER_PART", 2.0, key);
        world.Send("ENTITY_MOVE_TO", engine::Vector3(60, 0, 1.0f + i), key);
    }
    EXPECT_EQ(world.CountSteadyAllocations(), 0);
    auto* player = world.manager->Find("2_0")->sceneObject().GetComponent<engine::ClipPlayer>();
    // Shows that the walk really drove the clips, so the zero covers the animation work too.
    EXPECT_TRUE(player->IsPlaying("RunFront"));
}

}  // namespace
}  // namespace kv
