#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace kv::devserver {

/// One HTTP server of the development server: listens on its own port (0 for a free one) and answers on its own
/// threads from the routes it was given, until it is destroyed.
class HttpListener {
public:
    using Routes = std::function<void(httplib::Server&)>;

    HttpListener(const std::string& host, uint16_t port, const Routes& routes);
    HttpListener(const HttpListener&) = delete;
    ~HttpListener();

    uint16_t Port() const { return m_port; }
    /// "http://HOST:PORT", without a closing '/'.
    std::string BaseUrl() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::string m_host;
    uint16_t m_port = 0;
    std::thread m_thread;
};

}  // namespace kv::devserver
