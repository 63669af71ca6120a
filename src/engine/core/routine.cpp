/*
 * Runs coroutines across frames, with one Running record per started chain whose handle is the
 * innermost coroutine. Start steps a new routine to its first wait; Resume asks IsReady at each
 * point of the frame and steps the ready ones; Step moves down into awaited children and back up
 * to their parents. During a pass, Start, Stop and StopAll leave the size of m_running alone: new
 * records wait in m_started, and a stopped one keeps its place with an empty handle until the pass
 * ends.
 */
#include "engine/core/routine.h"

#include "base/log.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>
#include <utility>

namespace kv::engine {
namespace {

// Destroys a chain of routines from the innermost one up to the root.
void DestroyChain(Routine::Handle innermost) {
    while (innermost) {
        // The parent handle lives in the promise, inside the frame about to be destroyed, so it is
        // read first.
        auto parent = innermost.promise().parent;
        innermost.destroy();
        innermost = parent;
    }
}

void LogFailure(const Ref<Component>& owner, std::exception_ptr error) {
    std::string where = owner ? owner->name() : std::string("(destroyed)");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log::Error("routine on {} failed: {}", where, e.what());
    } catch (...) {
        log::Error("routine on {} failed", where);
    }
}

}  // namespace

std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    // The temporary gives up its handle because Step destroys the child once it finishes;
    // otherwise ~Routine would destroy the same frame again.
    Handle childHandle = child.Release();
    if (childHandle) childHandle.promise().parent = Handle::from_promise(*this);
    // An empty child leaves a null handle here. Step does not follow it, and the awaiting routine
    // goes on at the next AfterUpdate.
    wait = childHandle;
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    return m_id != 0 && Engine::Running() && Engine::Current().routines().IsRunning(*this);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    // The lists are emptied first, so a destructor in a coroutine's frame that calls Stop does not
    // change the lists being walked.
    auto running = std::exchange(m_running, {});
    auto started = std::exchange(m_started, {});
    for (auto* list : {&running, &started})
        for (auto& routine : *list) DestroyChain(routine.handle);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Running running{m_nextId++, Ref<Component>(owner), routine.Release(), {}};
    running.root = running.handle;
    if (!running.handle) return {};
    RoutineHandle handle(running.id);
    // A record that is over already is never listed, so its handle has an id but IsRunning answers
    // false. During a pass the record goes to m_started, because growing m_running could move the
    // record Resume is working on.
    if (!Step(running)) return handle;  // finished or failed within its first step
    (m_resuming ? m_started : m_running).push_back(running);
    return handle;
}

// Resumes the routine's innermost coroutine and follows awaited child routines; false once it is over.
bool RoutineScheduler::Step(Running& running) {
    while (true) {
        auto& promise = running.handle.promise();
        // Drops the finished wait, such as the handle of a child that has already been destroyed.
        promise.wait = std::monostate{};
        // This is a stack because a routine can start another from its own body, which nests one
        // Step in another.
        m_stepping.push_back(running.id);
        running.handle.resume();
        m_stepping.pop_back();
        // A requested stop is handled before the error and the normal end, so a stopped routine
        // logs no failure and its parents do not go on.
        if (auto stop = std::find(m_stopRequested.begin(), m_stopRequested.end(), running.id);
            stop != m_stopRequested.end()) {
            m_stopRequested.erase(stop);
            DestroyChain(running.handle);
            return false;
        }
        // A child's error is not rethrown in its parent: the whole chain ends here.
        if (promise.error) {
            LogFailure(running.owner, promise.error);
            DestroyChain(running.handle);
            return false;
        }
        if (running.handle.done()) {
            auto parent = promise.parent;
            running.handle.destroy();
            running.handle = parent;
            if (!parent) return false;
            continue;  // the parent goes on in the same frame
        }
        if (auto* child = std::get_if<Routine::Handle>(&promise.wait)) {
            if (*child) {
                running.handle = *child;
                continue;
            }
        }
        return true;
    }
}

