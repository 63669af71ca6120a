#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kv::engine {
class UrlReader;
class UrlRequest;
}  // namespace kv::engine

namespace kv {

/// The small thread pool behind the resource download. The owner makes one per download, starts its workers with
/// Run, queues jobs, polls it once a frame on the main thread (IsFree, Update, GetDownloadSpeed) and stops it with
/// Stop. Worker 0 takes only the first queue, every other worker the second. One lock guards the run flag, both
/// queues, the busy count and the byte counter, and is never held while a job runs. Stop, and destruction, cancel
/// the transfers in progress and join every worker, so no thread outlives the downloader.
class MultithreadingDownload {
public:
    using Action = std::function<void()>;
    static constexpr int32_t READ_BLOCK = 8192;

    /// Transfers go through the reader, which must outlive the downloader.
    explicit MultithreadingDownload(engine::UrlReader& reader);
    MultithreadingDownload(const MultithreadingDownload&) = delete;
    ~MultithreadingDownload();

    /// Twice the processor count, at least two and at most five.
    static int ThreadCount(unsigned processors);

    void Run();
    void PushAction1(Action action);
    void PushAction2(Action action);
    /// Both queues empty and no worker in a pass.
    bool IsFree() const;
    /// Refreshes the speed once a second of real time has passed; nothing while not running.
    void Update();
    /// Mebibytes received in the last measuring window of at least one second; 0 before the first.
    float GetDownloadSpeed() const;
    void Stop();
    bool running() const;
    size_t threadCount() const { return m_threads.size(); }

    /// Holds each later transfer to a whole time: `grace`, and a second more for each `slowestRate` bytes it
    /// received, so that a server that drips its answer cannot hold a worker for ever.
    void SetTimeLimit(std::chrono::milliseconds grace, int64_t slowestRate);

    /// Blocking HTTP GET of url into fileName, for a worker thread: true on success; otherwise false and strError
    /// holds what went wrong. An existing file is deleted first; a failed transfer leaves no file.
    bool DoDownload(int index, const std::string& url, const std::filesystem::path& fileName, std::string& strError);

private:
    void DoWorkItem(std::deque<Action>& pendingAction);
    void UpdateDownloadSpeed();

    engine::UrlReader& m_reader;
    mutable std::mutex _lockObj;
    std::condition_variable m_wake;  // a job queued, or the run flag off
    bool m_isRun = false;
    int64_t accumulateBytesReceived = 0;
    int32_t workItemNum = 0;
    std::deque<Action> pendingAction1;
    std::deque<Action> pendingAction2;
    std::vector<std::shared_ptr<engine::UrlRequest>> m_transfers;  // in progress, cancelled by Stop
    std::vector<std::thread> m_threads;
    std::chrono::steady_clock::time_point lastCalcDownloadSpeedTime;
    float downloadSpeed = 0;               // bytes of the last window; main thread only
    std::chrono::milliseconds m_grace{0};  // set before Run
    int64_t m_slowestRate = 0;
};

}  // namespace kv
