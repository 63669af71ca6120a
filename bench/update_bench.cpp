// Comparing manifests: a server's manifest of N lines, every one changed, against a local one of N / 10 lines. The
// lines compared per second (items_per_second) should stay about flat as N grows to 50,000.
#include "update/update_file_info.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace {

std::string Manifest(int lines, char digit) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += fmt::format("bundles/part{}/file{}.ab|{}\n", i % 97, i, std::string(32, digit));
    return text;
}

void BM_CompareManifests(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string local = Manifest(lines / 10, 'a');
    const auto remote = kv::ReadManifest(Manifest(lines, 'b'));
    for (auto _ : state) {
        auto changes = kv::CompareManifests(local, remote);
        benchmark::DoNotOptimize(changes);
    }
    state.SetItemsProcessed(static_cast<int64_t>(lines) * state.iterations());
}
BENCHMARK(BM_CompareManifests)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

}  // namespace
