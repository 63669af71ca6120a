#pragma once

#include "engine/core/url_reader.h"
#include "framework/core/noti_const.h"
#include "framework/core/view.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kv {

/// An update job: "UpdateExtract" or "UpdateDownload"; a download's parameters are the address and the target path.
struct ThreadEvent {
    std::string Key;
    std::vector<std::string> evParams;
};

/// Keeps one background worker for update jobs: a queue behind a gate that start-up opens and closes. Results go to
/// the callback of the last AddEvent and, as named notifications, through the dispatcher, on the thread that
/// produced them: the worker, the URL reader's transfer thread for a download's progress, and the main thread for
/// a download's end. The worker is asked to stop and joined, and open downloads are cancelled, when the manager goes.
class ThreadManager final : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Thread;
    using ResultCallback = std::function<void(const NotiData&)>;

    ~ThreadManager() override;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    /// Stores the result callback (one for every queued job) and queues the job. Waits while a job runs.
    void AddEvent(ThreadEvent ev, ResultCallback func);
    /// Closes the gate: queued jobs wait.
    void SuspendThread();
    /// Opens the gate.
    void ResumeThread();
    bool isSuspend() const { return m_isSuspend; }

    /// Hands a result to the callback and then to the dispatcher, on the calling thread.
    void OnSyncEvent(const NotiData& data);

private:
    void WorkerLoop();
    void RunJob(const ThreadEvent& ev);
    void OnExtractCommand(const ThreadEvent& ev);
    void OnDownloadFile(const ThreadEvent& ev);
    void Stop();

    std::thread m_thread;
    struct ProgressSink;

    std::atomic<bool> m_stopping{false};
    AppFacade* m_facade = nullptr;             // taken on the main thread, used from the workers
    engine::UrlReader* m_reader = nullptr;     // likewise
    std::shared_ptr<ProgressSink> m_progress;  // outlives the manager on the transfer thread
    std::mutex m_downloadsLock;
    std::vector<std::shared_ptr<engine::UrlRequest>> m_downloads;  // cancelled when the manager goes

    std::mutex m_lockObj;  // the queue; also held while a job runs
    std::deque<ThreadEvent> m_events;
    std::mutex m_funcLock;
    ResultCallback m_func;

    std::mutex m_gateLock;
    std::condition_variable m_gateChanged;
    bool m_gateOpen = true;
    size_t m_queued = 0;  // jobs in m_events, as the gate sees them
    std::atomic<bool> m_isSuspend{false};
};

}  // namespace kv
