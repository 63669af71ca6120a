/*
 * Passes actions from callers to a worker thread and their results back to whoever calls
 * MonoUpdate. AddProcess fills the first queue, Loop takes from it and Run starts the load; the
 * loader's callback puts the finished action in a second queue, which MonoUpdate empties. Each
 * queue has its own lock, and Init must run before anything is processed.
 */
#include "framework/core/thread_sync_mgr.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "framework/core/util_log.h"

#include <chrono>

namespace kv {

ThreadSyncMgr& ThreadSyncMgr::Instance() { return engine::Engine::Current().Service<ThreadSyncMgr>(); }

void ThreadSyncMgr::Init() {
    if (_thread.joinable()) return;
    _thread = std::jthread([this](std::stop_token stop) { Loop(stop); });
}

void ThreadSyncMgr::AddProcess(std::shared_ptr<ThreadAction> action) {
    // Adding does not wake the worker, so an action may wait out the current pause.
    std::lock_guard lock(_lockObj);
    _actions.push_back(std::move(action));
}

void ThreadSyncMgr::SetBundleLoader(BundleLoader loader) {
    std::lock_guard lock(_lockObj);
    m_bundleLoader = std::move(loader);
}

void ThreadSyncMgr::Loop(std::stop_token stop) {
    while (!stop.stop_requested()) {
        // Held while the action runs and released during the pause, which is when AddProcess and
        // SetBundleLoader get their turn. One action is taken per round, so three queued together
        // start about five seconds apart.
        std::unique_lock lock(_lockObj);
        if (!_actions.empty()) {
            auto action = _actions.front();
            _actions.pop_front();
            try {
                Run(action);
            } catch (const std::exception& e) {
                Util::LogError(e.what());
            }
        }
        log::Info("test thread");
        // The five-second pause ends early when the worker is asked to stop.
        _wake.wait_for(lock, stop, std::chrono::seconds(5), [] { return false; });
    }
}

void ThreadSyncMgr::Run(const std::shared_ptr<ThreadAction>& action) {
    switch (action->ThreadNO) {
        case ThreadConst::LoadTest: {
            // The action has already left the queue, so without a loader it is dropped and its
            // callback is not called.
            if (!m_bundleLoader) return;
            std::string name = action->Value.Is<std::string>() ? action->Value.ToText() : action->Value.ToString();
            // The captured shared pointer keeps the action alive until the loader answers. A nil
            // result ends here, without reaching CallBack.
            m_bundleLoader(name, [this, action](script::Value result) {
                if (result.IsNil()) {
                    log::Info("ThreadSyncLoadAssetBundle Error");
                    return;
                }
                action->Result = std::move(result);
                action->StrError = "testsetest";
                log::Info("ThreadSyncLoadAssetBundle Back");
                // A separate lock from _lockObj, so a loader that answers at once, while Loop
                // still holds that one, does not block itself.
                std::lock_guard queueLock(_lockMonoQueueObj);
                _beingProcessActions.push_back(action);
            });
            break;
        }
        case ThreadConst::Test2: Util::LogError("test2"); break;
    }
}

void ThreadSyncMgr::MonoUpdate() {
    std::deque<std::shared_ptr<ThreadAction>> finished;
    {
        std::lock_guard lock(_lockMonoQueueObj);
        // Swapping the queue out lets callbacks run without the lock; results arriving meanwhile
        // wait for the next call.
        finished.swap(_beingProcessActions);
    }
    for (auto& action : finished) {
        if (action->ThreadNO == ThreadConst::LoadTest) {
            if (action->CallBack) action->CallBack(action->Result, action->StrError);
            log::Info("_beingProcessActions test1");
        } else {
            log::Info("_beingProcessActions test2");
        }
    }
}

void ThreadSyncMgr::OnDestroy() {
    // Covers a worker that was not started and a repeated call.
    if (!_thread.joinable()) return;
    _thread.request_stop();
    _thread.join();
}

}  // namespace kv
