/*
 * Answers order and voice requests over HTTP from two in-memory containers. Handlers can run on
 * several httplib threads at once, so one mutex guards both containers and the id counter that
 * orders and uploads share. Orders copies the forms out under the same lock.
 */
#include "devserver/platform_server.h"

#include "base/error.h"
#include "base/hash.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace kv::devserver {
namespace {

/// A voice file's name as the server keeps it: letters, digits, '.', '-' and '_' only.
bool PlainName(const std::string& name) {
    // Refusing a leading dot keeps out "." and "..", which the character set below would let
    // through.
    if (name.empty() || name.size() > 128 || name.starts_with('.')) return false;
    return name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_") ==
           std::string::npos;
}

}  // namespace

// The listener is the last member: its handlers may run as soon as it is constructed and until it
// is destroyed, so the mutex and the containers must exist before it and go after it.
PlatformServer::PlatformServer(const std::string& host, uint16_t port)
    : m_listener(host, port, [this](httplib::Server& server) {
          server.Post(
              "/cgi-bin/sdk_xg_trade_make", [this](const httplib::Request& request, httplib::Response& response) {
                  std::map<std::string, std::string> form;
                  // A field posted twice keeps one value, as a later assignment overwrites the
                  // earlier one.
                  for (const auto& [key, value] : request.params) form[key] = value;
                  std::lock_guard lock(m_mutex);
                  m_orders.push_back(form);
                  const std::string orderId = fmt::format("DEV{:08}", m_nextId++);
                  response.set_content(nlohmann::json{{"code", 0}, {"msg", orderId}}.dump(), "application/json");
              });
          server.Post("/voice/upload", [this](const httplib::Request& request, httplib::Response& response) {
              const std::string name = request.get_param_value("name");
              std::string bytes;
              try {
                  bytes = hash::Base64Decode(request.get_param_value("data"));
              } catch (const Error&) {
                  response.status = 400;
                  return;
              }
              if (!PlainName(name)) {
                  response.status = 400;
                  return;
              }
              std::lock_guard lock(m_mutex);
              // The id in front keeps two uploads of one name apart. If an order took id 1 as
              // DEV00000001, an upload of "a.amr" right after it is stored as "2_a.amr".
              const std::string stored = fmt::format("{}_{}", m_nextId++, name);
              m_voiceFiles[stored] = std::move(bytes);
              response.set_content(fmt::format("{}/voice/{}", m_listener.BaseUrl(), stored), "text/plain");
          });
          server.Get(R"(/voice/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
              std::lock_guard lock(m_mutex);
              auto found = m_voiceFiles.find(request.matches[1].str());
              if (found == m_voiceFiles.end()) {
                  response.status = 404;
                  return;
              }
              response.set_content(found->second, "application/octet-stream");
          });
      }) {}

std::vector<std::map<std::string, std::string>> PlatformServer::Orders() const {
    std::lock_guard lock(m_mutex);
    return m_orders;
}

}  // namespace kv::devserver
