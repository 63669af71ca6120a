#pragma once

#include "engine/bundles/bundle.h"

#include <memory>
#include <string>

namespace kv::engine {

/// A bundle being read and opened by the engine's bundle readers, a few threads that take loads in the order they
/// come. A routine awaits it (`co_await load;` on the shared pointer) and takes the result on the main thread once
/// IsDone() holds. Under the engine's fixed step the first question waits for the result, so that a run repeats
/// exactly, frame for frame.
class BundleLoad {
public:
    /// Starts reading the file at path as the bundle named name. Main thread, with an engine running.
    static std::shared_ptr<BundleLoad> Start(std::string name, std::string path);

    BundleLoad(const BundleLoad&) = delete;
    ~BundleLoad();

    bool IsDone() const;
    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    /// The opened bundle, or null when the file could not be read or opened; waits when not done.
    BundlePtr bundle();
    /// Why the load failed, naming the bundle; empty on success.
    const std::string& error();

    /// What a reader fills in; shared with it, so that a load dropped early leaves it nothing to write into.
    struct Outcome;

private:
    BundleLoad(std::string name, std::string path);
    const Outcome& Wait() const;

    std::string m_name, m_path;
    std::shared_ptr<Outcome> m_outcome;
    bool m_waitWhenAsked = false;
};

}  // namespace kv::engine
