/*
 * Plays a tiny game: the login server gives each accepted login a ticket and the game server's
 * address, and the game server lets a role in for that ticket, relays chat and reports a wandering
 * player's moves. Handlers run on the two servers' I/O threads and the mover on a third, so the
 * tickets, roles, sessions and log they share sit behind one mutex. The session list owns the game
 * sessions whose raw pointers key the roles map, and RefreshSessions keeps the two in step.
 * Startup goes game, login, mover; shutdown ends the mover first.
 */
#include "devserver/sample_servers.h"

#include "base/log.h"
#include "sample.pb.h"

#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace kv::devserver {
namespace {

/// Where a role enters the sample's meadow (its start, on the flat by the guard), and the circle the wanderer
/// walks around it.
constexpr float kSpawnX = 20.0f, kSpawnZ = 22.0f, kWanderRadius = 4.0f;
/// How far round the circle the wanderer goes each step, in radians.
constexpr float kWanderStep = 0.25f;

std::string NewTicket() {
    // The random_device is shared by all callers and makes no promise about concurrent calls,
    // hence the lock.
    static std::mutex mutex;
    static std::random_device device;
    std::lock_guard lock(mutex);
    std::uniform_int_distribution<int> digit(0, 15);
    std::string ticket;
    for (int i = 0; i < 32; ++i) ticket += "0123456789abcdef"[digit(device)];
    return ticket;
}

void Send(FrameSession& session, sample::Command command, const google::protobuf::MessageLite& message) {
    session.Send(static_cast<uint16_t>(command), message.SerializeAsString());
}

/// Parses a client's body as the message its command names; false, with a log line, when it is not one.
bool ParseBody(const ClientMessage& message, google::protobuf::MessageLite& into) {
    if (into.ParseFromString(message.body)) return true;
    log::Warning("devserver: command {} carries no {}", message.command, into.GetTypeName());
    return false;
}

}  // namespace

struct SampleServersCore {
    SampleServerOptions options;
    uint16_t gamePort = 0;

    mutable std::mutex mutex;
    std::condition_variable stop;
    bool stopping = false;
    SampleServerLog log;
    std::map<std::string, std::string> accountsByTicket;
    FrameServer* game = nullptr;
    std::vector<std::shared_ptr<FrameSession>> sessions;  // every game session taken from the game server
    std::map<const FrameSession*, std::string> roles;     // the sessions whose role is in the game
    int wanderStep = 0;

    void OnLogin(FrameSession& session, const ClientMessage& message);
    void OnGame(FrameSession& session, const ClientMessage& message);
    void EnterGame(FrameSession& session, const sample::EnterGameRequest& request);
    void RelayChat(FrameSession& session, const sample::Chat& chat);
    void MoveWanderer();
    /// Takes the game server's new sessions and forgets the ended ones; the mutex is held.
    void RefreshSessions();
    void RunMover();
};

void SampleServersCore::OnLogin(FrameSession& session, const ClientMessage& message) {
    if (message.command != sample::LOGIN_REQUEST) {
        log::Warning("devserver: the login server has no command {}", message.command);
        return;
    }
    sample::LoginRequest request;
    if (!ParseBody(message, request)) return;
    sample::ServerList reply;
    // Any account and token pass as long as neither is empty.
    if (request.account().empty() || request.token().empty()) {
        reply.set_ok(false);
        reply.set_reason("an account and its channel token are needed");
        return Send(session, sample::SERVER_LIST, reply);
    }
    reply.set_ok(true);
    reply.set_ticket(NewTicket());
    auto* server = reply.add_servers();
    server->set_id(1);
    server->set_name("Meadow");
    server->set_host(options.host);
    server->set_port(gamePort);
    {
        std::lock_guard lock(mutex);
        log.logins.push_back(request.account());
        // Recorded before the reply goes out, so that the ticket is known by the time the client
        // brings it to the game server.
        accountsByTicket[reply.ticket()] = request.account();
    }
    log::Info("devserver: login of account {}", request.account());
    Send(session, sample::SERVER_LIST, reply);
}

void SampleServersCore::OnGame(FrameSession& session, const ClientMessage& message) {
    switch (message.command) {
        case sample::ENTER_GAME_REQUEST: {
            sample::EnterGameRequest request;
            if (ParseBody(message, request)) EnterGame(session, request);
            break;
        }
        case sample::CHAT: {
            sample::Chat chat;
            if (ParseBody(message, chat)) RelayChat(session, chat);
            break;
        }
        default: log::Warning("devserver: the game server has no command {}", message.command);
    }
}

