#include "engine/core/engine.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/core/input_playback.h"

#include <algorithm>
#include <thread>

namespace kv::engine {
namespace {
Engine* g_current = nullptr;  // main thread only
}

Engine::Engine(EngineOptions options)
    : m_options(std::move(options)),
      m_previous(g_current),
      m_time(m_options.fixedStep),
      m_device(m_options),
      m_input(m_options.mobile) {
    if (!m_options.inputFile.empty()) {
        m_playback = InputPlayback::Load(m_options.inputFile);
        m_input.AddSource(m_playback);
    }
    g_current = this;
    SetCurrentObjectTable(&m_objects);
}

Engine::~Engine() {
    m_scene.Clear();
    m_routines.Clear();
    // Services go in reverse order of making; one may still reach an earlier one while it goes.
    while (!m_services.empty()) {
        auto service = std::move(m_services.back().service);
        m_services.pop_back();
        service.reset();
    }
    m_hooks.clear();
    m_scene.Clear();  // objects a service made while it went
    g_current = m_previous;
    SetCurrentObjectTable(m_previous ? &m_previous->m_objects : nullptr);
}

Engine& Engine::Current() {
    if (!g_current) throw Error("no engine is running");
    return *g_current;
}

bool Engine::Running() { return g_current != nullptr; }

int Engine::AddFrameHook(FramePoint point, FrameHook hook) {
    int id = m_nextHookId++;
    m_hooks.push_back({id, point, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    for (auto& entry : m_hooks)
        if (entry.id == id) entry.hook = nullptr;
}

void Engine::RunHooks(FramePoint point) {
    for (size_t i = 0; i < m_hooks.size(); ++i) {
        if (m_hooks[i].point != point || !m_hooks[i].hook) continue;
        auto hook = m_hooks[i].hook;  // a hook may add or remove hooks
        try {
            hook();
        } catch (const std::exception& e) {
            log::Error("frame work failed: {}", e.what());
        }
    }
    std::erase_if(m_hooks, [](const HookEntry& entry) { return !entry.hook; });
}

void Engine::RunFrame() {
    m_time.BeginFrame();
    m_input.BeginFrame(m_time.unscaledTime());
    if (m_input.paused() != m_paused) {
        m_paused = m_input.paused();
        m_scene.RunApplicationPause(m_paused);
    }
    RunHooks(FramePoint::BeginFrame);
    for (int steps = 0; steps < 8 && m_time.TakeFixedStep(); ++steps) m_scene.RunFixedUpdate();
    m_scene.RunStarts();
    m_scene.RunUpdate();
    m_invocations.Run(m_time.time());
    m_routines.Resume(RoutineScheduler::Point::AfterUpdate, m_time.deltaTime(), m_time.unscaledDeltaTime());
    RunHooks(FramePoint::AfterUpdate);
    m_scene.RunLateUpdate();
    RunHooks(FramePoint::Draw);
    m_routines.Resume(RoutineScheduler::Point::EndOfFrame, m_time.deltaTime(), m_time.unscaledDeltaTime());
    RunHooks(FramePoint::EndFrame);
    m_scene.FlushDestroyed();
}

int64_t Engine::Run(int64_t maxFrames) {
    int64_t frames = 0;
    auto next = std::chrono::steady_clock::now();
    while (!m_quitRequested && (maxFrames < 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
        if (m_options.fixedStep || m_targetFrameRate <= 0) continue;
        next += std::chrono::microseconds(1'000'000 / m_targetFrameRate);
        auto now = std::chrono::steady_clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;  // late: do not try to catch up
    }
    return frames;
}

}  // namespace kv::engine
