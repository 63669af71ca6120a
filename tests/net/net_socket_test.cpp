/*
 * Drives one client connection against a loopback frame server and checks both directions: the
 * events the client posts for the scripts, and the messages the server takes apart. Most tests
 * begin with Connect, which consumes the connect event and empties the seen list, so later counts
 * start at zero. Posted events wait in the queue until Deliver or WaitForEvents drains it on the
 * test's thread. Tests that need other settings replace the client before connecting, and loops
 * that check a log line in each pass make a LogCapture per pass, so that one case's lines cannot
 * satisfy the next.
 */
#include "net_fixture.h"

#include "base/error.h"
#include "hex.h"
#include "net/frame_codec.h"
#include "net/wire_order.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>

namespace kv::testing {
namespace {

// Builds the length field alone, low byte first, so a test can announce a length that no body
// backs: 1025 becomes 01 04 00 00.
std::string LengthField(uint32_t length) {
    std::string field;
    wire::AppendLittle(field, length);
    return field;
}

// The command must be written first, because the message's leading two bytes are taken as its
// command. The answer tells whether the socket accepted the message, not whether it has arrived.
bool Send(NetSocket& socket, uint16_t command, std::string_view body) {
    ByteBuffer buffer;
    buffer.WriteShort(command);
    buffer.WriteBytes(body);
    return socket.SendMessage(buffer);
}

// Compares whole lines, so the text given must match to the last character, trailing space
// included.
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
        // The server may send this before the client has handled its own connect; the connect
        // event must still come out first.
        session->Send(77, "hello");
        WaitForEvents(2);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].id, game ? Protocal::ConnectPlayerServer : Protocal::Connect);
        EXPECT_EQ(seen[0].body, "");
        EXPECT_EQ(seen[1].id, 77);
        EXPECT_EQ(seen[1].body, "hello");
        // The length counts the body alone, without the two command bytes.
        EXPECT_EQ(seen[1].length, 5);
        EXPECT_TRUE(client->IsConnected());
    }
    EXPECT_TRUE(log.Contains("OnConnect(). connect success."));
}

TEST_F(NetSocketTest, DeliversAnEmptyBodyAndFramesThatArriveTogether) {
    auto session = Connect();
    // All three frames go out in one call, so the client has to cut them apart by their length
    // fields. The explicit size keeps both zero bytes, where a plain literal would end at the
    // first.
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
    // 0 and 1 are too short to hold the two-byte command, 1025 is one past the limit set above,
    // and the last two are the largest signed value and what would be -1 if read as signed.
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

// A plain close is an ordinary end of the stream and logs no failure, while a reset surfaces as a
// read error and does. Neither posts an event of its own.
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
        // After a plain close the last frame may still be queued, so it is fetched here; after a
        // reset it has been seen already.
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
        // Port 0 lets the system pick a free port. Once this server is gone nobody listens there,
        // so connects are refused.
        devserver::FrameServer gone("127.0.0.1", 0);
        deadPort = gone.Port();
    }
    client->SendConnect("127.0.0.1", deadPort);
    const std::string failed = "[network] NetRecvSocket.OnConnect() failed. ";
    // Four lines are the first attempt and its three retries. The wait takes four or more, so that
    // a surplus attempt is left to the exact count below.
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

    // Listens on the very address the look-up gave first, since localhost may mean the IPv4 or the
    // IPv6 loopback depending on the machine.
    devserver::FrameServer named(host, 0);
    client->SendConnect("localhost", named.Port());
    EXPECT_EQ(WaitForEvents(1).at(0).id, Protocal::Connect);

    log::SetGateOpen(true);
    client->SendConnect("server-127.0.0.1.example", named.Port());
    log::SetGateOpen(false);
    // There is no wait here: the attempt is over when SendConnect returns, and the earlier
    // connection to localhost has ended too.
    EXPECT_TRUE(client->IsClosed());
    EXPECT_FALSE(log.Contains("ConnectServer() failed"));  // no look-up was made

    // The .invalid domain is reserved and has no hosts, so this look-up is bound to fail.
    client->SendConnect("no-such-host.invalid", named.Port());
    EXPECT_TRUE(log.Contains("[network] NetRecvSocket.ConnectServer() failed. no-such-host.invalid"));
    EXPECT_TRUE(client->IsClosed());
}

