/*
 * Runs the network manager inside a live engine with the script host and checks what scripts see
 * of connects, messages, errors and shutdown. Received frames wait in a queue until UpdateEvent
 * hands them to the Lua function Network.OnSocket. The Lua side notes events as id:body in
 * Network.seen and lifecycle calls in Network.calls, and the tests read both back through Lua. In
 * the fixture's tests the server echoes what it is sent, so a script's message returns as an
 * event. The last test builds its own client to time how long quitting takes with traffic open.
 */
#include "net/network_manager.h"

#include "framework/core/app_const.h"
#include "framework/core/script_host_fixture.h"
#include "net/http_manager.h"
#include "net/net_bindings.h"
#include "net_fixture.h"
#include "support/log_capture.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace kv {
namespace {

using namespace std::chrono_literals;
using script::ValueList;

/// A running client with the script host and the network manager, and an echoing game server on loopback.
class NetworkManagerTest : public ::testing::Test {
protected:
    // The address and port go into AppConst because SendConnect takes no arguments here, and the
    // global net lets scripts call this manager. The Network table has to exist before a test
    // calls OnInit, which runs Network.Start.
    NetworkManagerTest() {
        client.facade.AddManager<NetworkManager>(ManagerName::Network);
        network = client.facade.GetManager<NetworkManager>(ManagerName::Network);
        AppConst::Instance().SocketAddress = "127.0.0.1";
        AppConst::Instance().SocketPort = server.Port();
        client.host->lua()->Global().Set("net", script::Value(network));
        // OnSocket runs the hook before it notes the event, so an event whose hook raises an error
        // is missing from Network.seen.
        client.Lua(R"(
            Network = {seen = {}, calls = {}}
            function Network.Start() table.insert(Network.calls, "Start") end
            function Network.Unload() table.insert(Network.calls, "Unload") end
            function Network.OnDestroy() table.insert(Network.calls, "OnDestroy") end
            function Network.OnSocket(id, buffer)
                if Network.hook then Network.hook(id, buffer) end
                table.insert(Network.seen, id .. ":" .. buffer:ReadBytes())
            end
        )");
    }

    /// Delivers once a frame until the scripts have seen count events.
    ValueList WaitForSeen(size_t count) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            NetworkManager::UpdateEvent();
            auto seen = Seen();
            if (seen.size() >= count) return seen;
            client.engine.RunFrame();
            std::this_thread::sleep_for(1ms);
        }
        // On a time-out the short list is returned, so the caller's comparison fails and shows
        // what did arrive.
        return Seen();
    }
    // unpack turns the Lua table into separate return values, which arrive as one list; an empty
    // table gives an empty list.
    ValueList Seen() { return client.Lua("return unpack(Network.seen)"); }

    testing::QuietLog quiet;
    testing::LogCapture log;
    devserver::FrameServer server{"127.0.0.1", 0, CipherKeys::Defaults(), devserver::EchoHandler()};
    // Declared after the log and the server, so it is destroyed before them and can still log and
    // close its connections on the way out.
    testing::ScriptHost client{RegisterNet};
    // Not owned here, and not to be used once the manager has been destroyed.
    NetworkManager* network = nullptr;
};

TEST_F(NetworkManagerTest, ScriptsConnectSendAndReceiveEveryFrameInOrder) {
    network->OnInit();
    // Sending waits for the connect event, id 100001. The raw string passes the backslash on to
    // Lua, which turns \0 into a zero byte, so each body also checks that a trailing zero survives
    // the round trip.
    client.Lua(R"(
        Network.hook = function(id)
            if id ~= 100001 then return end
            for i = 1, 3 do
                local out = ZuravodadO.ByteBuffer.New()
                out:WriteShort(i)
                out:WriteBytes("m" .. i .. "\0")
                net:SendMessage(out)
            end
        end
        net:SendConnect()
    )");
    // One connect event and three echoes; the zero is appended separately because a plain literal
    // would end before it.
    EXPECT_EQ(WaitForSeen(4), (ValueList{"100001:", "1:m1" + std::string(1, '\0'), "2:m2" + std::string(1, '\0'),
                                         "3:m3" + std::string(1, '\0')}));
    EXPECT_EQ(client.Lua("return unpack(Network.calls)"), ValueList{"Start"});
}

TEST_F(NetworkManagerTest, DeliversScriptEventsAtTheNextFrameAndGoesOnAfterAScriptError) {
    NetworkManager::AddEvent(1, std::make_shared<ByteBuffer>());  // before the scripts start: never delivered
    network->OnInit();
    client.Lua(R"(
        Network.hook = function(id)
            if id == 2 then ZuravodadO.Manager.NetworkManager.AddEvent(9, ZuravodadO.ByteBuffer.New("late")) end
            if id == 3 then error("broken handler") end
        end
    )");
    for (int id : {2, 3, 4}) NetworkManager::AddEvent(id, std::make_shared<ByteBuffer>(std::string()));
    NetworkManager::UpdateEvent();
    // Event 2 is noted and its hook queues event 9, event 3 fails before it is noted, and event 4
    // is delivered regardless.
    EXPECT_EQ(Seen(), (ValueList{"2:", "4:"}));
    EXPECT_TRUE(log.Contains("broken handler"));
    NetworkManager::UpdateEvent();
    EXPECT_EQ(Seen(), (ValueList{"2:", "4:", "9:"})) << "posted during delivery: the next frame's";
    // A further update repeats nothing.
    NetworkManager::UpdateEvent();
    EXPECT_EQ(Seen().size(), 3u);
}

