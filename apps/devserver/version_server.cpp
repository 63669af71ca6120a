/*
 * Lays the options that are set over a parsed base record, and answers HTTP requests with a
 * record. The two parts do not call each other: the server knows only a callback that returns
 * text.
 */
#include "devserver/version_server.h"

#include "update/game_version_info.h"

#include <httplib.h>

namespace kv::devserver {

std::string BuildVersionRecord(const std::string& base, const VersionRecordOptions& options) {
    GameVersionInfo record = GameVersionInfo::FromJson(base).value_or(GameVersionInfo{});
    // The test is on the optional and not on its value, so an option set to false still replaces a
    // true in the base.
    auto lay = [](auto& field, const auto& option) {
        if (option) field = *option;
    };
    lay(record.code_version, options.codeVersion);
    lay(record.res_version, options.resVersion);
    lay(record.update_res, options.updateRes);
    lay(record.res_web_url, options.resWebUrl);
    lay(record.filesMD5, options.filesMD5);
    lay(record.android_link, options.androidLink);
    lay(record.describute, options.describute);
    lay(record.serverlist_url, options.serverListUrl);
    lay(record.notice_url, options.noticeUrl);
    return record.ToJson();
}

// m_record is declared before m_listener, so it exists before the listener starts and until the
// listener is gone.
VersionServer::VersionServer(const std::string& host, uint16_t port, std::function<std::string()> record)
    : m_record(std::move(record)), m_listener(host, port, [this](httplib::Server& server) {
          server.Get(std::string(kPath), [this](const httplib::Request&, httplib::Response& response) {
              response.set_content(m_record(), "application/json");
          });
      }) {}

}  // namespace kv::devserver