TEST_F(NetSocketTest, SendsEncryptedFramesInTheOrderSent) {
    auto session = Connect();
    // The edge cases are an empty body, zeros at both ends that must not be mistaken for padding,
    // and the longest body allowed.
    std::vector<std::string> bodies = {"", std::string("\0zero\0", 6), std::string(kMaxBodyBytes, 'm')};
    for (int i = 0; i < 300; ++i) bodies.push_back("message " + std::to_string(i));
    // The command doubles as the sequence number: 3 + 300 bodies go out under commands 0 to 302,
    // so a swapped or lost message shows up at its index.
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
    // Without a connection the message is refused by a false answer, not by an exception, and
    // nothing is queued for later.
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
    // One byte is less than the two a command takes.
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
    // While the server does not read, the system's socket buffers fill first; only then do unsent
    // bytes pile up in the client and reach the 64 KiB limit.
    session->SetReading(false);
    const std::string body(1000, 'q');
    // Counts the accepted messages and numbers them at once. The loop's bound of 60000 keeps it
    // finite and inside uint16_t should no message be refused.
    uint16_t accepted = 0;
    while (accepted < 60000 && Send(*client, accepted, body)) ++accepted;
    ASSERT_LT(accepted, 60000) << "the limit never applied";

    session->SetReading(true);
    auto received = session->WaitForMessages(accepted, 20s);
    ASSERT_EQ(received.size(), accepted);
    for (uint16_t i = 0; i < accepted; ++i) ASSERT_EQ(received[i].command, i);
    // A refusal is temporary: once the queue has drained, the same connection accepts messages
    // again.
    EXPECT_TRUE(WaitUntil([&] { return client->GetSendQueueSize() == 0; }));
    EXPECT_TRUE(Send(*client, 1, "again"));
}

