#pragma once

#include "devserver/http_listener.h"

#include <functional>
#include <optional>
#include <string>

namespace kv::devserver {

/// What the version record says; members left unset come from the base record.
struct VersionRecordOptions {
    std::optional<std::string> codeVersion;
    std::optional<std::string> resVersion;
    std::optional<bool> updateRes;
    std::optional<std::string> resWebUrl;
    std::optional<std::string> filesMD5;
    std::optional<std::string> androidLink;
    std::optional<std::string> describute;
    std::optional<std::string> serverListUrl;
    std::optional<std::string> noticeUrl;
};

/// The version record as JSON: the base record (a package's "game_version.txt", or an empty record when the base
/// is empty or unreadable) with the options laid over it.
std::string BuildVersionRecord(const std::string& base, const VersionRecordOptions& options);

/// The version check: answers GET "/version/check_version.php" with the record that `record` gives at that moment,
/// whatever the query. Every other path is answered with 404.
class VersionServer {
public:
    static constexpr std::string_view kPath = "/version/check_version.php";

    VersionServer(const std::string& host, uint16_t port, std::function<std::string()> record);

    uint16_t Port() const { return m_listener.Port(); }
    /// The whole endpoint address, without a query.
    std::string Url() const { return m_listener.BaseUrl() + std::string(kPath); }

private:
    std::function<std::string()> m_record;
    HttpListener m_listener;
};

}  // namespace kv::devserver