TEST_F(NetworkManagerTest, KeepsThePreviousGameConnectionUntilItIsClosed) {
    EXPECT_FALSE(network->CloseCurConnect());
    ByteBuffer early;
    early.WriteShort(1);
    EXPECT_FALSE(network->SendMessage(early));

    network->SendConnect();
    // Each session is taken before the next connect, so that first, second and third match the
    // connections in the order they were made.
    auto first = server.WaitForSession();
    network->SendConnectPlayerServerByNewSocket();  // the login connection becomes the previous one
    auto second = server.WaitForSession();
    network->SendConnectPlayerServerByNewSocket();  // a previous one is kept: the second is dropped, still open
    auto third = server.WaitForSession();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(WaitForSeen(3), (ValueList{"100001:", "100004:", "100004:"}));

    // Only the previous connection, the first one, is closed by this.
    network->ClosePreSocket();
    EXPECT_TRUE(first->WaitForEnd(5s));
    EXPECT_EQ(network->preSocket(), nullptr);
    // The manager holds the second connection neither as current nor as previous, yet its frames
    // still reach the scripts through the shared queue.
    second->Send(5, "from the dropped one");
    EXPECT_EQ(WaitForSeen(4).back(), "5:from the dropped one");
    // A zero wait asks for the present state: the current connection has not ended.
    EXPECT_FALSE(third->WaitForEnd(0ms));
}

TEST_F(NetworkManagerTest, ItsEndTellsTheScriptsAndClosesWhatIsOpen) {
    network->OnInit();
    network->SendConnect();
    auto session = server.WaitForSession();
    ASSERT_TRUE(session);
    // A large frame is under way while the manager is taken down, so its arrival must not disturb
    // the shutdown.
    session->Send(1, std::string(100000, 'x'));
    network->Unload();
    network->Destroy();
    // A frame is run after Destroy before the instance is asked for, so that the removal has been
    // carried out.
    client.engine.RunFrame();
    EXPECT_EQ(NetworkManager::Instance(), nullptr);
    EXPECT_EQ(client.Lua("return unpack(Network.calls)"), (ValueList{"Start", "Unload", "OnDestroy"}));
    EXPECT_TRUE(log.Contains("NetWorkManager Destroy!"));
    // No test code closed this connection; the server sees it end because the manager went away.
    EXPECT_TRUE(session->WaitForEnd(5s));
    NetworkManager::AddEvent(1, nullptr);  // no manager: nothing happens
    NetworkManager::UpdateEvent();
}

TEST(NetQuitting, QuitsAtOnceWithConnectionsAndRequestsOpen) {
    testing::QuietLog quiet;
    devserver::FrameServer server{"127.0.0.1", 0};
    // A listener that never accepts: the request waits for an answer that never comes.
    int silent = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one; getsockname reads it back for the
    // request's address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), length), 0);
    // The system completes connections to a listening socket by itself, so the request gets
    // connected although accept is not called.
    ASSERT_EQ(listen(silent, 4), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);

    // The clock starts before the inner block, whose end destroys the client; the measured time
    // therefore includes the whole shutdown.
    auto started = std::chrono::steady_clock::now();
    {
        testing::ScriptHost client{RegisterNet};
        client.facade.AddManager<HttpManager>(ManagerName::Http);
        client.facade.AddManager<NetworkManager>(ManagerName::Network);
        auto* network = client.facade.GetManager<NetworkManager>(ManagerName::Network);
        auto* http = client.facade.GetManager<HttpManager>(ManagerName::Http);
        AppConst::Instance().SocketAddress = "127.0.0.1";
        AppConst::Instance().SocketPort = server.Port();
        network->SendConnect();
        auto session = server.WaitForSession();
        ASSERT_TRUE(session);
        // Three million bytes keep the connection busy while the client quits.
        for (int i = 0; i < 50; ++i) session->Send(1, std::string(60000, 'q'));
        // The callback must not run, neither while waiting nor as the request is dropped.
        http->HttpStart(fmt::format("http://127.0.0.1:{}/never", ntohs(address.sin_port)),
                        [](const std::string&) { ADD_FAILURE() << "answered after quitting"; });
        // A few frames let the request and the deliveries get going before the client quits.
        for (int frame = 0; frame < 5; ++frame) {
            client.engine.RunFrame();
            NetworkManager::UpdateEvent();
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "waited for the 30-second idle time-out";
    close(silent);
}

}  // namespace
}  // namespace kv
