#include "devserver/dev_server.h"

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include <csignal>

namespace kv::devserver {

DevServer::DevServer(const DevServerOptions& options) {
    auto addFrameServer = [&](std::string name, uint16_t port) {
        auto& server = m_frameServers.emplace_back(
            std::make_unique<FrameServer>(options.host, port, CipherKeys::FromEnvironment(), EchoHandler()));
        m_services.push_back({std::move(name), server->Port()});
    };
    // Until the sample's servers speak its protocol, both answer every message with itself.
    addFrameServer("login", options.loginPort);
    addFrameServer("game", options.gamePort);
}

void WaitForStopSignal() {
    asio::io_context context;
    asio::signal_set signals(context, SIGINT, SIGTERM);
    signals.async_wait([](const std::error_code&, int) {});
    context.run();
}

}  // namespace kv::devserver
