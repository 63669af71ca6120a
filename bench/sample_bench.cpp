// The sample game as a player meets it: the real client entry, headless on the fixed step, with the sample packed
// as ./run packs it and the development server on loopback.
//
// BM_SampleWarmStart: from the start of the client to GameManager.OnInitOK when the data folder already holds the
// current resources (a second start: no first-start copy, no download). The goal is under a second.
// BM_SampleFrame/0: one frame of the game once the meadow is in (the hero, the guard, the other player, the
// monsters and the HUD), without drawing. The goal is under 2 ms.
// BM_SampleFrame/1: the same frame drawn at 1280x720 and finished (software drawing), with the frame's draw calls
// (draw_calls) and the process's peak memory so far (peak_rss_MiB).
#include "base/files.h"
#include "base/log.h"
#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The installed and the served package in a folder of their own, and the servers, for the whole program.
class SampleSetup {
public:
    static SampleSetup& Get() {
        static SampleSetup setup;
        return setup;
    }
    ~SampleSetup() {
        server.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    /// Runs the client with the installed package, this data folder and these options, quietly.
    int Run(const std::string& data, std::vector<std::string> more, const std::function<void()>& afterEachFrame) {
        std::vector<std::string> arguments = {"korvalesta",
                                              "--headless",
                                              "--fixed-step",
                                              "--package",
                                              (folder / "installed").string(),
                                              "--data",
                                              (folder / data).string(),
                                              "--version-url",
                                              server->VersionUrl()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::vector<const char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.c_str());
        kv::log::SetQuiet(true);
        const int status = kv::RunClient(
            std::get<kv::ClientOptions>(kv::ParseClientOptions(static_cast<int>(argv.size()), argv.data())),
            afterEachFrame);
        kv::log::SetQuiet(false);
        return status;
    }

    const fs::path folder = fs::temp_directory_path() / ("kv-sample-bench-" + std::to_string(getpid()));
    std::unique_ptr<kv::devserver::DevServer> server;

private:
    SampleSetup() {
        const fs::path content = KV_CONTENT_ROOT;
        std::vector<fs::path> roots = {content / "base", KV_SAMPLE_CONTENT, content / "sample"};
        kv::engine::PackContent({.roots = roots, .out = folder / "installed"});
        roots.push_back(content / "sample" / "update");
        kv::engine::PackContent({.roots = roots, .out = folder / "served"});
        kv::devserver::DevServerOptions options;
        options.package = (folder / "served").string();
        server = std::make_unique<kv::devserver::DevServer>(options);
    }
};

/// Marks the moment a log line beginning with `start` is written.
class LineWatch {
public:
    explicit LineWatch(std::string start)
        : m_start(std::move(start)), m_token(kv::log::Listen([this](kv::log::Level, std::string_view line) {
              if (!m_seen && line.starts_with(m_start)) {
                  m_at = Clock::now();
                  m_seen = true;
              }
          })) {}
    bool seen() const { return m_seen; }
    Clock::time_point at() const { return m_at; }

private:
    std::string m_start;
    std::atomic<bool> m_seen = false;
    Clock::time_point m_at;
    kv::log::ListenerToken m_token;
};

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs the client until OnInitOK, and returns how long that took.
double SecondsToInitOK(const std::string& data) {
    LineWatch ready("GameManager.OnInitOK ran");
    const auto started = Clock::now();
    SampleSetup::Get().Run(data, {"--frames", "30000"}, [&] {
        if (ready.seen()) kv::engine::Engine::Current().Quit();
    });
    return ready.seen() ? std::chrono::duration<double>(ready.at() - started).count() : -1;
}

void BM_SampleWarmStart(benchmark::State& state) {
    if (SecondsToInitOK("warm") < 0) {  // the cold start fills the data folder
        state.SkipWithError("the sample did not start");
        return;
    }
    for (auto _ : state) {
        const double seconds = SecondsToInitOK("warm");
        if (seconds < 0) {
            state.SkipWithError("the sample did not start");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_SampleWarmStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

constexpr int kWarmUpFrames = 90;  // three seconds of the game once the meadow is in
constexpr int kMeasuredFrames = 300;

void BM_SampleFrame(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    auto& setup = SampleSetup::Get();
    const auto login = setup.folder / "login.txt";
    kv::files::WriteReplacing(login,
                              "0.0 wait object UI_Root/NormalRoot/LoginPanel/card/_btn_login\n"
                              "0.5 touch down 0 640 250\n"
                              "0.7 touch up 0 640 250\n");
    LineWatch meadow("the meadow is ready");
    std::vector<double> frames;
    int drawCalls = 0, framesInTheMeadow = 0;
    auto last = Clock::now();
    setup.Run(drawn ? "drawn" : "undrawn", {"--frames", "60000", "--input", login.string()}, [&] {
        if (drawn) {  // reading one pixel back draws the frame and waits for the drawing to finish
            auto& render = kv::engine::RenderSystem::Get();
            benchmark::DoNotOptimize(render.ReadPixels(nullptr, {0, 0, 1, 1}));
            drawCalls = render.stats().drawCalls;
        }
        const auto now = Clock::now();
        if (meadow.seen() && ++framesInTheMeadow > kWarmUpFrames)
            frames.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
        if (frames.size() == kMeasuredFrames) kv::engine::Engine::Current().Quit();
    });
    if (frames.size() < kMeasuredFrames) {
        state.SkipWithError("the meadow did not come in");
        return;
    }
    size_t next = 0;
    for (auto _ : state) state.SetIterationTime(frames[next++ % frames.size()]);
    state.counters["draw_calls"] = drawCalls;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_SampleFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
