#include "framework/core/thread_manager.h"

#include "base/text.h"
#include "framework/core/file_download.h"
#include "framework/core/util_log.h"

namespace kv {
namespace {

std::string Megabytes(int64_t bytes) { return text::FixedText(static_cast<double>(bytes) / 1024 / 1024, 2); }

}  // namespace

ThreadManager::~ThreadManager() { Stop(); }

void ThreadManager::OnCreate() { m_facade = &facade(); }

void ThreadManager::OnStart() {
    if (!m_thread.joinable()) m_thread = std::thread([this] { WorkerLoop(); });
}

void ThreadManager::OnDestroy() { Stop(); }

void ThreadManager::Stop() {
    {
        std::lock_guard gate(m_gateLock);
        m_stopping = true;
    }
    m_gateChanged.notify_all();
    if (m_thread.joinable()) m_thread.join();
    std::vector<Transfer> downloads;
    {
        std::lock_guard lock(m_downloadsLock);
        downloads.swap(m_downloads);
    }
    for (auto& download : downloads) download.thread.join();
}

void ThreadManager::JoinFinishedTransfers() {
    std::erase_if(m_downloads, [](Transfer& transfer) {
        if (!transfer.finished->load()) return false;
        transfer.thread.join();
        return true;
    });
}

void ThreadManager::AddEvent(ThreadEvent ev, ResultCallback func) {
    std::lock_guard lock(m_lockObj);
    {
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
            m_gateChanged.wait(gate, [this] { return m_stopping || (m_gateOpen && m_queued > 0); });
            if (m_stopping) return;
        }
        std::lock_guard lock(m_lockObj);
        if (m_events.empty()) continue;
        ThreadEvent ev = std::move(m_events.front());
        m_events.pop_front();
        {
            std::lock_guard gate(m_gateLock);
            --m_queued;
        }
        try {
            RunJob(ev);
        } catch (const std::exception& e) {
            Util::LogWarning(e.what());
        }
    }
}

void ThreadManager::RunJob(const ThreadEvent& ev) {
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
    if (ev.evParams.size() < 2) throw Error("a download needs an address and a target path");
    std::string url = ev.evParams[0], target = ev.evParams[1];
    // The transfer runs on a thread of its own, and the job returns at once, as the queue expects.
    std::lock_guard lock(m_downloadsLock);
    JoinFinishedTransfers();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread transfer([this, url, target, finished] {
        FileDownload download{url, target,
                              [this](int64_t received, int64_t expected) {
                                  OnSyncEvent({std::string(NotiConst::UPDATE_PROGRESS),
                                               Megabytes(received) + " MB / " + Megabytes(expected) + " MB"});
                              },
                              &m_stopping};
        std::string error;
        bool done = download.Run(error);
        if (!done) Util::LogWarning("download of " + url + " failed: " + error);
        OnSyncEvent(
            {std::string(done ? NotiConst::UPDATE_DOWNLOAD : NotiConst::UPDATE_DOWNLOAD_ERROR), MessageBody(target)});
        *finished = true;
    });
    m_downloads.push_back({std::move(transfer), std::move(finished)});
}

void ThreadManager::OnSyncEvent(const NotiData& data) {
    ResultCallback func;
    {
        std::lock_guard funcLock(m_funcLock);
        func = m_func;
    }
    if (func) func(data);
    if (m_facade) m_facade->SendMessageCommand(data.evName, data.evParam);
}

}  // namespace kv
