// A game server that floods the client on loopback. The connection stops reading while the event queue is over its
// bounds, so that TCP slows the server; every frame still arrives, in order, and a game frame delivers only what had
// arrived when it began. Bodies that the scripts drop are freed as delivery goes, not when the collector happens by.
#include "framework/core/app_const.h"
#include "framework/core/script_host_fixture.h"
#include "net/net_bindings.h"
#include "net/net_fixture.h"
#include "net/network_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::testing {
namespace {

std::string Flood(size_t frames, size_t body) {
    std::string stream;
    stream.reserve(frames * (body + 6));
    const std::string bytes(body, 'b');
    for (size_t i = 0; i < frames; ++i) stream += devserver::ServerFrame(static_cast<uint16_t>(i), bytes);
    return stream;
}

using HostileFlood = NetFixture;

TEST_F(HostileFlood, TheQueueStaysWithinItsBoundsAndEveryFrameArrivesInOrder) {
    const auto bounds = events.Bounds();
    // A reader queues up to a run of 64 frames, or 64 KiB and one more frame, before it looks at the bounds.
    constexpr size_t kRun = 64, kRunBytes = 64u << 10;
    const struct {
        const char* what;
        size_t frames, body;
    } floods[] = {{"empty frames", 10 * bounds.events, 0}, {"frames of 1 MiB", 40, 1u << 20}};
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.what);
        auto session = Connect();
        ASSERT_TRUE(session);
        session->SendRaw(Flood(flood.frames, flood.body));
        ASSERT_TRUE(WaitUntil([&] { return events.HeldEvents() > bounds.events || events.HeldBytes() > bounds.bytes; }))
            << "the queue fills while nothing is delivered";
        std::this_thread::sleep_for(100ms);  // time for a reader that went on to pass the bounds
        EXPECT_LE(events.HeldEvents(), bounds.events + kRun);
        EXPECT_LE(events.HeldBytes(), bounds.bytes + kRunBytes + flood.body);

        size_t calls = 0, most = 0;
        WaitUntil(
            [&] {
                size_t before = seen.size();
                Deliver();
                if (seen.size() > before) ++calls;
                most = std::max(most, seen.size() - before);
                return seen.size() >= flood.frames;
            },
            30s);
        ASSERT_EQ(seen.size(), flood.frames) << "nothing is dropped";
        for (size_t i = 0; i < seen.size(); ++i) {
            ASSERT_EQ(seen[i].id, static_cast<int32_t>(i & 0xFFFF)) << "frame " << i;
            ASSERT_EQ(seen[i].body.size(), flood.body) << "frame " << i;
        }
        // What one game frame hands the scripts is bounded, so a flood costs frames nothing beyond that share.
        EXPECT_LE(most, bounds.events + kRun);
        EXPECT_GE(calls, flood.frames / (bounds.events + kRun));
        seen.clear();
    }
}

TEST(HostileFloodOfScripts, BodiesTheScriptsDropAreFreedAsDeliveryGoes) {
    QuietLog quiet;
    devserver::FrameServer server{"127.0.0.1", 0};
    ScriptHost client{RegisterNet};
    client.facade.AddManager<NetworkManager>(ManagerName::Network);
    auto* network = client.facade.GetManager<NetworkManager>(ManagerName::Network);
    AppConst::Instance().SocketAddress = "127.0.0.1";
    AppConst::Instance().SocketPort = server.Port();
    client.Lua(R"(
        Network = {events = 0, kept = {}}
        function Network.Start() end
        function Network.OnSocket(id, buffer)
            Network.events = Network.events + 1
            if id < 100000 and id % 10 == 1 then Network.kept[#Network.kept + 1] = buffer end  -- every tenth is kept
        end
    )");
    network->OnInit();
    network->SendConnect();
    auto session = server.WaitForSession();
    ASSERT_TRUE(session);
    constexpr size_t kFrames = 100;
    session->SendRaw(Flood(kFrames, 1u << 20));
    auto& lua = *client.host->lua();
    size_t mostHeld = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            NetworkManager::UpdateEvent();
            mostHeld = std::max(mostHeld, lua.ObjectSlots());
            return lua.Get("Network.events").ToNumber() >= kFrames + 1;  // and the connect event
        },
        30s));
    // The script heap hardly grows, so without the bodies counted its collector would keep all hundred.
    EXPECT_LE(mostHeld, kFrames / 10 + 12) << "buffers the scripts hold at the most";
    lua.Collect();
    EXPECT_EQ(lua.ObjectSlots(), kFrames / 10) << "the kept ones stay";
}

}  // namespace
}  // namespace kv::testing
