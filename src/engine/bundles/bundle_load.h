#pragma once

#include "engine/bundles/bundle.h"

#include <future>
#include <memory>
#include <string>

namespace kv::engine {

/// A bundle being read and opened on another thread. A routine awaits it (`co_await load;` on the shared pointer)
/// and takes the result on the main thread once IsDone() holds. Under the engine's fixed step the first question
/// waits for the reading thread, so that a run repeats exactly, frame for frame.
class BundleLoad {
public:
    /// Starts reading the file at path as the bundle named name.
    static std::shared_ptr<BundleLoad> Start(std::string name, std::string path);

    BundleLoad(const BundleLoad&) = delete;
    /// Waits for the reading thread, should the load still run.
    ~BundleLoad();

    bool IsDone() const;
    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    /// The opened bundle, or null when the file could not be read or opened; waits when not done.
    BundlePtr bundle();
    /// Why the load failed, naming the bundle; empty on success.
    const std::string& error();

private:
    struct Result {
        BundlePtr bundle;
        std::string error;
    };
    BundleLoad(std::string name, std::string path);
    void Take();

    std::string m_name, m_path;
    std::future<Result> m_future;
    std::optional<Result> m_result;
    bool m_waitWhenAsked = false;
};

}  // namespace kv::engine
