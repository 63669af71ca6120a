// The promise of the connection: however the stream is cut, every frame arrives once and in order, and nothing
// a server does, nor closing or destroying while data is in flight, crashes or hangs the client.
#include "net_fixture.h"

#include <random>

namespace kv::testing {
namespace {

struct Frame {
    uint16_t command;
    std::string body;
};

std::vector<Frame> RandomFrames(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> byte(0, 255), size(0, 300), rare(0, 49);
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) {
        size_t length = rare(random) == 0 ? 70000 : static_cast<size_t>(size(random));
        std::string body(length, '\0');
        for (auto& c : body) c = static_cast<char>(byte(random));
        frames.push_back({static_cast<uint16_t>(i), std::move(body)});
    }
    return frames;
}

using StreamCutting = NetFixture;

TEST_F(StreamCutting, EveryFrameArrivesOnceAndInOrderHoweverTheStreamIsCut) {
    std::mt19937 random(20261229);
    auto frames = RandomFrames(random, 600);
    std::string stream;
    for (auto& frame : frames) stream += devserver::ServerFrame(frame.command, frame.body);

    auto session = Connect();
    // Pieces from one byte to a few frames long, so that heads and bodies split at every kind of place.
    std::uniform_int_distribution<int> kind(0, 3), small(1, 7), large(8, 4000);
    for (size_t at = 0; at < stream.size();) {
        size_t piece = kind(random) == 0 ? static_cast<size_t>(large(random)) : static_cast<size_t>(small(random));
        piece = std::min(piece, stream.size() - at);
        session->SendRaw(stream.substr(at, piece));
        at += piece;
        // Now and then a pause, so that the client finds a piece alone and not what the network coalesced.
        if (piece < 8 && kind(random) == 0) std::this_thread::sleep_for(100us);
    }

    WaitForEvents(frames.size(), 60s);
    ASSERT_EQ(seen.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(seen[i].id, frames[i].command) << "frame " << i;
        ASSERT_EQ(seen[i].body, frames[i].body) << "frame " << i;
        ASSERT_EQ(seen[i].length, static_cast<int32_t>(frames[i].body.size())) << "frame " << i;
    }
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(StreamCutting, FramesAroundTheSizeOfOneReadArriveWhole) {
    // A read takes up to 16 KiB: frames just within it, filling it, and just past it, each after a small frame so
    // that it starts part of the way into a read.
    const size_t bodies[] = {16377, 16378, 16379, 70000, 16378, 0, 16372};
    std::vector<Frame> frames;
    std::string stream;
    for (size_t body : bodies)
        for (std::string bytes : {std::string(3, 's'), std::string(body, static_cast<char>('a' + frames.size()))}) {
            frames.push_back({static_cast<uint16_t>(frames.size()), bytes});
            stream += devserver::ServerFrame(frames.back().command, bytes);
        }
    for (size_t piece : {stream.size(), size_t{4093}, size_t{16384}}) {
        SCOPED_TRACE(piece);
        auto session = Connect();
        for (size_t at = 0; at < stream.size(); at += piece) session->SendRaw(stream.substr(at, piece));
        WaitForEvents(frames.size());
        ASSERT_EQ(seen.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_EQ(seen[i].id, frames[i].command) << "frame " << i;
            ASSERT_EQ(seen[i].body, frames[i].body) << "frame " << i;
        }
        seen.clear();
    }
}

TEST_F(StreamCutting, GarbageNeverCrashesOrHangs) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 5; ++round) {
        auto session = Connect();
        std::string garbage(64 * 1024, '\0');
        for (auto& c : garbage) c = static_cast<char>(byte(random));
        // A plausible head first, so that some garbage lands inside bodies as well.
        session->SendRaw(devserver::ServerFrame(9, "ok") + garbage);
        EXPECT_TRUE(WaitUntil([&] { return client->IsClosed(); }, 10s)) << "round " << round;
        Deliver();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].body, "ok");
        seen.clear();
    }
}

TEST_F(StreamCutting, ClosingAndReconnectingWhileDataIsInFlightStaysSound) {
    for (int round = 0; round < 20; ++round) {
        client->SendConnect("127.0.0.1", server.Port());
        auto session = server.WaitForSession();
        ASSERT_TRUE(session);
        for (int i = 0; i < 20; ++i) session->Send(static_cast<uint16_t>(i), std::string(3000, 'r'));
        ByteBuffer buffer;
        buffer.WriteShort(4);
        buffer.WriteString("ping");
        client->SendMessage(buffer);
        if (round % 3 == 0) session->Reset();
        if (round % 2 == 0) client->Close();
        Deliver();
    }
    // Whatever arrived came from some connection in its own order; the last connection still works.
    client->SendConnect("127.0.0.1", server.Port());
    auto last = server.WaitForSession();
    ASSERT_TRUE(last);
    last->Send(4242, "end");
    EXPECT_TRUE(WaitUntil([&] {
        Deliver();
        return !seen.empty() && seen.back().id == 4242;
    }));
}

TEST(NetTeardown, DestroyingEverythingWithConnectionsOpenNeitherCrashesNorHangs) {
    QuietLog quiet;
    devserver::FrameServer server("127.0.0.1", 0, CipherKeys::Defaults(), devserver::EchoHandler());
    for (int round = 0; round < 10; ++round) {
        NetIoThreads io(2);
        SocketEventQueue events;
        std::vector<std::unique_ptr<NetSocket>> clients;
        for (int i = 0; i < 4; ++i) {
            auto& client = clients.emplace_back(std::make_unique<NetSocket>(io, events));
            client->SendConnectPlayerServer("127.0.0.1", server.Port());
        }
        for (int i = 0; i < 4; ++i)
            if (auto session = server.WaitForSession()) session->Send(1, std::string(200000, 'd'));
        WaitUntil([&] { return events.Size() >= 2; });
        for (auto& client : clients) {
            ByteBuffer buffer;
            buffer.WriteShort(2);
            buffer.WriteBytes(std::string(1000, 'e'));
            client->SendMessage(buffer);
        }
        // Connections, queued events and the I/O threads go in the order a manager destroys them.
    }
}

}  // namespace
}  // namespace kv::testing