TEST_F(NetSocketTest, PostsNothingOnceClosedWhileFramesAreInFlight) {
    auto session = Connect();
    // About a million bytes, so that many frames are likely to be under way when the first one is
    // seen.
    for (int i = 0; i < 200; ++i) session->Send(1, std::string(5000, 'f'));
    WaitForEvents(1);
    client->Close();
    // The size is taken right after Close returns and must not grow, even by the time the server
    // has seen the end.
    size_t queued = events.Size();
    EXPECT_TRUE(session->WaitForEnd(5s));
    EXPECT_EQ(events.Size(), queued);

    client->SendConnect("127.0.0.1", server.Port());
    auto second = server.WaitForSession();
    ASSERT_TRUE(second);
    second->Send(2, "fresh");
    seen.clear();
    // Frames of the first connection may still be queued and are delivered ahead of the new ones,
    // so the wait looks for id 2 at the back rather than for a number of events.
    WaitUntil([&] {
        Deliver();
        return !seen.empty() && seen.back().id == 2;
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().body, "fresh");
    // Connect took the first connection's event, so the one counted here belongs to the second.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](auto& e) { return e.id == Protocal::Connect; }), 1);
}

// Cipher texts made with `openssl enc -aes-128-cbc -nopad -iv 516534764e633872487732734c64366b` over the
// zero-padded bodies: with -K 000102030405060708090a0b0c0d0e0f for the replaced key, with the default key else.
const std::string kOtherKey("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 16);
// Each constant is one 16-byte block in hex, standing for the single byte A and 15 zeros of
// padding.
const std::string kAWithOtherKey = "61d5d6b750b453e10cd8d523e0a9900c";
const std::string kAWithDefaultKey = "a5283a8c16f6bfc28c879776d260a4a4";

// Takes two digits at a time, so "61d5" gives the bytes 61 and d5; a lone last digit is dropped.
std::string Unhex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

TEST_F(NetSocketTest, SendsWithTheKeySetByItsConnection) {
    const std::string message(
        "\x0a\x00"
        "A",
        3);
    // Read in pieces: 14000000 is the length 20, which covers 2 bytes of command, 2 of body length
    // and 16 of cipher text; 0a00 is the command, and 0100 the body's true length of 1, needed
    // because padding hides it.
    EXPECT_EQ(Hex(client->PackEncryptMsg(message)), "140000000a000100" + kAWithDefaultKey);
    client->SetAESKey(kOtherKey);
    EXPECT_EQ(Hex(client->PackEncryptMsg(message)), "140000000a000100" + kAWithOtherKey);

    CipherKeys keys = CipherKeys::Defaults();
    std::copy(kOtherKey.begin(), kOtherKey.end(), keys.key.begin());
    // The server gets the same key at construction, as it could not decrypt the message otherwise.
    // The client's key was set before it connected and must survive the connect.
    devserver::FrameServer keyed("127.0.0.1", 0, keys);
    client->SendConnect("127.0.0.1", keyed.Port());
    auto session = keyed.WaitForSession();
    ASSERT_TRUE(session);
    ASSERT_EQ(WaitForEvents(1).at(0).id, Protocal::Connect);
    ASSERT_TRUE(Send(*client, 9, "under the new key"));
    auto received = session->WaitForMessages(1, 5s);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, "under the new key");
}

TEST_F(NetSocketTest, RefusesAKeyOfAnotherLengthWithoutShowingIt) {
    for (std::string bad : {"0123456789abcdefX", "0123456789"}) {
        try {
            client->SetAESKey(bad);
            ADD_FAILURE() << "accepted a key of " << bad.size() << " bytes";
        } catch (const Error& error) {
            // The message may describe the refusal but must not quote the key, since error texts
            // can end up in logs.
            EXPECT_EQ(std::string(error.what()).find(bad), std::string::npos);
        }
    }
    EXPECT_THROW(client->SetAESKey(""), Error);
    // The refused calls must leave the former key in use, so the result is still the one for the
    // default key.
    EXPECT_EQ(Hex(client->PackEncryptMsg(std::string("\x0a\x00"
                                                     "A",
                                                     3))),
              "140000000a000100" + kAWithDefaultKey);
}

TEST_F(NetSocketTest, DecryptsIntoAFreshBufferOfTheCipherTextsLength) {
    std::string longer = client->AesDecrypt(Unhex("ef78e2f20079d197686190ec8913bd5c8a7e1d6e034ddfd5bca73b2b5b202269"));
    std::string shorter = client->AesDecrypt(Unhex(kAWithDefaultKey));
    // The padding is kept, because the cipher text alone does not tell the body's length: 17
    // characters and 15 zeros fill two blocks.
    EXPECT_EQ(longer, "0123456789abcdefg" + std::string(15, '\0'));
    EXPECT_EQ(shorter, "A" + std::string(15, '\0'));  // nothing of the longer one is left behind
    EXPECT_EQ(client->AesDecrypt(""), "");
    // Five bytes are not a whole number of 16-byte blocks.
    EXPECT_THROW(client->AesDecrypt("12345"), Error);
    client->SetAESKey(kOtherKey);
    EXPECT_EQ(client->AesDecrypt(Unhex(kAWithOtherKey)), "A" + std::string(15, '\0'));
}

TEST_F(NetSocketTest, TheDisconnectNoticeClosesAndPostsItsEvent) {
    const struct {
        DisType dis;
        int32_t event;
        std::string body;  // the event's low 16 bits, little-endian
        const char* name;
    } cases[] = {{DisType::Exception, Protocal::Exception, "\xa2\x86", "Exception"},
                 {DisType::Disconnect, Protocal::Disconnect, "\xa3\x86", "Disconnect"}};
    log::SetGateOpen(true);
    for (auto& c : cases) {
        LogCapture attempt;
        auto session = Connect();
        client->OnDisconnected(c.dis, "gone");
        EXPECT_TRUE(client->IsClosed());
        EXPECT_TRUE(session->WaitForEnd(5s));
        ASSERT_EQ(WaitForEvents(1).size(), 1u);
        EXPECT_EQ(seen[0].id, c.event);
        // The low byte comes first, so 0x86a2 is held as a2 86.
        EXPECT_EQ(seen[0].body, c.body);
        EXPECT_TRUE(attempt.Contains("close OnDisconnected"));
        EXPECT_TRUE(attempt.Contains(std::string("Connection was closed by the server:>gone Distype:>") + c.name));
        // Connect expects its own event at index 0, so the list must be empty before the next
        // pass.
        seen.clear();
    }
    log::SetGateOpen(false);
}

TEST_F(NetSocketTest, ErrorClosesAndOnDisconnectTellsWhoeverListens) {
    client->OnDisconnect();  // nobody listens: nothing happens
    std::vector<size_t> notices;
    client->NotifyDisconnect = [&](const script::ValueList& values) { notices.push_back(values.size()); };
    client->OnDisconnect();
    // A single entry of 0: the listener ran once, with no values, and the call made before it was
    // set left no trace.
    EXPECT_EQ(notices, std::vector<size_t>{0});

    auto session = Connect();
    // These two leave the connection open, unlike Error further down, which closes it without
    // posting an event.
    client->OnError("ignored");
    client->OnRegister();
    EXPECT_TRUE(client->IsConnected());
    client->Error("broken");
    EXPECT_TRUE(client->IsClosed());
    EXPECT_TRUE(session->WaitForEnd(5s));
    Deliver();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace kv::testing
