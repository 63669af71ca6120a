#pragma once

#include "script/value.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kv {

enum class ThreadConst { LoadTest = 1, Test2 = 2 };

/// One job of the second worker: what to do, its argument, and the callback that gets the result on the main thread.
struct ThreadAction {
    ThreadConst ThreadNO = ThreadConst::LoadTest;
    script::Value Value;
    std::function<void(const script::Value& result, const std::string& error)> CallBack;
    script::Value Result;
    std::string StrError;
};

/// A second worker with its own queues: actions go to the worker thread, finished ones wait until MonoUpdate hands
/// them back on the main thread. Start-up makes none and queues nothing; it is here for tools that want it.
class ThreadSyncMgr {
public:
    static ThreadSyncMgr& Instance();
    ThreadSyncMgr() = default;
    ThreadSyncMgr(const ThreadSyncMgr&) = delete;
    ~ThreadSyncMgr() { OnDestroy(); }

    /// Starts the worker thread; once.
    void Init();
    void AddProcess(std::shared_ptr<ThreadAction> action);
    /// Hands finished actions back to their callbacks; main thread.
    void MonoUpdate();
    /// Asks the worker to stop and joins it.
    void OnDestroy();

    /// How a LoadTest action loads its bundle off the main thread. The loader calls back on the worker, within the
    /// call, since the manager may be gone once OnDestroy has joined the worker.
    using BundleLoader = std::function<void(const std::string& bundleName, std::function<void(script::Value)> done)>;
    void SetBundleLoader(BundleLoader loader);

private:
    void Loop(std::stop_token stop);
    void Run(const std::shared_ptr<ThreadAction>& action);

    std::mutex _lockObj;
    std::mutex _lockMonoQueueObj;
    std::condition_variable_any _wake;
    std::deque<std::shared_ptr<ThreadAction>> _actions;
    std::deque<std::shared_ptr<ThreadAction>> _beingProcessActions;
    BundleLoader m_bundleLoader;
    std::jthread _thread;
};

}  // namespace kv
