// Costs of the scripting runtime's boundary, each beside the same work written by hand on the Lua C API:
// a script's call of a bound static function and of a bound method (each should cost at most twice the
// hand-written one; the ratio benchmarks report `ratio`), and a native call of a script function by dotted name
// with only numbers and no results, which must allocate nothing (`allocations` per call, native and Lua); and a
// script reading and writing `transform.position` against hand-written functions that build and read the same
// vector table (`ratio` again).
#include "base/files.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "script/engine/engine_bindings.h"
#include "script/state.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

// Replacing the global allocation functions makes GCC see malloc'd memory freed by delete in inlined code.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

}  // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using kv::script::State;
using kv::script::Value;

struct Counter {
    double total = 0;
    double Add(double by) { return total += by; }
};

// The same two functions written by hand.
int HandAdd(lua_State* L) {
    lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
    return 1;
}
int HandCounterAdd(lua_State* L) {
    auto* counter = static_cast<Counter*>(luaL_checkudata(L, 1, "HandCounter"));
    lua_pushnumber(L, counter->total += luaL_checknumber(L, 2));
    return 1;
}

/// A state with both versions of each function and the loops that call them.
struct Bench {
    State state;
    Bench() {
        state.ModuleAt("Bound").Function("Add", [](double a, double b) { return a + b; });
        state.ModuleAt("Bound").Class<Counter>("Counter").Constructor<>().Method("Add", &Counter::Add);
        lua_State* L = state.lua();
        lua_newtable(L);
        lua_pushcfunction(L, HandAdd);
        lua_setfield(L, -2, "Add");
        lua_setglobal(L, "Hand");
        luaL_newmetatable(L, "HandCounter");
        lua_newtable(L);
        lua_pushcfunction(L, HandCounterAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        new (lua_newuserdata(L, sizeof(Counter))) Counter();
        luaL_getmetatable(L, "HandCounter");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "HandCounterObject");
        state.DoString(R"(
            BoundCounterObject = Bound.Counter.New()
            function StaticLoop(owner, n)
                local add = _G[owner].Add
                local s = 0
                for i = 1, n do s = add(s, 1) end
                return s
            end
            function MethodLoop(name, n)
                local object = _G[name]
                local s = 0
                for i = 1, n do s = object:Add(1) end
                return s
            end
            Game = { OnTick = function(a, b, c) local unused = a + b + c end }
        )");
    }
    void Loop(const char* loop, const char* target, int n) {
        const Value args[] = {Value(target), Value(n)};
        benchmark::DoNotOptimize(state.CallFunction(loop, args));
    }
};

constexpr int kCallsPerLoop = 1000;

void StaticLoop(benchmark::State& run, const char* target) {
    Bench bench;
    for (auto _ : run) bench.Loop("StaticLoop", target, kCallsPerLoop);
    run.SetItemsProcessed(run.iterations() * kCallsPerLoop);
}
void MethodLoop(benchmark::State& run, const char* target) {
    Bench bench;
    for (auto _ : run) bench.Loop("MethodLoop", target, kCallsPerLoop);
    run.SetItemsProcessed(run.iterations() * kCallsPerLoop);
}

/// Times both loops in turns and reports bound time over hand-written time.
void Ratio(benchmark::State& run, const char* loop, const char* bound, const char* hand) {
    Bench bench;
    using Clock = std::chrono::steady_clock;
    Clock::duration boundTime{}, handTime{};
    for (auto _ : run) {
        auto start = Clock::now();
        bench.Loop(loop, bound, kCallsPerLoop);
        auto middle = Clock::now();
        bench.Loop(loop, hand, kCallsPerLoop);
        handTime += Clock::now() - middle;
        boundTime += middle - start;
    }
    run.counters["ratio"] = static_cast<double>(boundTime.count()) / static_cast<double>(handTime.count());
}

void BM_StaticCallBound(benchmark::State& run) { StaticLoop(run, "Bound"); }
void BM_StaticCallHand(benchmark::State& run) { StaticLoop(run, "Hand"); }
void BM_StaticCallRatio(benchmark::State& run) { Ratio(run, "StaticLoop", "Bound", "Hand"); }
void BM_MethodCallBound(benchmark::State& run) { MethodLoop(run, "BoundCounterObject"); }
void BM_MethodCallHand(benchmark::State& run) { MethodLoop(run, "HandCounterObject"); }
void BM_MethodCallRatio(benchmark::State& run) { Ratio(run, "MethodLoop", "BoundCounterObject", "HandCounterObject"); }

