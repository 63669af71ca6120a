/*
 * Starts the sample login and game servers, the resource server if a package is given, the version
 * server and the platform server, and notes the port each one got. The sample and resource servers
 * come up before the version server because its callback, VersionRecord, asks both for their
 * addresses. Values set in the options win over the ones filled in there.
 */
#include "devserver/dev_server.h"

#include "base/files.h"
#include "base/hash.h"

#include <fmt/format.h>

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include <csignal>

namespace kv::devserver {

DevServer::DevServer(const DevServerOptions& options) {
    SampleServerOptions sample;
    sample.host = options.host;
    sample.loginPort = options.loginPort;
    sample.gamePort = options.gamePort;
    sample.keys = CipherKeys::FromEnvironment();
    sample.moveInterval = options.moveInterval;
    m_sample = std::make_unique<SampleServers>(sample);
    m_services.push_back({"login", m_sample->LoginPort()});
    m_services.push_back({"game", m_sample->GamePort()});

    if (!options.package.empty()) {
        m_resources = std::make_unique<ResourceServer>(options.host, options.resourcePort,
                                                       std::filesystem::path(options.package) / "ANDROID");
        m_services.push_back({"resources", m_resources->Port()});
    }
    // The callback outlives the constructor, so options is captured by value; a reference would
    // dangle once the caller's object is gone.
    m_version = std::make_unique<VersionServer>(options.host, options.versionPort,
                                                [this, options] { return VersionRecord(options); });
    m_services.push_back({"version", m_version->Port()});
    m_platform = std::make_unique<PlatformServer>(options.host, options.platformPort);
    m_services.push_back({"platform", m_platform->Port()});
}

std::string DevServer::VersionRecord(const DevServerOptions& options) const {
    VersionRecordOptions record = options.record;
    // The sample's login server hands out the list of game servers, so it is where the server list is found.
    if (!record.serverListUrl) record.serverListUrl = fmt::format("{}:{}", options.host, m_sample->LoginPort());
    // Without a package the base stays empty and only the server list address is filled in; the
    // rest of the record comes from the options.
    std::string base;
    if (m_resources) {
        base = files::TryRead(std::filesystem::path(options.package) / "ANDROID/game_version.txt").value_or("");
        if (!record.resWebUrl) record.resWebUrl = m_resources->BaseUrl();
        if (!record.updateRes) record.updateRes = true;
        if (auto manifest = m_resources->Manifest(); manifest && !record.filesMD5)
            record.filesMD5 = hash::Md5Hex(*manifest);
    }
    return BuildVersionRecord(base, record);
}

void WaitForStopSignal() {
    asio::io_context context;
    asio::signal_set signals(context, SIGINT, SIGTERM);
    // The empty handler is enough: the pending wait keeps run() blocked, and the first signal
    // completes it, which leaves no work, so run() returns.
    signals.async_wait([](const std::error_code&, int) {});
    context.run();
}

}  // namespace kv::devserver
