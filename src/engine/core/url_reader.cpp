/*
 * Runs HTTP, HTTPS and file transfers on one thread through a libcurl multi handle and hands the
 * results to the frame loop. Start wraps a call in a UrlTransfer and submits it to the Worker,
 * whose loop prepares it, drives it, completes it and puts it in the finished list; Deliver
 * empties that list at the start of a frame and runs the callbacks. The Worker's mutex guards what
 * crosses threads, while each UrlRequest has a mutex of its own for threads blocked in Wait. On
 * shutdown the thread is joined before the multi handle is freed.
 */
#include "engine/core/url_reader.h"

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/core/engine.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace kv::engine {
namespace {

// The longest the transfer thread sleeps while transfers are open; it notices cancelled requests then. With none
// open it sleeps until a request comes.
constexpr int kBusyPollMs = 200;
constexpr int kIdlePollMs = 60'000;

// Must run before any other libcurl call. When the initialisation throws, call_once leaves the
// flag unset, so the next reader tries again.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw Error("the HTTP client cannot start");
    });
}

// Adds the further trusted certificates to those the TLS library already trusts.
CURLcode AddTrustedCertificates(CURL*, void* sslContext, void* caFile) {
    // The store belongs to the TLS context of the connection being set up. A file that cannot be
    // loaded fails the transfer instead of going on without the extra certificates.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    return X509_STORE_load_file(store, static_cast<const char*>(caFile)) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

}  // namespace

// Returns as soon as the transfer has ended, which is before IsDone() turns true, since that waits
// for Deliver. The predicate covers a request that finished before the call.
void UrlRequest::Wait() const {
    std::unique_lock lock(m_mutex);
    m_finishedSignal.wait(lock, [this] { return m_finished; });
}

// Stores the result and wakes the waiters under one lock, so a thread that returns from Wait sees
// the status and error complete.
void UrlRequest::Finish(int status, std::string error) {
    std::lock_guard lock(m_mutex);
    m_status = status;
    m_error = std::move(error);
    m_finished = true;
    m_finishedSignal.notify_all();
}

/// One request on the transfer thread: its easy handle, its file and what it has received.
class UrlTransfer {
public:
    UrlTransfer(std::shared_ptr<UrlRequest> request, UrlCall call, UrlReader::Callback done)
        : request(std::move(request)), call(std::move(call)), done(std::move(done)) {}
    // The easy handle must be off the multi handle by now. Removing the temporary file here covers
    // transfers that ended without Complete, such as cancelled or stopped ones.
    ~UrlTransfer() {
        DropTemporary();
        if (m_easy) curl_easy_cleanup(m_easy);
    }

