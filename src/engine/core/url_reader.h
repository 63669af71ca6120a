#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kv::engine {

class Engine;

/// One field of a form POST: name and value, url-encoded when sent.
using FormField = std::pair<std::string, std::string>;

/// What to fetch: a GET, a form POST, or a GET streamed into a file.
struct UrlCall {
    std::string url;  // http, https or file
    bool post = false;
    std::vector<FormField> form;           // the fields of a POST, in this order
    std::filesystem::path target;          // stream the body into this file when set
    std::chrono::milliseconds timeout{0};  // the whole transfer; 0 for none beyond the reader's time-outs
    /// When set, the whole-transfer limit grows by a second for each this many bytes received: a transfer may
    /// then take `timeout` plus its length at this rate, and one that falls below it for longer fails.
    int64_t slowestRate = 0;
    int64_t maxBytes = 0;                 // a body read into memory that grows beyond this fails; 0 for no bound
    std::function<void(size_t)> onBytes;  // called with each block received, on the transfer thread
};

/// One request to the URL reader, shared by whoever started it, the transfer thread and the main thread. Its
/// result is reported on the main thread, at the start of a frame: from then on IsDone() is true (a routine can
/// `co_await` the shared request) and the result members may be read. Another thread that started a request
/// may instead block in Wait().
class UrlRequest {
public:
    const std::string& url() const { return m_url; }
    /// True from the frame in which the result reached the main thread.
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    /// Blocks until the transfer has ended (also when the reader stops); for threads other than the main one.
    void Wait() const;

    /// True for a complete transfer with an HTTP status below 400 (or a file:// read), saved where asked.
    bool succeeded() const { return m_error.empty(); }
    /// Empty on success; otherwise what went wrong, such as "HTTP 404" or the transport's own message.
    const std::string& error() const { return m_error; }
    /// The HTTP status of the last response, 0 when none arrived.
    int status() const { return m_status; }
    /// The response body, also of an error reply; empty for a download into a file.
    const std::string& text() const { return m_text; }

    /// Bytes received so far and the length the server announced (-1 while unknown); readable at any time.
    int64_t bytesReceived() const { return m_received.load(std::memory_order_relaxed); }
    int64_t bytesExpected() const { return m_expected.load(std::memory_order_relaxed); }

    /// Asks the transfer to stop. The request then ends with the error "cancelled" and its callback is not run.
    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

private:
    friend class UrlReader;
    friend class UrlTransfer;
    explicit UrlRequest(std::string url) : m_url(std::move(url)) {}
    void Finish(int status, std::string error);

    const std::string m_url;
    std::string m_text;  // written by the transfer thread until Finish
    std::string m_error;
    int m_status = 0;
    std::atomic<int64_t> m_received{0};
    std::atomic<int64_t> m_expected{-1};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_done{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finishedSignal;
    bool m_finished = false;
};

/// The time-outs, trusted certificates and connection limit of every transfer, process-wide.
struct UrlSettings {
    std::string caFile;  // further trusted certificates (PEM), beside the system's
    std::chrono::milliseconds connectTimeout{15'000};
    std::chrono::seconds idleTimeout{30};  // a transfer that receives nothing for this long fails
    int connectionLimit = 512;             // simultaneous connections to one server
};

/// Reads URLs asynchronously: GET, form POST and downloads streamed into a file, over HTTP, HTTPS (certificates
/// validated) and file://. Redirects are followed to HTTP and HTTPS addresses only. One transfer thread runs
/// every request; results come back to the main thread at the start of each frame, where the callbacks run. A
/// download is written beside its target and renamed over it only when complete and successful, so a failed
/// download leaves the old file in place. The engine makes the reader on first use (`Service<UrlReader>()`);
/// when the engine stops, the transfer thread is asked to stop and joined, and open requests end unfinished
/// without their callbacks. Requests may be started from any thread.
class UrlReader {
public:
    using Callback = std::function<void(const UrlRequest&)>;

    UrlReader();
    UrlReader(const UrlReader&) = delete;
    ~UrlReader();

    std::shared_ptr<UrlRequest> Get(std::string url, Callback done = {});
    std::shared_ptr<UrlRequest> PostForm(std::string url, std::vector<FormField> fields, Callback done = {});
    std::shared_ptr<UrlRequest> Download(std::string url, std::filesystem::path target, Callback done = {});
    std::shared_ptr<UrlRequest> Start(UrlCall call, Callback done = {});

    UrlSettings settings() const;
    /// Applies to requests started afterwards; the connection limit at once. Raises kv::Error for a limit below 1.
    void SetSettings(UrlSettings settings);

private:
    class Worker;
    /// Runs the callbacks of the requests that ended since the last frame.
    void Deliver();

    Engine* m_engine;
    int m_hook = 0;
    std::unique_ptr<Worker> m_worker;
};

}  // namespace kv::engine
