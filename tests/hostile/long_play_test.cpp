#include "hostile/probe_client.h"

#include "engine/core/engine.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace kv {
namespace {

/// What may grow without bound over a long play, measured after a full collection of the scripts' garbage.
struct Figures {
    size_t objects = 0;   // engine objects alive
    size_t slots = 0;     // native instances the scripts hold
    double registry = 0;  // script references held by native code
    double scriptKb = 0;  // the script state's memory
    testing::ProcessFigures process;
};

Figures Measure() {
    Figures figures;
    auto* host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    auto& lua = *host->lua();
    lua.DoString("collectgarbage('collect'); collectgarbage('collect')");
    figures.objects = engine::Engine::Current().objects().size();
    figures.slots = lua.ObjectSlots();
    auto registry = lua.DoString("local n = 0 for _ in pairs(debug.getregistry()) do n = n + 1 end return n");
    figures.registry = registry && !registry->empty() ? registry->front().ToNumber() : -1;
    figures.scriptKb = lua.MemoryKilobytes();
    figures.process = testing::MeasureProcess();
    return figures;
}

std::string Describe(const Figures& f) {
    return fmt::format(
        "{} objects, {} script slots, {} references, {:.0f} KB of script memory, {} MB resident, {} "
        "open files, {} threads",
        f.objects, f.slots, f.registry, f.scriptKb, f.process.residentBytes >> 20, f.process.openFiles,
        f.process.threads);
}

// An hour of game time on the fixed step (30 frames a second): every ten seconds the game changes scene, spawns a
// main player and monsters with their parts, casts, removes the monsters and reconnects to the login server.
// After the first ten minutes, which fill the caches, nothing may grow beyond a small allowance.
TEST(LongPlay, AnHourOfPlayKeepsObjectsReferencesThreadsFilesAndMemoryFlat) {
    testing::ProbeClient client("return {script = \"LongPlay\", login = LOGIN_SERVER}");
    constexpr int64_t kMinute = 30 * 60, kHour = 60 * kMinute;
    constexpr std::string_view kLastCycle = "long play: 360 cycles, 1800 entities spawned";
    std::vector<Figures> figures;
    auto quitNow = [&](int64_t frame) {
        if (frame > 0 && frame <= kHour && frame % (10 * kMinute) == 0) {
            figures.push_back(Measure());
            std::cout << "after " << frame / kMinute << " minutes: " << Describe(figures.back()) << "\n";
        }
        // Loads and reconnects keep real time while the fixed step runs ahead, so a loaded machine may end the last
        // cycle after the hour's last frame: the game plays on until it has, within the run's bound of real time.
        return frame >= kHour && client.logs.Contains(kLastCycle);
    };
    EXPECT_EQ(client.RunStepped(quitNow, 5), 0);
    ASSERT_EQ(figures.size(), 6u) << "the hour was played";
    EXPECT_TRUE(client.logs.Contains(kLastCycle)) << "every cycle was played";
    EXPECT_FALSE(client.logs.Contains(".lua:")) << "no script error on the way";
    const auto& first = figures.front();
    const auto& last = figures.back();
    EXPECT_LE(last.objects, first.objects + 20);
    EXPECT_LE(last.slots, first.slots + 20);
    EXPECT_LE(last.registry, first.registry + 20);
    EXPECT_LE(last.scriptKb, first.scriptKb * 1.1 + 256);
    EXPECT_LE(last.process.openFiles, first.process.openFiles + 2);
    EXPECT_LE(last.process.threads, first.process.threads + 1);
#ifndef KV_SANITIZER
    // Under the address sanitizer freed memory waits in its quarantine, so the resident size grows until that is
    // full; there the leak checker at exit stands for this figure.
    EXPECT_LE(last.process.residentBytes, first.process.residentBytes + (64L << 20));
#endif
}

}  // namespace
}  // namespace kv