bool RoutineScheduler::IsReady(Routine::promise_type& promise, Point point, float scaledDelta, float unscaledDelta) {
    return std::visit(
        [&](auto& wait) -> bool {
            using W = std::decay_t<decltype(wait)>;
            if constexpr (std::is_same_v<W, EndOfFrame>) {
                return point == Point::EndOfFrame;
            } else if constexpr (std::is_same_v<W, Seconds>) {
                if (point != Point::AfterUpdate) return false;
                // Time is summed one pass at a time: Seconds{0.5f} with deltas of 0.2 reaches 0.2,
                // 0.4 and 0.6, and is ready on the third pass.
                promise.waitedSeconds += scaledDelta;
                return promise.waitedSeconds >= wait.value;
            } else if constexpr (std::is_same_v<W, RealSeconds>) {
                if (point != Point::AfterUpdate) return false;
                promise.waitedSeconds += unscaledDelta;
                return promise.waitedSeconds >= wait.value;
            } else if constexpr (std::is_same_v<W, Until>) {
                // An empty condition counts as met, since calling an empty std::function throws.
                return point == Point::AfterUpdate && (!wait.condition || wait.condition());
            } else if constexpr (std::is_same_v<W, std::function<bool()>>) {
                return point == Point::AfterUpdate && (!wait || wait());
            } else {
                return point == Point::AfterUpdate;  // NextFrame, and a plain co_await of nothing
            }
        },
        promise.wait);
}

void RoutineScheduler::Resume(Point point, float scaledDelta, float unscaledDelta) {
    m_resuming = true;
    for (size_t i = 0; i < m_running.size(); ++i) {
        Running& running = m_running[i];
        if (!running.handle) continue;
        Component* owner = running.owner.get();
        // An inactive or disabled owner ends the routine for good; it is not paused until the
        // owner is enabled again.
        if (!owner || !owner->IsActiveAndEnabled() || owner->IsDestroying()) {
            DestroyChain(running.handle);
            running.handle = {};
            continue;
        }
        bool ready = false;
        try {
            ready = IsReady(running.handle.promise(), point, scaledDelta, unscaledDelta);
        } catch (const std::exception& e) {
            log::Error("routine wait on {} failed: {}", owner->name(), e.what());
            DestroyChain(running.handle);
            running.handle = {};
            continue;
        }
        // Step has destroyed the frames when it returns false, so the handle must be emptied
        // before anything reads it.
        if (ready && !Step(running)) running.handle = {};
    }
    std::erase_if(m_running, [](const Running& running) { return !running.handle; });
    m_resuming = false;
    // A record stopped while it waited here joins with an empty handle; the next pass skips and
    // erases it.
    for (auto& started : m_started) m_running.push_back(started);
    m_started.clear();
}

// Ends a routine; one that is running right now ends when it next suspends.
void RoutineScheduler::Kill(Running& running) {
    // Only a suspended coroutine may be destroyed, so a routine found in the middle of its step is
    // left for Step to end.
    if (std::find(m_stepping.begin(), m_stepping.end(), running.id) != m_stepping.end()) {
        m_stopRequested.push_back(running.id);
        return;
    }
    DestroyChain(running.handle);
    running.handle = {};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto* list : {&m_running, &m_started})
        for (auto& running : *list)
            if (running.id == handle.id() && running.handle) Kill(running);
    // Erasing during a pass would shift records under Resume's index and reference, so Resume does
    // it at its end.
    if (!m_resuming) std::erase_if(m_running, [](const Running& running) { return !running.handle; });
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto* list : {&m_running, &m_started})
        for (auto& running : *list)
            if (running.owner.id() == owner.id() && running.handle) Kill(running);
    if (!m_resuming) std::erase_if(m_running, [](const Running& running) { return !running.handle; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto* list : {&m_running, &m_started})
        for (auto& running : *list)
            if (running.id == handle.id() && running.handle) return true;
    return false;
}

}  // namespace kv::engine
