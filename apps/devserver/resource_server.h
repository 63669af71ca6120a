#pragma once

#include "devserver/http_listener.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kv::devserver {

/// The resource server of the hot update: serves a package's data folder (its ANDROID folder), that is its
/// "files.txt" and every file that lists, read from disk at each request. Anything else, and any path that would
/// leave the folder, is answered with 404. Query texts (the clients' stamps against caches) are ignored.
class ResourceServer {
public:
    ResourceServer(const std::string& host, uint16_t port, std::filesystem::path folder);

    uint16_t Port() const { return m_listener.Port(); }
    /// The base address that the version record names, ending with '/'.
    std::string BaseUrl() const { return m_listener.BaseUrl() + "/"; }
    /// The manifest as it is now; nothing when it cannot be read.
    std::optional<std::string> Manifest() const;

private:
    std::filesystem::path m_folder;
    HttpListener m_listener;
};

}  // namespace kv::devserver
