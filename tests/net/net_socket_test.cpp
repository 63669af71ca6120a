#include "net_fixture.h"

#include "base/error.h"
#include "net/frame_codec.h"
#include "net/wire_order.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>

namespace kv::testing {
namespace {

std::string LengthField(uint32_t length) {
    std::string field;
    wire::AppendLittle(field, length);
    return field;
}

bool Send(NetSocket& socket, uint16_t command, std::string_view body) {
    ByteBuffer buffer;
    buffer.WriteShort(command);
    buffer.WriteBytes(body);
    return socket.SendMessage(buffer);
}

size_t CountLines(const LogCapture& log, std::string_view line) {
    auto lines = log.Lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

using NetSocketTest = NetFixture;

TEST_F(NetSocketTest, PostsTheConnectEventForItsRoleBeforeAnyFrame) {
    for (bool game : {false, true}) {
        seen.clear();
        if (game)
            client->SendConnectPlayerServer("127.0.0.1", server.Port());
        else
            client->SendConnect("127.0.0.1", server.Port());
        auto session = server.WaitForSession();
        ASSERT_TRUE(session);
        session->Send(77, "hello");
        WaitForEvents(2);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].id, game ? Protocal::ConnectPlayerServer : Protocal::Connect);
        EXPECT_EQ(seen[0].body, "");
        EXPECT_EQ(seen[1].id, 77);
        EXPECT_EQ(seen[1].body, "hello");
        EXPECT_EQ(seen[1].length, 5);
        EXPECT_TRUE(client->IsConnected());
    }
    EXPECT_TRUE(log.Contains("OnConnect(). connect success."));
}

TEST_F(NetSocketTest, DeliversAnEmptyBodyAndFramesThatArriveTogether) {
    auto session = Connect();
    session->SendRaw(devserver::ServerFrame(1, "") + devserver::ServerFrame(2, std::string("\0\0", 2)) +
                     devserver::ServerFrame(3, std::string(100000, 'b')));
    WaitForEvents(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].id, 1);
    EXPECT_EQ(seen[0].length, 0);
    EXPECT_EQ(seen[1].body, std::string("\0\0", 2));
    EXPECT_EQ(seen[2].body.size(), 100000u);
}

TEST_F(NetSocketTest, ClosesOnALengthFieldThatCannotBeAFrame) {
    NetSettings settings;
    settings.maxFrameLength = 1024;
    for (uint32_t length : {0u, 1u, 1025u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        client = std::make_unique<NetSocket>(io, events, settings);
        LogCapture attempt;
        auto session = Connect();
        session->SendRaw(LengthField(length) + "\x01\x00" + std::string(8, 'x'));
        EXPECT_TRUE(WaitUntil([&] { return client->IsClosed(); })) << length;
        EXPECT_TRUE(attempt.Contains("[network] NetRecvSocket.OnRead() failed. ")) << length;
        Deliver();
        EXPECT_TRUE(seen.empty()) << length;
    }
}

TEST_F(NetSocketTest, AServerCloseOrResetEndsTheConnectionWithoutAnEvent) {
    for (bool reset : {false, true}) {
        LogCapture attempt;
        auto session = Connect();
        session->SendRaw(devserver::ServerFrame(5, "last"));
        if (reset) {
            ASSERT_EQ(WaitForEvents(1).size(), 1u);  // a reset may overtake the frame otherwise
            session->Reset();
        } else {
            session->Close();
        }
        EXPECT_TRUE(WaitUntil([&] { return client->IsClosed(); }));
        Deliver();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].body, "last");
        EXPECT_EQ(attempt.Contains("[network] NetRecvSocket.OnRead() failed. "), reset);
        seen.clear();
    }
}

TEST_F(NetSocketTest, RetriesARefusedConnectThreeTimesThenGivesUpSilently) {
    uint16_t deadPort;
    {
        devserver::FrameServer gone("127.0.0.1", 0);
        deadPort = gone.Port();
    }
    client->SendConnect("127.0.0.1", deadPort);
    const std::string failed = "[network] NetRecvSocket.OnConnect() failed. ";
    EXPECT_TRUE(WaitUntil([&] { return CountLines(log, failed) >= 4 && client->IsClosed(); }));
    client.reset();  // no further attempt can be pending once the connection is gone
    EXPECT_EQ(CountLines(log, failed), 4u);
    Deliver();
    EXPECT_TRUE(seen.empty());
}

