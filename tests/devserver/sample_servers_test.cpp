/*
 * Starts the sample's login and game servers and talks to them over real loopback sockets with a
 * small blocking client. A login yields a ticket, the game server lets a role in for that ticket,
 * and from then on chat and moves reach it. Each server test has its own pair of servers from the
 * fixture and can read their Log to see what they accepted. The last test needs no server and
 * compares two descriptor files.
 */
#include "devserver/sample_servers.h"

#include "base/files.h"
#include "net/frame_codec.h"
#include "net/wire_order.h"
#include "sample.pb.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace kv::devserver {
namespace {

using namespace std::chrono_literals;

/// A blocking client of one of the sample's servers, as the game client speaks to it.
class Client {
public:
    explicit Client(uint16_t port) {
        asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
        m_socket.connect(endpoint);
    }

    // The message is the command as two little-endian bytes followed by the body, and
    // PackEncryptMsg turns it into a frame. Replies take no such step back: ReadFrame uses their
    // bytes as they arrive.
    void Send(uint16_t command, std::string_view body) {
        std::string message;
        wire::AppendLittle<uint16_t>(message, command);
        message.append(body);
        asio::write(m_socket, asio::buffer(PackEncryptMsg(message)));
    }
    void Send(sample::Command command, const google::protobuf::MessageLite& body) {
        Send(static_cast<uint16_t>(command), body.SerializeAsString());
    }

    /// The next frame of the command, skipping others; none when the server sends nothing for a while.
    template <class Body>
    std::optional<Body> Next(sample::Command command) {
        // Skipped frames are lost, so a test has to ask for replies in the order they come. The
        // wait of one second starts again for each frame.
        while (auto frame = ReadFrame()) {
            if (frame->first != command) continue;
            Body body;
            // A body that fails to parse marks the test as failed but is still returned.
            if (!body.ParseFromString(frame->second)) ADD_FAILURE() << "a body that is no " << body.GetTypeName();
            return body;
        }
        return std::nullopt;
    }

private:
    std::optional<std::pair<uint16_t, std::string>> ReadFrame() {
        // The time limit covers the head alone; once that is there, reading the body blocks until
        // all of it has come.
        if (!Available(ProtoHead::getHeadLen())) return std::nullopt;
        char head[ProtoHead::getHeadLen()];
        asio::read(m_socket, asio::buffer(head));
        ProtoHead parsed;
        parsed.setBuffer(head);
        // dataLen includes the two bytes of the command, which were read with the head: a dataLen
        // of 34 leaves a body of 32 bytes, and 2 leaves an empty one.
        std::string body(parsed.dataLen - 2, '\0');
        asio::read(m_socket, asio::buffer(body));
        return std::pair{parsed.cmdID, std::move(body)};
    }
    /// Whether count bytes arrive within a second.
    bool Available(size_t count) {
        // asio's blocking read has no timeout, so the socket is polled every millisecond and read
        // once enough bytes are waiting.
        for (auto deadline = std::chrono::steady_clock::now() + 1s; std::chrono::steady_clock::now() < deadline;) {
            if (m_socket.available() >= count) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // The socket is built on the context, so the context has to be declared first; it is then also
    // destroyed last.
    asio::io_context m_context;
    asio::ip::tcp::socket m_socket{m_context};
};

sample::LoginRequest LoginOf(std::string account, std::string token) {
    sample::LoginRequest request;
    request.set_account(std::move(account));
    request.set_token(std::move(token));
    request.set_channel("dev");
    return request;
}

sample::EnterGameRequest EnterOf(std::string account, std::string ticket, std::string role) {
    sample::EnterGameRequest request;
    request.set_account(std::move(account));
    request.set_ticket(std::move(ticket));
    request.set_role(std::move(role));
    return request;
}

sample::Chat ChatOf(std::string text, std::string from = {}) {
    sample::Chat chat;
    chat.set_text(std::move(text));
    chat.set_from(std::move(from));
    return chat;
}

class SampleServersTest : public ::testing::Test {
protected:
    static SampleServerOptions Options() {
        SampleServerOptions options;
        // At this pace two moves of the other player fit well inside the second a Client waits.
        options.moveInterval = 20ms;
        return options;
    }

    /// Logs the account in and answers its ticket.
    std::string LogIn(const std::string& account) {
        Client login(servers.LoginPort());
        login.Send(sample::LOGIN_REQUEST, LoginOf(account, "token-of-" + account));
        auto list = login.Next<sample::ServerList>(sample::SERVER_LIST);
        EXPECT_TRUE(list && list->ok()) << account;
        return list ? list->ticket() : "";
    }

    SampleServers servers{Options()};
};

TEST_F(SampleServersTest, LogsInListsTheGameServerAndLetsTheRoleIn) {
    Client login(servers.LoginPort());
    login.Send(sample::LOGIN_REQUEST, LoginOf("ada", "t0ken"));
    auto list = login.Next<sample::ServerList>(sample::SERVER_LIST);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->ok());
    ASSERT_EQ(list->servers_size(), 1);
    EXPECT_EQ(list->servers(0).host(), "127.0.0.1");
    EXPECT_EQ(list->servers(0).port(), servers.GamePort());
    EXPECT_EQ(list->ticket().size(), 32u);

    Client game(servers.GamePort());
    game.Send(sample::ENTER_GAME_REQUEST, EnterOf("ada", list->ticket(), "Ada"));
    auto reply = game.Next<sample::EnterGameReply>(sample::ENTER_GAME_REPLY);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok());
    EXPECT_EQ(reply->role(), "Ada");
    EXPECT_TRUE(reply->has_position());

