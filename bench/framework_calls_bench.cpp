// Calls of script functions by name from native code, as every frame's socket events and callbacks make them.
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"
#include "framework/core/util_script.h"

#include <benchmark/benchmark.h>

namespace {

struct ClientWithScripts {
    ClientWithScripts() {
        // The engine member is built before this body runs, so the scene object and the manager
        // are created with an engine in place.
        kv::engine::SceneObject::Create("GameManager");
        kv::AppFacade::Instance().AddManager<kv::LuaManager>(kv::ManagerName::Lua);
        host = kv::AppFacade::Instance().GetManager<kv::LuaManager>(kv::ManagerName::Lua);
        // The script function does almost nothing, so the cost of the call itself dominates. With
        // the arguments 100001 and 64 it stores 100065 in Network.last.
        host->lua()->DoString("Network = {OnSocket = function(id, size) Network.last = id + size end}");
    }
    kv::engine::Engine engine{kv::engine::EngineOptions{.fixedStep = true}};
    kv::LuaManager* host = nullptr;
};

void BM_UtilCallMethodV2WithNumbers(benchmark::State& state) {
    ClientWithScripts client;
    const kv::script::Value args[] = {100001, 64};
    for (auto _ : state) benchmark::DoNotOptimize(kv::Util::CallMethodV2("Network.OnSocket", args));
}
BENCHMARK(BM_UtilCallMethodV2WithNumbers);

void BM_UtilCallMethodWithCloneName(benchmark::State& state) {
    ClientWithScripts client;
    const kv::script::Value args[] = {100001, 64};
    // Table and function names go in as two strings here, while the other benchmark passes them as
    // one string joined by a dot.
    for (auto _ : state) benchmark::DoNotOptimize(kv::Util::CallMethod("Network(Clone)", "OnSocket", args));
}
BENCHMARK(BM_UtilCallMethodWithCloneName);

}  // namespace
