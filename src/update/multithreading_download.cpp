/*
 * Runs download jobs on a few worker threads and measures the bytes they receive. The first worker
 * serves pendingAction1 and the others share pendingAction2; a job that calls DoDownload blocks
 * its worker until the transfer ends. The reader's callback adds up the bytes, and Update turns
 * them into a speed. _lockObj guards the queues, the run flag, both counters and the list of live
 * transfers, which Stop needs to cancel what the workers are waiting for.
 */
#include "update/multithreading_download.h"

#include "base/log.h"
#include "engine/core/url_reader.h"

#include <algorithm>
#include <ctime>

namespace kv {
namespace {

using namespace std::chrono_literals;

constexpr auto kIdlePause = 60ms;

}  // namespace

MultithreadingDownload::MultithreadingDownload(engine::UrlReader& reader)
    : m_reader(reader), lastCalcDownloadSpeedTime(std::chrono::steady_clock::now()) {}

// The workers use this object, and destroying a thread that was not joined would end the program.
MultithreadingDownload::~MultithreadingDownload() { Stop(); }

int MultithreadingDownload::ThreadCount(unsigned processors) {
    // An unknown processor count of 0 gives 2 threads, 2 processors give 4, and 8 give 5. The
    // minimum of 2 leaves a worker for each queue.
    return std::clamp(static_cast<int>(processors) * 2, 2, 5);
}

void MultithreadingDownload::Run() {
    log::Error("======================run=================");
    if (!m_threads.empty()) return;
    int count = ThreadCount(std::thread::hardware_concurrency());
    {
        std::lock_guard lock(_lockObj);
        // Must be set before the threads start, or their loop would end at once.
        m_isRun = true;
    }
    for (int i = 0; i < count; ++i) {
        auto& queue = i == 0 ? pendingAction1 : pendingAction2;
        // The captured reference names the member queue itself and so outlives this loop step; i
        // is copied because it changes.
        m_threads.emplace_back([this, &queue, i] {
            log::NameThisThread(fmt::format("多线程下载_{}", i));
            DoWorkItem(queue);
        });
    }
    log::Error("线程数量:{},isRun = True", count);
}

void MultithreadingDownload::PushAction1(Action action) {
    {
        std::lock_guard lock(_lockObj);
        pendingAction1.push_back(std::move(action));
    }
    // Workers of both queues wait on the same condition, so waking just one might reach a worker
    // of the other queue.
    m_wake.notify_all();
}

void MultithreadingDownload::PushAction2(Action action) {
    {
        std::lock_guard lock(_lockObj);
        pendingAction2.push_back(std::move(action));
    }
    m_wake.notify_all();
}

bool MultithreadingDownload::IsFree() const {
    std::lock_guard lock(_lockObj);
    // An idle worker also counts itself briefly on each round, so false can be answered for a
    // moment with no job left.
    return pendingAction1.empty() && pendingAction2.empty() && workItemNum == 0;
}

bool MultithreadingDownload::running() const {
    std::lock_guard lock(_lockObj);
    return m_isRun;
}

void MultithreadingDownload::DoWorkItem(std::deque<Action>& pendingAction) {
    std::unique_lock lock(_lockObj);
    while (m_isRun) {
        Action job;
        if (!pendingAction.empty()) {
            job = std::move(pendingAction.front());
            pendingAction.pop_front();
        }
        // Counted in the same step that takes the job, so IsFree never sees a taken job as finished.
        ++workItemNum;
        // Jobs run without the lock, since DoDownload and the push methods take it themselves.
        lock.unlock();
        if (job) {
            try {
                job();
            } catch (const std::exception& e) {
                log::Error("{}", e.what());
            }
        }
        lock.lock();
        --workItemNum;
        // Only a worker that found no job waits; after a job the next one is taken at once.
        if (!job) m_wake.wait_for(lock, kIdlePause, [&] { return !m_isRun || !pendingAction.empty(); });
    }
}

void MultithreadingDownload::Update() {
    if (!running()) return;
    UpdateDownloadSpeed();
}

void MultithreadingDownload::UpdateDownloadSpeed() {
    auto now = std::chrono::steady_clock::now();
    if (now - lastCalcDownloadSpeedTime < 1s) return;
    lastCalcDownloadSpeedTime = now;
    std::lock_guard lock(_lockObj);
    downloadSpeed = static_cast<float>(accumulateBytesReceived);
    accumulateBytesReceived = 0;
}

// 3,145,728 bytes give 3.0.
float MultithreadingDownload::GetDownloadSpeed() const { return downloadSpeed / 1048576.0f; }

void MultithreadingDownload::Stop() {
    std::vector<std::shared_ptr<engine::UrlRequest>> transfers;
    {
        std::lock_guard lock(_lockObj);
        if (!m_isRun && m_threads.empty()) return;
        log::Error("======================Stop=================");
        m_isRun = false;
        pendingAction1.clear();
        pendingAction2.clear();
        // Copied so that the transfers are cancelled outside the lock, which their byte callback
        // and the workers also need. Joining under the lock would block for the same reason. A job
        // must not call Stop, as a thread cannot join itself.
        transfers = m_transfers;
    }
    m_wake.notify_all();
    for (auto& transfer : transfers) transfer->Cancel();
    for (auto& thread : m_threads) thread.join();
    m_threads.clear();
}

void MultithreadingDownload::SetTimeLimit(std::chrono::milliseconds grace, int64_t slowestRate) {
    m_grace = grace;
    m_slowestRate = slowestRate;
}

bool MultithreadingDownload::DoDownload(int index, const std::string& url, const std::filesystem::path& fileName,
                                        std::string& strError) {
    strError.clear();
    std::error_code ignored;
    std::filesystem::remove(fileName, ignored);
    engine::UrlCall call;
    call.url = url;
    call.target = fileName;
    call.timeout = m_grace;
    call.slowestRate = m_slowestRate;
    call.onBytes = [this](size_t size) {
        std::lock_guard lock(_lockObj);
        accumulateBytesReceived += static_cast<int64_t>(size);
    };
    log::Info("{3}: 下载第{0}个文件,url={1},file={2}", index, url, fileName.string(), std::time(nullptr));
    // Started outside the lock: the reader's transfer thread takes it to count bytes.
    auto request = m_reader.Start(std::move(call));
    bool stopped = false;
    {
        std::lock_guard lock(_lockObj);
        // Stop may have run since the transfer started and so missed it in the list; the flag,
        // read under the same lock as the insertion, tells this call to cancel it itself.
        stopped = !m_isRun;
        if (!stopped) m_transfers.push_back(request);
    }
    if (stopped) request->Cancel();
    request->Wait();
    {
        std::lock_guard lock(_lockObj);
        std::erase(m_transfers, request);
    }
    if (request->succeeded()) return true;
    strError = request->error();
    log::Error("{}: {}", url, strError);
    return false;
}

}  // namespace kv