    auto first = game.Next<sample::PlayerMove>(sample::PLAYER_MOVE);
    auto second = game.Next<sample::PlayerMove>(sample::PLAYER_MOVE);
    ASSERT_TRUE(first && second) << "the other player moves on a timer";
    EXPECT_EQ(first->role(), SampleServers::kWandererName);
    EXPECT_NE(first->position().x(), second->position().x()) << "and actually walks";

    auto log = servers.Log();
    EXPECT_EQ(log.logins, std::vector<std::string>{"ada"});
    EXPECT_EQ(log.roles, std::vector<std::string>{"Ada"});
}

TEST_F(SampleServersTest, RelaysChatToEveryRoleInTheGameNamingTheSpeaker) {
    Client ada(servers.GamePort()), bo(servers.GamePort()), outsider(servers.GamePort());
    ada.Send(sample::ENTER_GAME_REQUEST, EnterOf("ada", LogIn("ada"), "Ada"));
    bo.Send(sample::ENTER_GAME_REQUEST, EnterOf("bo", LogIn("bo"), "Bo"));
    // Both replies are awaited before anyone speaks; otherwise the chat could be relayed before Bo
    // has entered, and Bo would miss it.
    ASSERT_TRUE(ada.Next<sample::EnterGameReply>(sample::ENTER_GAME_REPLY));
    ASSERT_TRUE(bo.Next<sample::EnterGameReply>(sample::ENTER_GAME_REPLY));

    // The outsider is connected but has not entered. Its line is sent first, so if it were
    // relayed, a listener could read it before Ada's and the text check would fail.
    outsider.Send(sample::CHAT, ChatOf("not in the game"));
    ada.Send(sample::CHAT, ChatOf("你好 [smile]", "Bo"));
    for (Client* listener : {&ada, &bo}) {
        auto chat = listener->Next<sample::Chat>(sample::CHAT);
        ASSERT_TRUE(chat);
        EXPECT_EQ(chat->text(), "你好 [smile]");
        EXPECT_EQ(chat->from(), "Ada") << "the server names the speaker, whatever the sender claims";
    }
    EXPECT_EQ(servers.Log().chats, std::vector<std::string>{"Ada: 你好 [smile]"});
}

TEST_F(SampleServersTest, RefusesLoginsAndEntriesItCannotCheck) {
    // The last case needs a valid ticket to present under another account. This login is also why
    // the log below holds "ada".
    const std::string ticket = LogIn("ada");
    const struct {
        const char* what;
        std::function<void(Client&)> send;
        bool loginServer;
    } cases[] = {
        {"a login without a token", [](Client& c) { c.Send(sample::LOGIN_REQUEST, LoginOf("eve", "")); }, true},
        {"a login without an account", [](Client& c) { c.Send(sample::LOGIN_REQUEST, LoginOf("", "t")); }, true},
        {"an unknown ticket", [](Client& c) { c.Send(sample::ENTER_GAME_REQUEST, EnterOf("ada", "0f", "Ada")); },
         false},
        {"another account's ticket",
         [&](Client& c) { c.Send(sample::ENTER_GAME_REQUEST, EnterOf("eve", ticket, "Eve")); }, false},
    };
    for (auto& c : cases) {
        // Each case gets a fresh connection. A refusal is an answer with ok false, not silence, so
        // Next has to return a body.
        Client client(c.loginServer ? servers.LoginPort() : servers.GamePort());
        c.send(client);
        if (c.loginServer) {
            auto list = client.Next<sample::ServerList>(sample::SERVER_LIST);
            ASSERT_TRUE(list) << c.what;
            EXPECT_FALSE(list->ok()) << c.what;
            EXPECT_TRUE(list->servers().empty()) << c.what;
        } else {
            auto reply = client.Next<sample::EnterGameReply>(sample::ENTER_GAME_REPLY);
            ASSERT_TRUE(reply) << c.what;
            EXPECT_FALSE(reply->ok()) << c.what;
        }
    }
    auto log = servers.Log();
    EXPECT_EQ(log.logins, std::vector<std::string>{"ada"});
    EXPECT_TRUE(log.roles.empty());
}

TEST_F(SampleServersTest, DropsBodiesAndCommandsOutsideTheProtocolAndGoesOn) {
    Client login(servers.LoginPort());
    // Three bytes with their high bit set are a protobuf number that never ends, so parsing fails.
    // The valid login follows on the same connection. Had the garbled one been answered with a
    // refusal, Next would meet that list first and ok would be false.
    login.Send(sample::LOGIN_REQUEST, std::string("\xff\xff\xff", 3));
    login.Send(4242, "");
    login.Send(sample::LOGIN_REQUEST, LoginOf("ada", "t"));
    auto list = login.Next<sample::ServerList>(sample::SERVER_LIST);
    ASSERT_TRUE(list) << "the session survives what it cannot read";
    EXPECT_TRUE(list->ok());
    EXPECT_EQ(servers.Log().logins, std::vector<std::string>{"ada"});
}

TEST(SampleProtocol, TheShippedDescriptorSetIsTheSchemaBuilt) {
    // Both paths are set when the tests are built. A schema change that alters the built set fails
    // here until the shipped set is made anew.
    EXPECT_EQ(files::Read(KV_SHIPPED_DESCRIPTOR_SET), files::Read(KV_BUILT_DESCRIPTOR_SET))
        << "content/sample/files/all_proto.pb is made from content/sample/proto/sample.proto by protoc "
           "--descriptor_set_out=all_proto.pb --include_imports";
}

}  // namespace
}  // namespace kv::devserver
