#pragma once

#include "engine/core/ref.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace kv::engine {

class Component;

/// Resumes the routine in the next frame, after the frame handlers.
struct NextFrame {};
/// Resumes the routine at the end of this frame, after the late handlers and drawing.
struct EndOfFrame {};
/// Resumes the routine once this many seconds of scaled game time have passed.
struct Seconds {
    float value = 0;
};
/// Resumes the routine once this many seconds of unscaled time have passed.
struct RealSeconds {
    float value = 0;
};
/// Resumes the routine in the first frame in which the condition holds; it is asked once a frame.
struct Until {
    std::function<bool()> condition;
};

/// Anything that finishes later, such as a request or a load: awaiting it resumes the routine in the first frame
/// in which IsDone() is true.
template <class T>
concept Pending = requires(const T& pending) {
    { pending.IsDone() } -> std::convertible_to<bool>;
};

/// A routine: a C++20 coroutine that the engine resumes on later frames. It is owned by a component and ends
/// with it; it takes its arguments by value, since the caller's frame is gone when it resumes.
///
///     Routine Blink(Ref<SceneObject> target) {
///         while (target) { target->SetActive(!target->activeSelf()); co_await Seconds{0.5f}; }
///     }
///     component.StartRoutine(Blink(object));
///
/// A routine can await another routine, which then runs to its end first.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    /// What the routine waits for when it is suspended.
    using Wait =
        std::variant<std::monostate, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, std::function<bool()>, Handle>;

    struct promise_type {
        Wait wait;
        float waitedSeconds = 0;
        std::exception_ptr error;
        Handle parent;  // the routine awaiting this one

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class W>
        requires std::is_constructible_v<Wait, W> &&(!std::is_same_v<std::decay_t<W>, Routine>)std::suspend_always
            await_transform(W&& what) {
            wait = std::forward<W>(what);
            waitedSeconds = 0;
            return {};
        }
        template <Pending P>
        std::suspend_always await_transform(std::shared_ptr<P> pending) {
            wait = std::function<bool()>([pending] { return pending->IsDone(); });
            return {};
        }
        template <Pending P>
        std::suspend_always await_transform(P& pending) {
            wait = std::function<bool()>([&pending] { return pending.IsDone(); });
            return {};
        }
        std::suspend_always await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Gives the coroutine up to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(m_handle); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

/// A started routine, as its starter holds it: false once the routine has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    uint64_t id() const { return m_id; }
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    uint64_t m_id = 0;
};

/// Runs the routines of every component: the engine calls Resume at each point of the frame.
class RoutineScheduler {
public:
    enum class Point { AfterUpdate, EndOfFrame };

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts the routine, running it to its first wait now. It ends when its owner is destroyed or deactivated.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    /// Ends every routine now. The engine does so before its services go, since a routine's frame may hold what
    /// uses them (a downloader's workers and the URL reader).
    void Clear();
    bool IsRunning(RoutineHandle handle) const;
    /// Resumes the routines whose wait is over at this point of the frame.
    void Resume(Point point, float scaledDelta, float unscaledDelta);
    size_t size() const { return m_running.size(); }

private:
    struct Running {
        uint64_t id;
        Ref<Component> owner;
        Routine::Handle handle;  // the innermost routine being run
        Routine::Handle root;
    };
    bool Step(Running& running);
    static bool IsReady(Routine::promise_type& promise, Point point, float scaledDelta, float unscaledDelta);

    void Kill(Running& running);

    std::vector<Running> m_running;
    std::vector<uint64_t> m_stepping;       // routines being resumed now, innermost last
    std::vector<uint64_t> m_stopRequested;  // stopped from inside their own step; ended when it returns
    std::vector<Running> m_started;         // started while a pass runs; joins after it
    uint64_t m_nextId = 1;
    bool m_resuming = false;
};

}  // namespace kv::engine