    /// Makes the handle; raises kv::Error when the request cannot even start (a target that cannot be written).
    CURL* Prepare(const UrlSettings& settings) {
        m_easy = curl_easy_init();
        if (!m_easy) throw Error("the HTTP client cannot make a request");
        // Copied into the transfer because libcurl keeps only the pointer given as
        // CURLOPT_SSL_CTX_DATA and uses it at the handshake, when the caller's settings are gone.
        m_caFile = settings.caFile;
        curl_easy_setopt(m_easy, CURLOPT_URL, call.url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, 10L);
        // Keeps libcurl from using signals for time-outs, which do not suit a program with several
        // threads.
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m_caFile.empty()) {
            // Turns off libcurl's cache of certificate stores, so the certificates added by the
            // callback go into a store made for this connection and not into a shared one.
            curl_easy_setopt(m_easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
            curl_easy_setopt(m_easy, CURLOPT_SSL_CTX_FUNCTION, &AddTrustedCertificates);
            curl_easy_setopt(m_easy, CURLOPT_SSL_CTX_DATA, m_caFile.data());
        }
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
        // Together with the next option: fewer than 1 byte per second over idleTimeout fails the
        // transfer. LOW_SPEED_TIME is in seconds, as idleTimeout is, unlike the millisecond
        // options.
        curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.idleTimeout.count()));
        m_started = std::chrono::steady_clock::now();
        // A fixed limit would cut off a transfer that earns more time as it receives, so with
        // slowestRate set the check is left to OutOfTime.
        if (call.timeout.count() > 0 && call.slowestRate <= 0)
            curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, static_cast<long>(call.timeout.count()));
        // Refuses a body whose announced length is too long before it is read; OnData checks the
        // bytes that really arrive, for answers that announce none.
        if (call.maxBytes > 0 && call.target.empty())
            curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(call.maxBytes));
        curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &UrlTransfer::OnData);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        // Progress reports are off by default, and OnProgress is where cancelling, stopping and
        // the growing time limit take effect.
        curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &UrlTransfer::OnProgress);
        curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, this);
        if (call.post) {
            std::string body = EncodeForm();
            // The size goes first because COPYPOSTFIELDS uses it to know how much to copy. The
            // copy lets `body` end with this block.
            curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            curl_easy_setopt(m_easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
        }
        // Last, so that a form that cannot be encoded leaves no file behind.
        if (!call.target.empty()) OpenTemporary();
        return m_easy;
    }

    /// Ends the request with the transport's result: checks the status and puts a download in place.
    void Complete(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        if (code == CURLE_FILESIZE_EXCEEDED) m_writeError = TooLong();
        if (code != CURLE_OK)
            error = m_writeError.empty() ? TransportError(code) : m_writeError;
        else if (status >= 400)
            error = fmt::format("HTTP {}", status);
        if (error.empty() && !call.target.empty()) error = PutInPlace();
        if (!error.empty()) DropTemporary();
        request->Finish(static_cast<int>(status), std::move(error));
    }

    CURL* easy() const { return m_easy; }

    std::shared_ptr<UrlRequest> request;
    UrlCall call;
    UrlReader::Callback done;
    // Points at the Worker's m_stop; null until the transfer thread takes the request in.
    std::atomic<bool>* stopping = nullptr;

