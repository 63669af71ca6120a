#pragma once

#include "devserver/frame_server.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kv::devserver {

/// Where the sample's servers listen and how they behave.
struct SampleServerOptions {
    std::string host = "127.0.0.1";
    uint16_t loginPort = 0;  // 0: a free port
    uint16_t gamePort = 0;
    CipherKeys keys = CipherKeys::Defaults();
    /// How often the game server sends the other player's step to every role in the game.
    std::chrono::milliseconds moveInterval{500};
};

/// What the sample's servers have been told so far, in order of arrival.
struct SampleServerLog {
    std::vector<std::string> logins;  // accounts whose login was taken
    std::vector<std::string> roles;   // roles that entered the game
    std::vector<std::string> chats;   // "role: text"
};

struct SampleServersCore;

/// The sample game's login and game servers, speaking its protocol (content/sample/proto/sample.proto) over the
/// frame format. The login server takes an account with its channel token and answers with the game server and a
/// ticket; the game server lets a role in with that ticket, relays chat to every role in the game and, on a timer,
/// walks another player around the spawn point. Messages that are not of the protocol are logged and dropped.
class SampleServers {
public:
    /// The other player the game server moves.
    static constexpr std::string_view kWandererName = "Wanderer";

    explicit SampleServers(const SampleServerOptions& options);
    ~SampleServers();
    SampleServers(const SampleServers&) = delete;
    SampleServers& operator=(const SampleServers&) = delete;

    uint16_t LoginPort() const;
    uint16_t GamePort() const;
    SampleServerLog Log() const;

private:
    std::shared_ptr<SampleServersCore> m_core;
    std::unique_ptr<FrameServer> m_login;
    std::unique_ptr<FrameServer> m_game;
    std::thread m_mover;
};

}  // namespace kv::devserver
