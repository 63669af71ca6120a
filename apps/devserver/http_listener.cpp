/*
 * Binds an httplib server to the requested port or a free one and serves it from a thread that
 * lives as long as the object; the constructor returns only once the server is running.
 */
#include "devserver/http_listener.h"

#include "base/error.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>

namespace kv::devserver {

HttpListener::HttpListener(const std::string& host, uint16_t port, const Routes& routes)
    : m_server(std::make_unique<httplib::Server>()), m_host(host) {
    // Routes go in before the thread starts, so no request meets a half-filled table.
    routes(*m_server);
    int bound = port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) throw Error("cannot listen on {}:{}", host, port);
    m_port = static_cast<uint16_t>(bound);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpListener::~HttpListener() {
    m_server->stop();
    m_thread.join();
}

std::string HttpListener::BaseUrl() const { return fmt::format("http://{}:{}", m_host, m_port); }

}  // namespace kv::devserver