private:
    std::string EncodeForm() const {
        std::string body;
        for (auto& [name, value] : call.form) {
            if (!body.empty()) body += '&';
            body += Escape(name) + '=' + Escape(value);
        }
        return body;
    }

    std::string Escape(const std::string& text) const {
        char* escaped = curl_easy_escape(m_easy, text.data(), static_cast<int>(text.size()));
        if (!escaped) throw Error("cannot encode a form field of {}", call.url);
        std::string result(escaped);
        curl_free(escaped);
        return result;
    }

    void OpenTemporary() {
        std::error_code ignored;
        // A failure here needs no report of its own: the fopen below then fails and raises the
        // error.
        if (call.target.has_parent_path()) std::filesystem::create_directories(call.target.parent_path(), ignored);
        m_temporary = files::TemporaryBeside(call.target);
        m_file = std::fopen(m_temporary.c_str(), "wb");
        if (!m_file) {
            // No file was made, so DropTemporary must have nothing to remove.
            m_temporary.clear();
            throw Error("cannot write {}", call.target.string());
        }
    }

    // The finished temporary file replaces the target; an error text when it cannot.
    std::string PutInPlace() {
        // The content is forced to disk before the rename, so that the target's name does not come
        // to stand for data not yet written. On a failure m_temporary stays set, and Complete then
        // removes the file.
        const bool flushed = std::fflush(m_file) == 0 && ::fsync(fileno(m_file)) == 0;
        CloseFile();
        if (!flushed) return fmt::format("cannot write {}", call.target.string());
        try {
            files::ReplaceWith(m_temporary, call.target);
        } catch (const std::exception& e) {
            return e.what();
        }
        m_temporary.clear();
        return {};
    }

    // A failed download leaves its target as it was.
    void DropTemporary() {
        CloseFile();
        if (m_temporary.empty()) return;
        std::error_code ignored;
        std::filesystem::remove(m_temporary, ignored);
        m_temporary.clear();
    }

    void CloseFile() {
        // Clearing the pointer makes repeated calls harmless; PutInPlace, DropTemporary and the
        // destructor may each come here.
        if (m_file) std::fclose(std::exchange(m_file, nullptr));
    }

    std::string TransportError(CURLcode code) const {
        if (code == CURLE_ABORTED_BY_CALLBACK) return request->cancelled() ? "cancelled" : "stopped";
        std::string text = curl_easy_strerror(code);
        if (m_errorText[0]) text += fmt::format(": {}", m_errorText);
        return text;
    }

    // libcurl passes the element size as 1, so the second number is the byte count. Returning less
    // than that aborts the transfer, and Complete then reports m_writeError in place of libcurl's
    // general message.
    static size_t OnData(char* data, size_t, size_t size, void* self) {
        auto& transfer = *static_cast<UrlTransfer*>(self);
        if (transfer.m_file) {
            if (std::fwrite(data, 1, size, transfer.m_file) != size) {
                transfer.m_writeError = fmt::format("cannot write {}", transfer.call.target.string());
                return 0;
            }
        } else {
            auto& text = transfer.request->m_text;
            // The block that would cross the bound is refused whole: with maxBytes 1000 and 900
            // bytes held, a block of 100 is taken and one of 200 ends the transfer with the text
            // still at 900 bytes.
            if (transfer.call.maxBytes > 0 && static_cast<int64_t>(text.size() + size) > transfer.call.maxBytes) {
                transfer.m_writeError = transfer.TooLong();
                return 0;
            }
            text.append(data, size);
        }
        transfer.request->m_received.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
        if (transfer.call.onBytes) transfer.call.onBytes(size);
        return size;
    }

    static int OnProgress(void* self, curl_off_t expected, curl_off_t, curl_off_t, curl_off_t) {
        auto& transfer = *static_cast<UrlTransfer*>(self);
        // libcurl reports 0 while the length is unknown; skipping it keeps bytesExpected() at -1.
        if (expected > 0) transfer.request->m_expected.store(expected, std::memory_order_relaxed);
        const bool stop = transfer.request->cancelled() || (transfer.stopping && transfer.stopping->load());
        if (!stop && transfer.OutOfTime()) {
            // Recorded because the abort alone would be reported as "stopped" by TransportError.
            transfer.m_writeError = fmt::format("{} took longer than its time allows", transfer.call.url);
            return 1;
        }
        return stop ? 1 : 0;
    }

    // The limit of a transfer held to its slowest rate: the grace, and a second for each `slowestRate` bytes.
    bool OutOfTime() const {
        if (call.slowestRate <= 0 || call.timeout.count() <= 0) return false;
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        // Milliseconds earned by the bytes so far. With a timeout of 10 s, a slowestRate of 1000
        // and 5000 bytes received, this is 5000 ms, so the transfer may run for 15 s, counted from
        // Prepare.
        const auto earned = std::chrono::milliseconds(request->bytesReceived() * 1000 / call.slowestRate);
        return elapsed > call.timeout + earned;
    }

    std::string TooLong() const {
        return fmt::format("the answer of {} is longer than {} bytes", call.url, call.maxBytes);
    }

    std::chrono::steady_clock::time_point m_started;
    CURL* m_easy = nullptr;
    std::string m_caFile;
    std::filesystem::path m_temporary;
    std::FILE* m_file = nullptr;
    std::string m_writeError;
    char m_errorText[CURL_ERROR_SIZE] = {};
};

/// The transfer thread and what it shares with the others: requests waiting to start, finished ones waiting
/// for the main thread, and the settings.
class UrlReader::Worker {
public:
    explicit Worker(UrlSettings settings) : m_settings(std::move(settings)) {
        InitCurlOnce();
        m_multi = curl_multi_init();
        if (!m_multi) throw Error("the HTTP client cannot start");
        // Started last, since Loop uses the multi handle at once.
        m_thread = std::thread([this] { Loop(); });
    }
    ~Worker() {
        Stop();
        curl_multi_cleanup(m_multi);
    }

