/*
 * Runs update jobs one at a time on a worker thread. AddEvent queues a job and raises a count; the
 * worker waits until the gate is open and that count is above zero, then runs the job while
 * holding the queue lock. An extract job answers at once, while a download is handed to the URL
 * reader and answers later from its callbacks. Results meet in OnSyncEvent. Where locks nest,
 * m_lockObj is taken before m_funcLock or m_gateLock, and new code must keep that order.
 */
#include "framework/core/thread_manager.h"

#include "base/text.h"
#include "engine/core/engine.h"
#include "framework/core/util_log.h"

#include <algorithm>

namespace kv {
namespace {

// 1572864 bytes give 1.5, printed with two decimals as "1.50".
std::string Megabytes(int64_t bytes) { return text::FixedText(static_cast<double>(bytes) / 1024 / 1024, 2); }

}  // namespace

/// Where the transfer thread reports a download's progress; cut off from the manager when the manager goes.
struct ThreadManager::ProgressSink {
    std::mutex mutex;
    ThreadManager* manager = nullptr;

    void Report(const engine::UrlRequest& request) {
        // Held for the whole report, so Stop cannot detach the manager while it is in use here.
        std::lock_guard lock(mutex);
        if (!manager) return;
        // A negative expected size is shown as zero megabytes.
        int64_t expected = std::max<int64_t>(request.bytesExpected(), 0);
        manager->OnSyncEvent({std::string(NotiConst::UPDATE_PROGRESS),
                              Megabytes(request.bytesReceived()) + " MB / " + Megabytes(expected) + " MB"});
    }
};

ThreadManager::~ThreadManager() { Stop(); }

void ThreadManager::OnCreate() {
    m_facade = &facade();
    m_reader = &engine::Engine::Current().Service<engine::UrlReader>();
    m_progress = std::make_shared<ProgressSink>();
    m_progress->manager = this;
}

void ThreadManager::OnStart() {
    // A repeated start must not assign over a running thread, since that would terminate the
    // program.
    if (!m_thread.joinable()) m_thread = std::thread([this] { WorkerLoop(); });
}

void ThreadManager::OnDestroy() { Stop(); }

// Runs from both OnDestroy and the destructor; the second run finds the thread joined and the
// download list empty.
void ThreadManager::Stop() {
    {
        // The flag is atomic, yet it is set under the gate lock: otherwise the worker could test
        // it, miss the notification and sleep on, and the join would hang.
        std::lock_guard gate(m_gateLock);
        m_stopping = true;
    }
    m_gateChanged.notify_all();
    // A job already running is finished first.
    if (m_thread.joinable()) m_thread.join();
    if (m_progress) {
        std::lock_guard lock(m_progress->mutex);
        m_progress->manager = nullptr;
    }
    std::lock_guard lock(m_downloadsLock);
    for (auto& download : m_downloads) download->Cancel();
    m_downloads.clear();
}

void ThreadManager::AddEvent(ThreadEvent ev, ResultCallback func) {
    std::lock_guard lock(m_lockObj);
    {
        // The new callback also serves jobs queued earlier that have not reported yet.
        std::lock_guard funcLock(m_funcLock);
        m_func = std::move(func);
    }
    m_events.push_back(std::move(ev));
    {
        std::lock_guard gate(m_gateLock);
        ++m_queued;
    }
    m_gateChanged.notify_all();
}

void ThreadManager::SuspendThread() {
    // A job in progress carries on; the gate is tested before the next one.
    std::lock_guard gate(m_gateLock);
    m_gateOpen = false;
    m_isSuspend = true;
}

void ThreadManager::ResumeThread() {
    {
        std::lock_guard gate(m_gateLock);
        m_gateOpen = true;
        m_isSuspend = false;
    }
    m_gateChanged.notify_all();
}

void ThreadManager::WorkerLoop() {
    while (true) {
        {
            std::unique_lock gate(m_gateLock);
            // With two jobs queued and the gate closed, the worker sleeps until ResumeThread or
            // Stop. Stopping wins over queued jobs, which are then left unrun.
            m_gateChanged.wait(gate, [this] { return m_stopping || (m_gateOpen && m_queued > 0); });
            if (m_stopping) return;
        }
        // Taken after the gate lock is released, because AddEvent takes the gate lock while
        // holding this one, and the reverse order could deadlock.
        std::lock_guard lock(m_lockObj);
        if (m_events.empty()) continue;
        ThreadEvent ev = std::move(m_events.front());
        m_events.pop_front();
        {
            std::lock_guard gate(m_gateLock);
            --m_queued;
        }
        // An exception leaving the thread function would end the program, so a failed job costs a
        // log line and the loop goes on.
        try {
            RunJob(ev);
        } catch (const std::exception& e) {
            Util::LogWarning(e.what());
        }
    }
}

void ThreadManager::RunJob(const ThreadEvent& ev) {
    // A job with another key is dropped without a result.
    if (ev.Key == NotiConst::UPDATE_EXTRACT)
        OnExtractCommand(ev);
    else if (ev.Key == NotiConst::UPDATE_DOWNLOAD)
        OnDownloadFile(ev);
}

void ThreadManager::OnExtractCommand(const ThreadEvent& ev) {
    Util::LogWarning("Thread evParams: >>" + std::to_string(ev.evParams.size()));
    OnSyncEvent(NotiData{std::string(NotiConst::UPDATE_DOWNLOAD), {}});
}

void ThreadManager::OnDownloadFile(const ThreadEvent& ev) {
    // Raised to WorkerLoop, which logs it; no notification is sent.
    if (ev.evParams.size() < 2) throw Error("a download needs an address and a target path");
    std::string url = ev.evParams[0], target = ev.evParams[1];
    auto finish = [this, target](bool done) {
        OnSyncEvent(
            {std::string(done ? NotiConst::UPDATE_DOWNLOAD : NotiConst::UPDATE_DOWNLOAD_ERROR), MessageBody(target)});
    };
    // Update files come from web servers only; an address of another kind could copy any local file.
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        Util::LogWarning("not downloaded, since it is no web address: " + url);
        finish(false);
        return;
    }
    // The job returns at once; the reader reports progress from its transfer thread and the end on the main thread.
    auto request = std::make_shared<std::shared_ptr<engine::UrlRequest>>();
    // Bytes may arrive on the transfer thread before Start has returned the request. The shared
    // slot is empty until then, and the mutex guards its filling.
    auto progressMutex = std::make_shared<std::mutex>();
    engine::UrlCall call{.url = url, .target = target};
    // Captures the shared sink instead of this, so a late call still finds a valid object after
    // the manager is gone.
    call.onBytes = [sink = m_progress, request, progressMutex](size_t) {
        std::shared_ptr<engine::UrlRequest> started;
        {
            std::lock_guard lock(*progressMutex);
            started = *request;
        }
        if (started) sink->Report(*started);
    };
    auto started = m_reader->Start(std::move(call), [this, url, finish](const engine::UrlRequest& done) {
        if (!done.succeeded()) Util::LogWarning("download of " + url + " failed: " + done.error());
        finish(done.succeeded());
        std::lock_guard lock(m_downloadsLock);
        // Matched by address, as the same file may be open in several downloads.
        std::erase_if(m_downloads, [&](auto& open) { return open.get() == &done; });
    });
    {
        std::lock_guard lock(*progressMutex);
        *request = started;
    }
    std::lock_guard lock(m_downloadsLock);
    m_downloads.push_back(std::move(started));
}

void ThreadManager::OnSyncEvent(const NotiData& data) {
    ResultCallback func;
    {
        // Copied under the lock and called without it, so a slow callback does not hold
        // m_funcLock.
        std::lock_guard funcLock(m_funcLock);
        func = m_func;
    }
    if (func) func(data);
    if (m_facade) m_facade->SendMessageCommand(data.evName, data.evParam);
}

}  // namespace kv
