#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kv {

/// Downloads one http or https address into a file, blocking the calling thread. The bytes go to a file beside the
/// target, which replaces the target only when the whole answer arrived, so a failed download leaves the old file
/// in place. Certificates are checked, and redirects may only lead to http or https.
struct FileDownload {
    std::string url;
    std::filesystem::path target;
    /// Called as bytes arrive: received so far and expected in total (0 while unknown).
    std::function<void(int64_t received, int64_t expected)> progress;
    /// Set from another thread to give up; the download then fails.
    const std::atomic<bool>* cancel = nullptr;

    /// True when the target now holds the answer; otherwise the reason is in error.
    bool Run(std::string& error) const;
};

}  // namespace kv