    void Submit(std::unique_ptr<UrlTransfer> transfer) {
        {
            std::lock_guard lock(m_mutex);
            // Checked under the same lock as the push: a request is either listed before stopping
            // begins, and ended by EndAll, or refused here. A refused one gets no callback.
            if (m_stopping) {
                transfer->request->Finish(0, "stopped");
                return;
            }
            m_incoming.push_back(std::move(transfer));
        }
        // The only multi call made from other threads while the loop runs, as libcurl allows. A
        // wakeup sent while the thread is not polling makes its next poll return at once, so none
        // is lost.
        curl_multi_wakeup(m_multi);
    }

    UrlSettings settings() const {
        std::lock_guard lock(m_mutex);
        return m_settings;
    }
    void SetSettings(UrlSettings settings) {
        {
            std::lock_guard lock(m_mutex);
            m_settings = std::move(settings);
            m_settingsChanged = true;
        }
        curl_multi_wakeup(m_multi);
    }

    /// The transfers that ended since the last call, for the main thread.
    std::vector<std::unique_ptr<UrlTransfer>> TakeFinished() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_finished, {});
    }

    /// Asks the transfer thread to stop, and waits until it has. Open requests end with "stopped".
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_stop.store(true);
        }
        curl_multi_wakeup(m_multi);
        if (m_thread.joinable()) m_thread.join();
    }

private:
    // One round starts new requests, moves data, collects the ended transfers and sleeps until
    // there is activity, a wakeup or the time-out. Cancel() sends no wakeup, so a quiet open
    // transfer notices it after up to 200 ms.
    void Loop() {
        while (!m_stop.load()) {
            TakeIncoming();
            int running = 0;
            curl_multi_perform(m_multi, &running);
            TakeCompleted();
            curl_multi_poll(m_multi, nullptr, 0, m_active.empty() ? kIdlePollMs : kBusyPollMs, nullptr);
            DropCancelled();
        }
        EndAll();
    }

    void TakeIncoming() {
        std::vector<std::unique_ptr<UrlTransfer>> incoming;
        UrlSettings settings;
        {
            std::lock_guard lock(m_mutex);
            incoming.swap(m_incoming);
            settings = m_settings;
            // True at first, so the initial connection limit is applied too. It is set here
            // because the multi handle belongs to this thread.
            if (m_settingsChanged) {
                curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(settings.connectionLimit));
                m_settingsChanged = false;
            }
        }
        for (auto& transfer : incoming) {
            transfer->stopping = &m_stop;
            try {
                CURL* easy = transfer->Prepare(settings);
                if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) throw Error("the HTTP client is full");
                m_active.push_back(std::move(transfer));
            } catch (const std::exception& e) {
                // A request that cannot start still goes through the finished list, so its
                // callback hears of the error on the main thread like any other.
                transfer->request->Finish(0, e.what());
                Finished(std::move(transfer));
            }
        }
    }

    void TakeCompleted() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto transfer = Remove(message->easy_handle);
            if (!transfer) continue;
            transfer->Complete(message->data.result);
            Finished(std::move(transfer));
        }
    }

    // A cancelled request that waits for a connection has no progress to abort; it is taken off here.
    void DropCancelled() {
        for (size_t i = 0; i < m_active.size();) {
            if (!m_active[i]->request->cancelled()) {
                ++i;
                continue;
            }
            // `i` stays where it is: Remove erases this entry and the next one moves into its
            // place.
            auto transfer = Remove(m_active[i]->easy());
            transfer->request->Finish(0, "cancelled");
            Finished(std::move(transfer));
        }
    }

    // Runs on the transfer thread after its last round. These transfers skip the finished list, so
    // their callbacks do not run and IsDone() stays false, but threads in Wait() are released.
    // Their handles leave the multi handle first, as `open` frees them at the end.
    void EndAll() {
        std::vector<std::unique_ptr<UrlTransfer>> open;
        {
            std::lock_guard lock(m_mutex);
            open.swap(m_incoming);
        }
        for (auto& transfer : m_active) {
            curl_multi_remove_handle(m_multi, transfer->easy());
            open.push_back(std::move(transfer));
        }
        m_active.clear();
        for (auto& transfer : open) transfer->request->Finish(0, "stopped");
    }

    // Takes the transfer off both the multi handle and m_active and passes ownership to the
    // caller; null when no active transfer has this handle.
    std::unique_ptr<UrlTransfer> Remove(CURL* easy) {
        for (auto it = m_active.begin(); it != m_active.end(); ++it) {
            if ((*it)->easy() != easy) continue;
            curl_multi_remove_handle(m_multi, easy);
            auto transfer = std::move(*it);
            m_active.erase(it);
            return transfer;
        }
        return nullptr;
    }

    // Call it after the request's Finish: from here on the main thread may take the transfer, run
    // its callback and destroy it.
    void Finished(std::unique_ptr<UrlTransfer> transfer) {
        std::lock_guard lock(m_mutex);
        m_finished.push_back(std::move(transfer));
    }

    // Guards the settings, m_settingsChanged, m_stopping and the two lists below.
    mutable std::mutex m_mutex;
    UrlSettings m_settings;
    bool m_settingsChanged = true;
    bool m_stopping = false;
    std::vector<std::unique_ptr<UrlTransfer>> m_incoming, m_finished;
    // Atomic beside m_stopping, because Loop and OnProgress read it without the lock.
    std::atomic<bool> m_stop{false};
    CURLM* m_multi = nullptr;
    std::vector<std::unique_ptr<UrlTransfer>> m_active;  // transfer thread only
    std::thread m_thread;
};

