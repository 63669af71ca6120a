#pragma once

#include "devserver/http_listener.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kv::devserver {

/// The order server and the voice-file server of the platform services: POST "/cgi-bin/sdk_xg_trade_make" makes
/// an order id for the posted form, POST "/voice/upload" keeps a voice file (fields name and data, the bytes in
/// Base64) and answers with its address, and GET "/voice/NAME" gives it back. Everything is kept in memory.
class PlatformServer {
public:
    PlatformServer(const std::string& host, uint16_t port);

    uint16_t Port() const { return m_listener.Port(); }
    std::string BaseUrl() const { return m_listener.BaseUrl(); }

    /// The order forms received so far, each as its fields.
    std::vector<std::map<std::string, std::string>> Orders() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::map<std::string, std::string>> m_orders;
    std::map<std::string, std::string> m_voiceFiles;
    int m_nextId = 1;
    HttpListener m_listener;
};

}  // namespace kv::devserver
