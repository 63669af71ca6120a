#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace kv::engine {

class Bundle;

/// Where a bundle finds the other loaded bundles that its assets refer to. The layer that owns the loaded bundles
/// sets the finder; an engine service, so that each engine has its own.
class BundleDirectory {
public:
    using Finder = std::function<std::shared_ptr<Bundle>(std::string_view key)>;

    void SetFinder(Finder finder) { m_finder = std::move(finder); }
    /// The loaded bundle under the key, or null.
    std::shared_ptr<Bundle> Find(std::string_view key) const { return m_finder ? m_finder(key) : nullptr; }

private:
    Finder m_finder;
};

}  // namespace kv::engine
