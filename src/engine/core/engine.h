#pragma once

#include "engine/core/device.h"
#include "engine/core/input.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace kv::engine {

class InputPlayback;

/// What the running client was started with.
struct EngineOptions {
    bool headless = true;    // no window and no sound device
    bool fixedStep = false;  // every clock advances 1/30 s a frame and nothing waits
    int width = 1280;
    int height = 720;
    bool mobile = false;        // report a phone; the mouse is a finger
    std::string dataFolder;     // the persistent data folder
    std::string packageFolder;  // the installed package
    DeviceFacts device;         // what the device reports
    std::string inputFile;      // timed input to play, when set
    std::string caFile;         // further trusted certificates for the URL reader, when set
};

/// The running engine: the one owner of process-wide state. It owns the scene, the clocks, the routines and every
/// service (the `Instance()` accessors of the layers above), which it makes on first use and destroys in reverse
/// order when it stops, after the scene. A test starts a fresh engine in one line.
class Engine {
public:
    /// Raises kv::Error when the options name an input file that cannot be played.
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    ~Engine();

    /// The running engine; raises kv::Error when none runs.
    static Engine& Current();
    static bool Running();

    const EngineOptions& options() const { return m_options; }
    Scene& scene() { return m_scene; }
    Time& time() { return m_time; }
    RoutineScheduler& routines() { return m_routines; }
    InvokeScheduler& invocations() { return m_invocations; }
    Input& input() { return m_input; }
    /// The input played from the options' input file, or null.
    InputPlayback* playback() const { return m_playback.get(); }
    Device& device() { return m_device; }
    ObjectTable& objects() { return m_objects; }

    /// The service of type T, made on first use with T's default constructor.
    template <class T>
    T& Service() {
        if (auto* existing = FindService<T>()) return *existing;
        auto made = std::make_shared<T>();
        T& service = *made;
        m_services.push_back({typeid(T), std::shared_ptr<void>(made, made.get())});
        return service;
    }
    template <class T>
    T* FindService() const {
        for (auto& entry : m_services)
            if (entry.type == typeid(T)) return static_cast<T*>(entry.service.get());
        return nullptr;
    }

    /// Points of the frame where the layers above do their work: polling input, timed calls, drawing, sound.
    enum class FramePoint { BeginFrame, AfterUpdate, Draw, EndFrame };
    using FrameHook = std::function<void()>;
    /// Adds work to every frame, run in the order added; the returned id removes it.
    int AddFrameHook(FramePoint point, FrameHook hook);
    void RemoveFrameHook(int id);

    /// Runs one frame: clocks, input (and the news that the application paused or resumed), fixed updates,
    /// starts, updates, timed calls, routines, late updates, drawing, the end of the frame and deferred
    /// destruction.
    void RunFrame();
    /// Runs frames until Quit or until maxFrames have run (negative: no limit), keeping the target frame rate
    /// unless the fixed step is on. Returns the number of frames run.
    int64_t Run(int64_t maxFrames = -1);
    void Quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int rate) { m_targetFrameRate = rate; }

private:
    void RunHooks(FramePoint point);

    struct ServiceEntry {
        std::type_index type;
        std::shared_ptr<void> service;
    };
    struct HookEntry {
        int id;
        FramePoint point;
        FrameHook hook;
    };

    EngineOptions m_options;
    ObjectTable m_objects;
    Engine* m_previous = nullptr;
    Time m_time;
    Device m_device;
    Input m_input;
    std::shared_ptr<InputPlayback> m_playback;
    RoutineScheduler m_routines;
    InvokeScheduler m_invocations;
    Scene m_scene;
    std::vector<ServiceEntry> m_services;
    std::vector<HookEntry> m_hooks;
    int m_nextHookId = 1;
    int m_targetFrameRate = 30;
    bool m_quitRequested = false;
    bool m_paused = false;  // as last told to the components
};

}  // namespace kv::engine