void SampleServersCore::EnterGame(FrameSession& session, const sample::EnterGameRequest& request) {
    sample::EnterGameReply reply;
    reply.set_role(request.role());
    {
        std::lock_guard lock(mutex);
        auto account = accountsByTicket.find(request.ticket());
        // The ticket has to exist and belong to the account named. It is not used up, so a client
        // may enter again with it.
        if (request.role().empty() || account == accountsByTicket.end() || account->second != request.account()) {
            reply.set_ok(false);
            reply.set_reason("this account has not logged in");
        } else {
            reply.set_ok(true);
            // Takes this very session into the list, which then shares ownership of it; its
            // address therefore stays unique as a key until the role is erased with it.
            RefreshSessions();
            roles[&session] = request.role();
            log.roles.push_back(request.role());
        }
    }
    if (reply.ok()) {
        auto* position = reply.mutable_position();
        position->set_x(kSpawnX);
        position->set_z(kSpawnZ);
        log::Info("devserver: role {} entered the game", request.role());
    }
    Send(session, sample::ENTER_GAME_REPLY, reply);
}

void SampleServersCore::RelayChat(FrameSession& session, const sample::Chat& chat) {
    std::lock_guard lock(mutex);
    auto speaker = roles.find(&session);
    if (speaker == roles.end()) return log::Warning("devserver: chat from a session outside the game");
    sample::Chat relayed;
    relayed.set_text(chat.text());
    relayed.set_from(speaker->second);  // who said it is the server's to tell, not the sender's
    log.chats.push_back(speaker->second + ": " + chat.text());
    // Comes after the speaker's name is used: a speaker whose session has ended loses the map
    // entry here, and the iterator with it.
    RefreshSessions();
    // The speaker is among the receivers too. Sending under the mutex does not wait on the
    // network, since Send only posts to the game server's thread.
    for (auto& other : sessions)
        if (roles.contains(other.get())) Send(*other, sample::CHAT, relayed);
}

void SampleServersCore::MoveWanderer() {
    std::lock_guard lock(mutex);
    RefreshSessions();
    if (roles.empty()) return;
    // The step advances only while a role is in the game. Step 0 sends (24, 22), straight out
    // along x from the centre; step 1, at 0.25 radians, about (23.9, 23.0); some 25 steps close
    // the circle.
    const float angle = kWanderStep * static_cast<float>(wanderStep++);
    sample::PlayerMove move;
    move.set_role(std::string(SampleServers::kWandererName));
    move.mutable_position()->set_x(kSpawnX + kWanderRadius * std::cos(angle));
    move.mutable_position()->set_z(kSpawnZ + kWanderRadius * std::sin(angle));
    for (auto& session : sessions)
        if (roles.contains(session.get())) Send(*session, sample::PLAYER_MOVE, move);
}

void SampleServersCore::RefreshSessions() {
    // There is no server yet while the object starts and none any more while it stops. Zero
    // timeouts turn the calls below into polls, so the mutex is not held through a wait.
    if (!game) return;
    while (auto session = game->WaitForSession(std::chrono::milliseconds(0))) sessions.push_back(std::move(session));
    std::erase_if(sessions, [&](const std::shared_ptr<FrameSession>& session) {
        if (!session->WaitForEnd(std::chrono::milliseconds(0))) return false;
        // The role goes before the session: once the list lets go, the pointer may no longer name
        // a live object.
        roles.erase(session.get());
        return true;
    });
}

void SampleServersCore::RunMover() {
    std::unique_lock lock(mutex);
    while (!stop.wait_for(lock, options.moveInterval, [&] { return stopping; })) {
        // MoveWanderer locks the same mutex, which is not recursive. The predicate is tested
        // before each wait, so a stop set during the move ends the loop at once.
        lock.unlock();
        MoveWanderer();
        lock.lock();
    }
}

SampleServers::SampleServers(const SampleServerOptions& options) : m_core(std::make_shared<SampleServersCore>()) {
    m_core->options = options;
    auto* core = m_core.get();
    // Started before the login server, whose replies carry the game port. Handlers hold a bare
    // pointer to the core, which the destructor keeps alive until both servers are gone.
    m_game = std::make_unique<FrameServer>(
        options.host, options.gamePort, options.keys,
        [core](FrameSession& session, const ClientMessage& message) { core->OnGame(session, message); });
    {
        std::lock_guard lock(core->mutex);
        core->game = m_game.get();
        core->gamePort = m_game->Port();
    }
    m_login = std::make_unique<FrameServer>(
        options.host, options.loginPort, options.keys,
        [core](FrameSession& session, const ClientMessage& message) { core->OnLogin(session, message); });
    m_mover = std::thread([core] { core->RunMover(); });
}

SampleServers::~SampleServers() {
    {
        std::lock_guard lock(m_core->mutex);
        m_core->stopping = true;
    }
    m_core->stop.notify_all();
    // The mover uses the game server, so it has to end before that is destroyed.
    m_mover.join();
    {
        // The servers' handlers may still run until the servers stop; they find no server to take sessions from.
        std::lock_guard lock(m_core->mutex);
        m_core->game = nullptr;
        m_core->sessions.clear();
    }
    m_login.reset();
    m_game.reset();
}

uint16_t SampleServers::LoginPort() const { return m_login->Port(); }
uint16_t SampleServers::GamePort() const { return m_game->Port(); }

SampleServerLog SampleServers::Log() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->log;
}

}  // namespace kv::devserver