UrlReader::UrlReader()
    : m_engine(&Engine::Current()), m_worker(std::make_unique<Worker>(UrlSettings{m_engine->options().caFile})) {
    m_hook = m_engine->AddFrameHook(Engine::FramePoint::BeginFrame, [this] { Deliver(); });
}

UrlReader::~UrlReader() {
    // The thread ends first. Results not yet delivered are then dropped with the Worker, without
    // callbacks.
    m_worker->Stop();
    m_engine->RemoveFrameHook(m_hook);
}

std::shared_ptr<UrlRequest> UrlReader::Get(std::string url, Callback done) {
    return Start(UrlCall{.url = std::move(url)}, std::move(done));
}

std::shared_ptr<UrlRequest> UrlReader::PostForm(std::string url, std::vector<FormField> fields, Callback done) {
    return Start(UrlCall{.url = std::move(url), .post = true, .form = std::move(fields)}, std::move(done));
}

std::shared_ptr<UrlRequest> UrlReader::Download(std::string url, std::filesystem::path target, Callback done) {
    return Start(UrlCall{.url = std::move(url), .target = std::move(target)}, std::move(done));
}

std::shared_ptr<UrlRequest> UrlReader::Start(UrlCall call, Callback done) {
    auto request = std::shared_ptr<UrlRequest>(new UrlRequest(call.url));
    m_worker->Submit(std::make_unique<UrlTransfer>(request, std::move(call), std::move(done)));
    return request;
}

UrlSettings UrlReader::settings() const { return m_worker->settings(); }

void UrlReader::SetSettings(UrlSettings settings) {
    // libcurl takes 0 to mean no limit at all, so it must not get through as a limit.
    if (settings.connectionLimit < 1)
        throw Error("a connection limit of {} leaves no connection", settings.connectionLimit);
    m_worker->SetSettings(std::move(settings));
}

void UrlReader::Deliver() {
    for (auto& transfer : m_worker->TakeFinished()) {
        auto& request = *transfer->request;
        // Set before the callback, so the request already counts as done inside it. A cancelled
        // request becomes done as well, though its callback is skipped.
        request.m_done.store(true, std::memory_order_release);
        if (!transfer->done || request.cancelled()) continue;
        try {
            transfer->done(request);
        } catch (const std::exception& e) {
            log::Error("the callback of {} failed: {}", request.url(), e.what());
        }
    }
}

}  // namespace kv::engine
