#include "net/socket_event_queue.h"

#include "base/error.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <thread>

namespace kv {
namespace {

TEST(SocketEventQueue, DeliversOnceEachInArrivalOrderAndLaterPostsAtTheNextCall) {
    SocketEventQueue queue;
    for (int id : {1, 2, 3}) queue.AddEvent(id, std::make_shared<ByteBuffer>());
    std::vector<int32_t> seen;
    auto handler = [&](int32_t id, const std::shared_ptr<ByteBuffer>& buffer) {
        ASSERT_TRUE(buffer);
        seen.push_back(id);
        if (id == 2) queue.AddEvent(9, std::make_shared<ByteBuffer>());
    };
    queue.Deliver(handler);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(queue.Size(), 1u);
    queue.Deliver(handler);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 9}));
    EXPECT_EQ(queue.HeldEvents(), 0u);
}

TEST(SocketEventQueue, AFailingHandlerIsLoggedAndTheEventsBehindItStillArrive) {
    testing::LogCapture log;
    log::SetQuiet(true);
    SocketEventQueue queue;
    for (int id : {1, 2, 3}) queue.AddEvent(id, nullptr);
    std::vector<int32_t> seen;
    queue.Deliver([&](int32_t id, const std::shared_ptr<ByteBuffer>&) {
        seen.push_back(id);
        if (id == 2) throw Error("script error in handler");
    });
    queue.Deliver([&](int32_t id, const std::shared_ptr<ByteBuffer>&) { seen.push_back(id); });
    log::SetQuiet(false);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("script error in handler"));
}

TEST(SocketEventQueue, AReaderOverTheBoundsStopsUntilDeliveryOrClearingHalvesThem) {
    auto body = [](size_t bytes) {
        auto buffer = std::make_shared<ByteBuffer>(std::string(bytes, 'x'));
        buffer->iServerDataLength = static_cast<int32_t>(bytes);
        return buffer;
    };
    const struct {
        const char* what;
        size_t events, bytes;  // of each read
    } reads[] = {{"events", 1, 0}, {"bytes", 1, 40}};
    for (bool clearing : {false, true})
        for (const auto& read : reads) {
            SCOPED_TRACE(std::string(read.what) + (clearing ? ", cleared" : ", delivered"));
            SocketEventQueue queue(EventQueueBounds{.events = 4, .bytes = 100});
            int resumed = 0;
            auto add = [&] {
                std::vector<NetworkEvent> received;
                for (size_t i = 0; i < read.events; ++i) received.push_back({1, body(read.bytes)});
                return queue.AddReceived(received, [&] { ++resumed; });
            };
            int accepted = 0;
            while (add()) ++accepted;
            EXPECT_EQ(accepted, read.bytes ? 2 : 4) << "within the bounds";
            queue.AddEvent(2, body(read.bytes));  // what the scripts post is never held back
            EXPECT_EQ(queue.Size(), static_cast<size_t>(accepted) + 2);
            EXPECT_EQ(resumed, 0);
            if (clearing)
                queue.Clear();
            else
                queue.Deliver([](int32_t, const std::shared_ptr<ByteBuffer>&) {});
            EXPECT_EQ(resumed, 1);
            EXPECT_EQ(queue.HeldEvents(), 0u);
            EXPECT_EQ(queue.HeldBytes(), 0u);
        }
}

TEST(SocketEventQueue, ClearDropsWhatWasQueued) {
    SocketEventQueue queue;
    queue.AddEvent(1, nullptr);
    queue.Clear();
    int calls = 0;
    queue.Deliver([&](int32_t, const std::shared_ptr<ByteBuffer>&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(SocketEventQueue, KeepsEachPostersOrderWhileDeliveringConcurrently) {
    SocketEventQueue queue;
    constexpr int kPerThread = 2000;
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) queue.AddEvent(t * kPerThread + i, nullptr);
        });
    std::vector<int32_t> last(3, -1);
    int delivered = 0;
    auto handler = [&](int32_t id, const std::shared_ptr<ByteBuffer>&) {
        int poster = id / kPerThread;
        EXPECT_GT(id, last[poster]);
        last[poster] = id;
        ++delivered;
    };
    while (delivered < 3 * kPerThread) queue.Deliver(handler);
    for (auto& poster : posters) poster.join();
    EXPECT_EQ(delivered, 3 * kPerThread);
}

}  // namespace
}  // namespace kv