/// Counts the Lua allocator's calls as well as the native ones.
struct LuaAllocCounter {
    lua_Alloc original;
    void* data;
    static void* Count(void* ud, void* ptr, size_t osize, size_t nsize) {
        auto* self = static_cast<LuaAllocCounter*>(ud);
        if (nsize > osize && g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
        return self->original(self->data, ptr, osize, nsize);
    }
};

void BM_CallByDottedName(benchmark::State& run) {
    Bench bench;
    LuaAllocCounter counter;
    counter.original = lua_getallocf(bench.state.lua(), &counter.data);
    lua_setallocf(bench.state.lua(), LuaAllocCounter::Count, &counter);
    const Value args[] = {Value(1.0), Value(2.0), Value(3.0)};
    // The first call resolves and caches the name; the warm-up lets the JIT compile its traces, which allocates once.
    for (int i = 0; i < 10000; ++i) bench.state.CallFunction("Game.OnTick", args);
    g_allocations = 0;
    g_counting = true;
    for (auto _ : run) benchmark::DoNotOptimize(bench.state.CallFunction("Game.OnTick", args));
    g_counting = false;
    run.counters["allocations"] =
        benchmark::Counter(static_cast<double>(g_allocations.load()), benchmark::Counter::kAvgIterations);
    lua_setallocf(bench.state.lua(), counter.original, counter.data);
}

/// A hand-written getter: the same vector table as the bound property gives, with the vector type's metatable (its
/// upvalue), from a native vector.
float g_handVector[3] = {1, 2, 3};
int HandMakeVector(lua_State* L) {
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, g_handVector[0]);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, g_handVector[1]);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, g_handVector[2]);
    lua_setfield(L, -2, "z");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, -2);
    return 1;
}
/// A hand-written setter: the three fields of a vector table into the native vector.
int HandReadVector(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        lua_getfield(L, 1, names[i]);
        g_handVector[i] = static_cast<float>(luaL_checknumber(L, -1));
        lua_pop(L, 1);
    }
    return 0;
}

/// A scene object's transform in a script, beside the two hand-written functions.
struct TransformBench {
    kv::engine::Engine engine{kv::engine::EngineOptions{.headless = true, .fixedStep = true}};
    State state{[](std::string_view module) {
        // The runtime's own scripts, which give the value types their constructors.
        std::string path(module.ends_with(".lua") ? module.substr(0, module.size() - 4) : module);
        std::replace(path.begin(), path.end(), '.', '/');
        return kv::files::TryRead(std::filesystem::path(KV_CONTENT_ROOT) / "base/lua" / (path + ".lua"));
    }};
    TransformBench() {
        kv::script::OpenEngine(state);
        state.Start();
        state.DoString(R"(
            hero = Engine.SceneObject.New("hero")
            heroTransform = hero.transform
            heroTransform.position = Engine.Vector3.New(1, 2, 3)
            vectorType = getmetatable(heroTransform.position)
        )");
        lua_State* L = state.lua();
        lua_getglobal(L, "vectorType");
        lua_pushcclosure(L, HandMakeVector, 1);
        lua_setglobal(L, "HandMakeVector");
        lua_pushcfunction(L, HandReadVector);
        lua_setglobal(L, "HandReadVector");
        state.DoString(R"(
            function ReadBound(n) local t, v = heroTransform for i = 1, n do v = t.position end return v end
            function ReadHand(n) local make, v = HandMakeVector for i = 1, n do v = make() end return v end
            local w = Engine.Vector3.New(4, 5, 6)
            function WriteBound(n) local t = heroTransform for i = 1, n do t.position = w end end
            function WriteHand(n) local set = HandReadVector for i = 1, n do set(w) end end
        )");
    }
    void Loop(const char* loop) {
        const Value args[] = {Value(kCallsPerLoop)};
        benchmark::DoNotOptimize(state.CallFunction(loop, args));
    }
};

/// Times the bound and the hand-written loop in turns; `ratio` is bound time over hand time, `bound_ns` a bound
/// access.
void TransformRatio(benchmark::State& run, const char* bound, const char* hand) {
    TransformBench bench;
    using Clock = std::chrono::steady_clock;
    Clock::duration boundTime{}, handTime{};
    for (auto _ : run) {
        auto start = Clock::now();
        bench.Loop(bound);
        auto middle = Clock::now();
        bench.Loop(hand);
        handTime += Clock::now() - middle;
        boundTime += middle - start;
    }
    run.counters["ratio"] = static_cast<double>(boundTime.count()) / static_cast<double>(handTime.count());
    run.counters["bound_ns"] =
        std::chrono::duration<double, std::nano>(boundTime).count() / (run.iterations() * kCallsPerLoop);
    run.counters["hand_ns"] =
        std::chrono::duration<double, std::nano>(handTime).count() / (run.iterations() * kCallsPerLoop);
}
void BM_PositionReadRatio(benchmark::State& run) { TransformRatio(run, "ReadBound", "ReadHand"); }
void BM_PositionWriteRatio(benchmark::State& run) { TransformRatio(run, "WriteBound", "WriteHand"); }

BENCHMARK(BM_StaticCallBound);
BENCHMARK(BM_StaticCallHand);
BENCHMARK(BM_StaticCallRatio);
BENCHMARK(BM_MethodCallBound);
BENCHMARK(BM_MethodCallHand);
BENCHMARK(BM_MethodCallRatio);
BENCHMARK(BM_CallByDottedName);
BENCHMARK(BM_PositionReadRatio);
BENCHMARK(BM_PositionWriteRatio);

}  // namespace
