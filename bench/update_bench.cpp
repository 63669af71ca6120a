// The hot update.
//
// BM_CompareManifests: a server's manifest of N lines, every one changed, against a local one of N / 10 lines. The
// lines compared per second (items_per_second) should stay about flat as N grows to 50,000.
//
// BM_LocalFilesCheck: the start's check of a bundle folder of 1,000 listed files, 200 MiB in all: warm, where the
// sizes and times of the last start are remembered and only the folder's entries are read, and cold, where every
// file is hashed (its first start after an update, or with the remembered stamps gone). The files are in the page
// cache, as on a start soon after the last.
//
// BM_UpdateAgainstCurl: a whole update of 16 files of 32 MiB from the development server on loopback (version check,
// first-start copy, comparison, download with MD5 checks, renames, then sync), against
// `curl --parallel --parallel-max 4` of the same files from the same server followed by `md5sum` and `sync`, in one
// run. `ratio` is the update's time over curl's; `rss_growth_MiB` is how far the process's peak memory rose during
// the update, which should not follow the file size.
#include "update/local_files_check.h"
#include "update/update_file_info.h"

#include "base/files.h"
#include "devserver/dev_server.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "update/md5.h"
#include "update/update_host.h"
#include "update/update_operation.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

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
        // The updater reads the server's manifest once and hands it over; that reading is not the comparison.
        state.PauseTiming();
        auto entries = remote;
        state.ResumeTiming();
        auto changes = kv::CompareManifests(local, std::move(entries));
        benchmark::DoNotOptimize(changes);
    }
    state.SetItemsProcessed(static_cast<int64_t>(lines) * state.iterations());
}
BENCHMARK(BM_CompareManifests)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

/// Panels that show nothing and answer at once.
class SilentPanels final : public kv::UpdatePanels {
public:
    void ResourceInit(Ready ready, Failed) override { ready(); }
    void ShowUpdating(Ready shown, Failed) override {
        updating = true;
        shown();
    }
    bool HasUpdating() const override { return updating; }
    void SetMax(int, bool, std::string_view) override {}
    void SetProgress(int, std::string_view) override {}
    void ShowMessageBox(Ready shown, Failed) override {
        failed = true;
        shown();
    }
    void RegisterMessageBoxCallback(std::function<void(int)>) override {}
    void SetMessageBoxContent(std::string_view, std::string_view, std::string_view,
                              std::optional<std::string_view>) override {}
    void CloseMessageBox() override {}

    bool updating = false;
    bool failed = false;
};

/// The game manager's part of the update: the resource road, and the record saved at the end.
class BenchGameManager final : public kv::engine::Component, public kv::UpdateGameManager {
public:
    void StartRun() override {
        StartRoutine(operation->IsFirstLoad() ? operation->OnExtractResource() : operation->ContrastResource());
    }
    void ReloadURL() override {}
    void OnResourceInited() override {
        operation->saveVersionFile();
        done = true;
    }
    void Quit() override {}
    void BootFailed(const std::string&) override {}

    kv::UpdateOperation* operation = nullptr;
    bool done = false;
};

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// Writes a file of bytes that do not compress or repeat, different for each seed, a block at a time so that the
/// peak memory measured later is not the file's.
void WriteFile(const fs::path& path, size_t size, uint64_t seed) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    uint64_t x = 0x9e3779b97f4a7c15ull ^ seed;
    for (size_t written = 0; written < size; written += block.size()) {
        for (size_t i = 0; i + 8 <= block.size(); i += 8) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            std::memcpy(&block[i], &x, 8);
        }
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
    }
}

