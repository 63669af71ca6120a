#pragma once

#include <httplib.h>

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kv::testing {

/// An HTTP or HTTPS server in front of the development server. It passes each request on, by redirecting it to the
/// same path and query on the version server (the version check) or the resource server (everything else), except
/// paths that were given a fault, which it answers itself.
class FaultServer {
public:
    enum class Kind {
        NotFound,  // 404
        Cut,       // announces twice the bytes and stops after them
        Body,      // 200 with the bytes, whatever was asked
        Slow,      // the bytes in small blocks, a pause after each
        Drip,      // announces the bytes and sends two of them every 100 ms
        Endless,   // a chunked body that never ends, as fast as it is taken
    };

    explicit FaultServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : m_server(std::move(server)) {
        m_server->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FaultServer() {
        m_server->stop();
        m_thread.join();
    }

    std::string Url(std::string_view path, std::string_view scheme = "http") const {
        return fmt::format("{}://127.0.0.1:{}{}", scheme, m_port, path);
    }
    /// Where requests are passed on: "http://HOST:PORT" of each server.
    void SetTargets(std::string version, std::string resources) {
        std::lock_guard lock(m_mutex);
        m_version = std::move(version);
        m_resources = std::move(resources);
    }
    void Set(std::string path, Kind kind, std::string bytes = {}) {
        std::lock_guard lock(m_mutex);
        m_faults[std::move(path)] = {kind, std::move(bytes)};
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_faults.clear();
    }

private:
    struct Fault {
        Kind kind;
        std::string bytes;
    };

    void Answer(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(m_mutex);
        auto found = m_faults.find(request.path);
        if (found == m_faults.end()) {
            const bool version = request.path.starts_with("/version/");
            response.set_redirect((version ? m_version : m_resources) + request.target);
            return;
        }
        auto fault = std::make_shared<Fault>(found->second);
        lock.unlock();
        switch (fault->kind) {
            case Kind::NotFound: response.status = 404; break;
            case Kind::Body: response.set_content(fault->bytes, "application/octet-stream"); break;
            case Kind::Cut:
                response.set_content_provider(fault->bytes.size() * 2, "application/octet-stream",
                                              [fault](size_t, size_t, httplib::DataSink& sink) {
                                                  sink.write(fault->bytes.data(), fault->bytes.size());
                                                  return false;  // the connection ends here
                                              });
                break;
            case Kind::Slow:
                response.set_content_provider(fault->bytes.size(), "application/octet-stream",
                                              [fault](size_t offset, size_t, httplib::DataSink& sink) {
                                                  const size_t block =
                                                      std::min<size_t>(64 * 1024, fault->bytes.size() - offset);
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                                  return sink.write(fault->bytes.data() + offset, block);
                                              });
                break;
            case Kind::Drip:
                response.set_content_provider(fault->bytes.size(), "application/octet-stream",
                                              [fault](size_t offset, size_t, httplib::DataSink& sink) {
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                                  const size_t block =
                                                      std::min<size_t>(2, fault->bytes.size() - offset);
                                                  return sink.write(fault->bytes.data() + offset, block);
                                              });
                break;
            case Kind::Endless:
                response.set_chunked_content_provider(
                    "application/octet-stream",
                    [block = std::string(64 * 1024, 'x')](size_t offset, httplib::DataSink& sink) {
                        // Bounded only so that a client that never stops
                        // cannot hold the test up for good.
                        return offset < (size_t{1} << 32) && sink.write(block.data(), block.size());
                    });
                break;
        }
    }

    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_version, m_resources;
    std::map<std::string, Fault, std::less<>> m_faults;
};

}  // namespace kv::testing