TEST_F(NetSocketTest, LooksUpAHostNameButUsesATextHoldingADottedQuadAsItIs) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    ASSERT_EQ(getaddrinfo("localhost", nullptr, &hints, &answer), 0);
    char host[NI_MAXHOST];
    getnameinfo(answer->ai_addr, answer->ai_addrlen, host, sizeof host, nullptr, 0, NI_NUMERICHOST);
    freeaddrinfo(answer);

    devserver::FrameServer named(host, 0);
    client->SendConnect("localhost", named.Port());
    EXPECT_EQ(WaitForEvents(1).at(0).id, Protocal::Connect);

    log::SetGateOpen(true);
    client->SendConnect("server-127.0.0.1.example", named.Port());
    log::SetGateOpen(false);
    EXPECT_TRUE(client->IsClosed());
    EXPECT_FALSE(log.Contains("ConnectServer() failed"));  // no look-up was made

    client->SendConnect("no-such-host.invalid", named.Port());
    EXPECT_TRUE(log.Contains("[network] NetRecvSocket.ConnectServer() failed. no-such-host.invalid"));
    EXPECT_TRUE(client->IsClosed());
}

TEST_F(NetSocketTest, SendsEncryptedFramesInTheOrderSent) {
    auto session = Connect();
    std::vector<std::string> bodies = {"", std::string("\0zero\0", 6), std::string(kMaxBodyBytes, 'm')};
    for (int i = 0; i < 300; ++i) bodies.push_back("message " + std::to_string(i));
    for (size_t i = 0; i < bodies.size(); ++i) ASSERT_TRUE(Send(*client, static_cast<uint16_t>(i), bodies[i]));
    auto received = session->WaitForMessages(bodies.size(), 10s);
    ASSERT_EQ(received.size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(received[i].command, i);
        EXPECT_EQ(received[i].body, bodies[i]) << i;
    }
}

TEST_F(NetSocketTest, ClosesTheBufferWhateverTheOutcome) {
    ByteBuffer unconnected;
    unconnected.WriteShort(1);
    EXPECT_FALSE(client->SendMessage(unconnected));
    EXPECT_THROW(unconnected.ToBytes(), Error);
    EXPECT_EQ(client->GetSendQueueSize(), 0u);

    auto session = Connect();
    ByteBuffer tooLong;
    tooLong.WriteShort(2);
    tooLong.WriteBytes(std::string(kMaxBodyBytes + 1, 'x'));
    EXPECT_THROW(client->SendMessage(tooLong), Error);
    EXPECT_THROW(tooLong.ToBytes(), Error);
    ByteBuffer noCommand;
    noCommand.WriteByte(1);
    EXPECT_THROW(client->SendMessage(noCommand), Error);

    ASSERT_TRUE(Send(*client, 3, "after"));
    auto received = session->WaitForMessages(1, 5s);
    ASSERT_EQ(received.size(), 1u);  // neither refused message went out
    EXPECT_EQ(received[0].command, 3);
}

TEST_F(NetSocketTest, RefusesMessagesPastTheUnsentLimitAndKeepsTheQueuedOrder) {
    NetSettings settings;
    settings.maxUnsentBytes = 64 * 1024;
    client = std::make_unique<NetSocket>(io, events, settings);
    auto session = Connect();
    session->SetReading(false);
    const std::string body(1000, 'q');
    uint16_t accepted = 0;
    while (accepted < 60000 && Send(*client, accepted, body)) ++accepted;
    ASSERT_LT(accepted, 60000) << "the limit never applied";

    session->SetReading(true);
    auto received = session->WaitForMessages(accepted, 20s);
    ASSERT_EQ(received.size(), accepted);
    for (uint16_t i = 0; i < accepted; ++i) ASSERT_EQ(received[i].command, i);
    EXPECT_TRUE(WaitUntil([&] { return client->GetSendQueueSize() == 0; }));
    EXPECT_TRUE(Send(*client, 1, "again"));
}

TEST_F(NetSocketTest, PostsNothingOnceClosedWhileFramesAreInFlight) {
    auto session = Connect();
    for (int i = 0; i < 200; ++i) session->Send(1, std::string(5000, 'f'));
    WaitForEvents(1);
    client->Close();
    size_t queued = events.Size();
    EXPECT_TRUE(session->WaitForEnd(5s));
    EXPECT_EQ(events.Size(), queued);

    client->SendConnect("127.0.0.1", server.Port());
    auto second = server.WaitForSession();
    ASSERT_TRUE(second);
    second->Send(2, "fresh");
    seen.clear();
    WaitUntil([&] {
        Deliver();
        return !seen.empty() && seen.back().id == 2;
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().body, "fresh");
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](auto& e) { return e.id == Protocal::Connect; }), 1);
}

}  // namespace
}  // namespace kv::testing