void BM_UpdateAgainstCurl(benchmark::State& state) {
    const int count = 16;
    const size_t size = static_cast<size_t>(state.range(0)) << 20;
    const fs::path root = fs::temp_directory_path() / fmt::format("kv-update-bench-{}", getpid());
    fs::remove_all(root);
    const fs::path served = root / "server/ANDROID";
    std::string manifest;
    for (int i = 0; i < count; ++i) {
        std::string name = fmt::format("big/file{:02}.bin", i);
        WriteFile(served / name, size, static_cast<uint64_t>(i));
        manifest += name + "|" + kv::MD5::md5file((served / name).string()) + "\n";
    }
    kv::files::WriteReplacing(served / "files.txt", manifest);
    kv::files::WriteReplacing(served / "game_version.txt", R"({"code_version":"1","res_version":"2"})");
    kv::files::WriteReplacing(root / "app/ANDROID/files.txt", "");
    kv::files::WriteReplacing(root / "app/ANDROID/game_version.txt", R"({"code_version":"1","res_version":"1"})");
    ::sync();

    kv::devserver::DevServerOptions options;
    options.package = (root / "server").string();
    kv::devserver::DevServer server(options);
    uint16_t versionPort = 0, resourcePort = 0;
    for (auto& service : server.Services()) {
        if (service.name == "version") versionPort = service.port;
        if (service.name == "resources") resourcePort = service.port;
    }

    for (auto _ : state) {
        fs::remove_all(root / "data");
        fs::remove_all(root / "curl");
        const long rssBefore = PeakRssKiB();
        const auto start = std::chrono::steady_clock::now();
        bool updated = false;
        {
            kv::engine::EngineOptions engineOptions{.fixedStep = true};
            engineOptions.dataFolder = (root / "data").string();
            engineOptions.packageFolder = (root / "app").string();
            kv::engine::Engine engine(engineOptions);
            kv::AppConst::Instance().InitPath();
            SilentPanels panels;
            auto& gameManager = kv::engine::SceneObject::Create("GameManager").AddComponent<BenchGameManager>();
            kv::UpdateOperation operation(
                gameManager, panels, gameManager,
                {fmt::format("http://127.0.0.1:{}/version/check_version.php", versionPort), ""});
            gameManager.operation = &operation;
            operation.showLoadingUI([&] { gameManager.StartRoutine(operation.loadVersion()); });
            while (!gameManager.done && !panels.failed) {
                engine.RunFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            updated = gameManager.done;
            ::sync();
        }
        const double updateSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long rssAfter = PeakRssKiB();
        if (!updated) {
            state.SkipWithError("the update failed");
            break;
        }

        fs::create_directories(root / "curl");
        std::string command = "curl --parallel --parallel-max 4 -sS --fail";
        std::string sums = "md5sum";
        for (int i = 0; i < count; ++i) {
            const std::string target = (root / fmt::format("curl/file{:02}.bin", i)).string();
            command += fmt::format(" -o '{}' http://127.0.0.1:{}/big/file{:02}.bin", target, resourcePort, i);
            sums += " '" + target + "'";
        }
        const auto curlStart = std::chrono::steady_clock::now();
        const bool curlDone = std::system((command + " && " + sums + " > /dev/null && sync").c_str()) == 0;
        const double curlSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - curlStart).count();
        if (!curlDone) {
            state.SkipWithError("curl failed");
            break;
        }
        state.SetIterationTime(updateSeconds);
        state.counters["update_s"] = updateSeconds;
        state.counters["curl_s"] = curlSeconds;
        state.counters["ratio"] = updateSeconds / curlSeconds;
        state.counters["rss_growth_MiB"] = static_cast<double>(rssAfter - rssBefore) / 1024;
    }
    fs::remove_all(root);
}
void BM_LocalFilesCheck(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    const fs::path root = fs::temp_directory_path() / fmt::format("kv-check-bench-{}", getpid());
    const fs::path bundle = root / "ab", stamps = root / "files_checked.txt";
    std::string manifest;
    for (int i = 0; i < 1000; ++i) {
        const std::string path = fmt::format("bundles/part{}/file{}.ab", i % 20, i);
        WriteFile(bundle / path, 200 * 1024, static_cast<uint64_t>(i));
        // An hour old, as files of an earlier start are, so that the check remembers them.
        fs::last_write_time(bundle / path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        manifest += path + "|" + kv::MD5::md5file(bundle / path) + "\n";
    }
    const std::map<std::string, std::string, std::less<>> packaged;
    kv::LocalFilesCheck check(bundle, stamps);
    check.Check(manifest, packaged);
    for (auto _ : state) {
        if (!warm) fs::remove(stamps);
        auto damaged = check.Check(manifest, packaged);
        if (!damaged.empty()) state.SkipWithError("a file was found damaged");
    }
    fs::remove_all(root);
}
BENCHMARK(BM_LocalFilesCheck)->ArgName("warm")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_UpdateAgainstCurl)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
