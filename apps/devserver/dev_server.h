#pragma once

#include "devserver/platform_server.h"
#include "devserver/resource_server.h"
#include "devserver/sample_servers.h"
#include "devserver/version_server.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv::devserver {

/// What the development server is started with.
struct DevServerOptions {
    std::string host = "127.0.0.1";
    uint16_t loginPort = 0;  // 0: a free port
    uint16_t gamePort = 0;
    uint16_t versionPort = 0;
    uint16_t resourcePort = 0;
    uint16_t platformPort = 0;  // orders and voice files
    /// How often the sample's game server moves the other player.
    std::chrono::milliseconds moveInterval{500};
    /// The installed package whose ANDROID folder the resource server serves; none: no resource server.
    std::string package;
    /// Laid over the package's "game_version.txt". Unless set, the record names the resource server, the MD5 of
    /// its "files.txt" at the moment of the check, and resource updates on.
    VersionRecordOptions record;
};

/// The game's servers on loopback, each on its own port. Every service is listed with its name and port, so
/// that whoever starts the server learns where to find them.
class DevServer {
public:
    struct Service {
        std::string name;
        uint16_t port;
    };

    explicit DevServer(const DevServerOptions& options);

    const std::vector<Service>& Services() const { return m_services; }
    /// The version check's whole address, without a query, as the client's --version-url takes it.
    std::string VersionUrl() const { return m_version->Url(); }
    /// The sample game's login and game servers.
    const SampleServers& Sample() const { return *m_sample; }
    /// The order and voice-file server; its base address is what the client's --order-url takes.
    const PlatformServer& Platform() const { return *m_platform; }

private:
    std::string VersionRecord(const DevServerOptions& options) const;

    std::unique_ptr<SampleServers> m_sample;
    std::unique_ptr<ResourceServer> m_resources;
    std::unique_ptr<VersionServer> m_version;
    std::unique_ptr<PlatformServer> m_platform;
    std::vector<Service> m_services;
};

/// Blocks until the process is asked to stop (SIGINT or SIGTERM).
void WaitForStopSignal();

}  // namespace kv::devserver
