// Frames from a server, cut and mutated on the wire: the connection delivers whole frames or closes, and a body
// read the way the scripts read it, or deciphered, gives values or a clear error.
#include "hostile_copies.h"

#include "base/error.h"
#include "net/message_cipher.h"
#include "net/net_fixture.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

/// A body as a script message writes it: a byte, a short, an int, a long, a float, a double and two strings.
std::string MessageBody() {
    ByteBuffer buffer;
    buffer.WriteByte(7);
    buffer.WriteShort(300);
    buffer.WriteInt(-5);
    buffer.WriteLong(1LL << 40);
    buffer.WriteFloat(1.5f);
    buffer.WriteDouble(-2.25);
    buffer.WriteString("背包");
    buffer.WriteString(std::string(70, 'x'));
    return buffer.ToBytes();
}

void ReadMessage(ByteBuffer& buffer) {
    buffer.ReadByte();
    buffer.ReadShort();
    buffer.ReadInt();
    buffer.ReadLong();
    buffer.ReadFloat();
    buffer.ReadDouble();
    buffer.ReadString();
    buffer.ReadString();
}

using HostileFrames = NetFixture;

TEST_F(HostileFrames, DamagedStreamsDeliverWholeFramesOrClose) {
    const std::string stream = devserver::ServerFrame(1, "hello") + devserver::ServerFrame(2, "") +
                               devserver::ServerFrame(300, MessageBody()) + devserver::ServerFrame(65535, "z");
    size_t frames = 0;
    auto feed = [&](const std::string& bytes) {
        auto session = Connect();
        ASSERT_TRUE(session);
        session->SendRaw(bytes);
        session->Close();
        ASSERT_TRUE(WaitUntil([&] { return client->IsClosed(); }, 5s)) << "the client hangs on a closed stream";
        Deliver();
        for (auto& event : seen)
            if (event.id < Protocal::Connect) {
                EXPECT_EQ(event.length, static_cast<int32_t>(event.body.size()));
                ++frames;
            }
        seen.clear();
    };
    feed(stream);
    ASSERT_EQ(frames, 4u) << "the intact stream";
    FeedHostileCopies(HostileCopies(stream, 51, 120), feed);
}

TEST(HostileBodies, DamagedBodiesReadAsValuesOrErrors) {
    LogCapture log;
    FeedHostileCopies(HostileCopies(MessageBody(), 52), [](const std::string& bytes) {
        ByteBuffer buffer(bytes);
        ReadMessage(buffer);
        ByteBuffer received(bytes);
        received.iServerDataLength = static_cast<int32_t>(bytes.size());
        received.ReadBuffer(false);
        received.ReadBytes();
        DecryptBody(bytes, CipherKeys::Defaults());
    });
}

}  // namespace
}  // namespace kv::testing
