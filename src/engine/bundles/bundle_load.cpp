/*
 * Opens bundle files on worker threads and hands the result back through a shared Outcome. The
 * constructor posts a job to the BundleReaders service; a worker runs Bundle::Open, fills the
 * outcome under its mutex and signals ready. IsDone, bundle and error read it from the other side,
 * the last two blocking until done is set.
 */
#include "engine/bundles/bundle_load.h"

#include "base/error.h"
#include "base/files.h"
#include "engine/bundles/asset_forms.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::engine {

// The job writes this once and sets done last, under the mutex. Nothing writes it after that, so
// Wait can hand out a reference that is read without the lock.
struct BundleLoad::Outcome {
    mutable std::mutex mutex;
    mutable std::condition_variable ready;
    bool done = false;
    BundlePtr bundle;
    std::string error;
};

namespace {

/// The engine's bundle readers: a few threads, made on the first load, that read and open bundle files in the
/// order the loads come. Stopping drops the loads not yet begun; nobody waits for them any more.
class BundleReaders {
public:
    BundleReaders() = default;
    BundleReaders(const BundleReaders&) = delete;
    ~BundleReaders() {
        {
            // The flag is set under the mutex, or a worker between its test and its sleep could
            // miss the wake-up.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto& thread : m_threads) thread.join();
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        if (m_threads.empty()) {
            // Half the hardware threads, kept between 2 and 4: 6 give 3, 16 give 4, and an unknown
            // count of 0 gives 2.
            size_t count = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, 4);
            for (size_t i = 0; i < count; ++i) m_threads.emplace_back([this] { Work(); });
        }
        m_wake.notify_one();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_stopping) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            // Runs without the lock, so that other workers can take jobs and Post does not wait
            // for a file to be read.
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;  // main thread only
    bool m_stopping = false;
};

}  // namespace

std::shared_ptr<BundleLoad> BundleLoad::Start(std::string name, std::string path) {
    return std::shared_ptr<BundleLoad>(new BundleLoad(std::move(name), std::move(path)));
}

BundleLoad::BundleLoad(std::string name, std::string path)
    : m_name(std::move(name)), m_path(std::move(path)), m_outcome(std::make_shared<Outcome>()) {
    auto& engine = Engine::Current();
    m_waitWhenAsked = engine.time().fixedStep();
    // The job holds copies and a share of the outcome but not this, so the BundleLoad may be
    // destroyed while it runs. The readers are fetched here, on the calling thread.
    engine.Service<BundleReaders>().Post(
        [outcome = m_outcome, name = m_name, path = m_path, readers = engine.Service<AssetForms>().readers()] {
            BundlePtr bundle;
            std::string error;
            try {
                bundle = Bundle::Open(name, files::Read(path), readers);
            } catch (const std::exception& e) {
                error = e.what();
            }
            {
                std::lock_guard lock(outcome->mutex);
                outcome->bundle = std::move(bundle);
                outcome->error = std::move(error);
                outcome->done = true;
            }
            outcome->ready.notify_all();
        });
}

BundleLoad::~BundleLoad() = default;

bool BundleLoad::IsDone() const {
    // Wait has let go of the mutex when it returns, so taking it again below does not deadlock.
    if (m_waitWhenAsked) Wait();
    std::lock_guard lock(m_outcome->mutex);
    return m_outcome->done;
}

const BundleLoad::Outcome& BundleLoad::Wait() const {
    std::unique_lock lock(m_outcome->mutex);
    m_outcome->ready.wait(lock, [this] { return m_outcome->done; });
    return *m_outcome;
}

BundlePtr BundleLoad::bundle() { return Wait().bundle; }

const std::string& BundleLoad::error() { return Wait().error; }

}  // namespace kv::engine
