// Received frames per second through the client's socket into a delivery handler, against a plain blocking
// reader that makes the same two reads a frame (head, then body) over the same loopback stream. The socket's
// frames go once to a native handler, and once through a running client's network manager to the scripts'
// `Network.OnSocket`, which reads each body's length.
#include "base/log.h"
#include "devserver/frame_server.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"
#include "net/byte_buffer.h"
#include "net/frame_codec.h"
#include "net/net_bindings.h"
#include "net/net_io_threads.h"
#include "net/net_socket.h"
#include "net/network_manager.h"
#include "net/socket_event_queue.h"
#include "net/wire_order.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// SmallFrames puts this many frames in the stream and the timed readers count up to the same
// number, so both must use this constant. BM_GameFramesUnderAFlood hides it with a local one.
constexpr int kFrames = 200000;

std::string SmallFrames() {
    std::string stream;
    // Each body is 16 bytes. The cast wraps the id after 65535, so 200,000 frames go through the
    // ids three times and end at 3391.
    for (int i = 0; i < kFrames; ++i)
        stream += kv::devserver::ServerFrame(static_cast<uint16_t>(i), "sixteen body byt");
    return stream;
}

/// Resident memory once the allocator has handed back what it keeps in reserve.
long ResidentKiB() {
    // Without the trim, freed pages still held by malloc would show up as growth.
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The page size is turned into KiB first: with 4096-byte pages the factor is 4, so 1000
    // resident pages give 4000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// MSG_WAITALL blocks until the whole size has come, so a shorter count means the stream ended or
// failed. An empty read succeeds without touching the socket.
bool ReadExactly(int fd, char* data, size_t size) {
    return size == 0 || recv(fd, data, size, MSG_WAITALL) == static_cast<ssize_t>(size);
}

using Handler = kv::SocketEventQueue::Handler;

// The handler must be the one that raises frames: it is a reference to the caller's counter, and
// the loop below ends when that counter has moved by kFrames.
double SecondsThroughNetSocket(kv::devserver::FrameServer& server, const std::string& stream, const Handler& handler,
                               const int& frames) {
    // Declared before the client, so that the client, which is built on both, is destroyed first.
    kv::NetIoThreads io;
    kv::SocketEventQueue events;
    kv::NetSocket client(io, events);
    client.SendConnect("127.0.0.1", server.Port());
    auto session = server.WaitForSession();
    while (events.Size() == 0) std::this_thread::yield();
    // Nothing has been sent yet, so the event waited for is not a frame. It is dropped to keep it
    // out of the handler's count.
    events.Clear();

    // The counter runs on across rounds, so each round measures from its own start: after one
    // round it holds 200,000 and the next ends at 400,000.
    int first = frames;
    auto start = Clock::now();
    session->SendRaw(stream);
    while (frames - first < kFrames) {
        events.Deliver(handler);
        std::this_thread::yield();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// A running client with the script host and the network manager, whose scripts count what reaches them.
class ScriptClient {
public:
    explicit ScriptClient(uint16_t port) {
        kv::engine::SceneObject::Create("GameManager");
        kv::RegisterNet();
        auto& facade = kv::AppFacade::Instance();
        facade.AddManager<kv::LuaManager>(kv::ManagerName::Lua);
        facade.AddManager<kv::NetworkManager>(kv::ManagerName::Network);
        m_lua = facade.GetManager<kv::LuaManager>(kv::ManagerName::Lua)->lua();
        m_network = facade.GetManager<kv::NetworkManager>(kv::ManagerName::Network);
        kv::AppConst::Instance().SocketAddress = "127.0.0.1";
        kv::AppConst::Instance().SocketPort = port;
        // The counts live in the script's own table, where Frames reads them back. Running another
        // definition of OnSocket through Run replaces this one and keeps the table.
        m_lua->DoString(R"(
            Network = {frames = 0, bytes = 0}
            function Network.OnSocket(id, buffer)
                Network.frames = Network.frames + 1
                Network.bytes = Network.bytes + buffer:ReadInt()
            end
        )");
    }

    /// Connects the scripts' login connection to a server on loopback at port.
    void Connect(uint16_t port) {
        // SendConnect takes no address, so the port goes through the shared AppConst first.
        kv::AppConst::Instance().SocketPort = port;
        m_network->SendConnect();
    }

    double Seconds(kv::devserver::FrameServer& server, const std::string& stream) {
        m_network->SendConnect();
        auto session = server.WaitForSession();
        // Taken before UpdateEvent runs. From a count of 0, first is 1 and the loop ends at
        // 200,001: one connect event and 200,000 frames.
        int64_t first = Frames() + 1;  // the connect event
        auto start = Clock::now();
        session->SendRaw(stream);
        while (Frames() - first < kFrames) {
            kv::NetworkManager::UpdateEvent();
            std::this_thread::yield();
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    void Collect() { m_lua->Collect(); }
    void Run(std::string_view code) { m_lua->DoString(code); }
    // Looks the counter up afresh on each call, which is how the loop in Seconds sees it move.
    int64_t Frames() const { return static_cast<int64_t>(m_lua->Get("Network.frames").ToNumber()); }

private:
    // Built before the constructor's body runs, whose first statement already creates a scene
    // object.
    kv::engine::Engine m_engine{kv::engine::EngineOptions{.fixedStep = true}};
    // Both pointers are borrowed from the facade's managers and are not deleted here.
    kv::script::State* m_lua = nullptr;
    kv::NetworkManager* m_network = nullptr;
};

double SecondsThroughBlockingReader(kv::devserver::FrameServer& server, const std::string& stream) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
    auto session = server.WaitForSession();

    size_t bytes = 0;
    auto start = Clock::now();
    session->SendRaw(stream);
    char head[kv::ProtoHead::getHeadLen()];
    for (int i = 0; i < kFrames; ++i) {
        if (!ReadExactly(fd, head, sizeof head)) break;
        // The length in the head is two more than the body still to be read: 18 for the 16-byte
        // bodies of SmallFrames.
        std::string body(kv::wire::ReadLittle<uint32_t>(head) - 2, '\0');
        if (!ReadExactly(fd, body.data(), body.size())) break;
        bytes += body.size();
    }
    // Taken before the close, so that tearing down the connection is not timed.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(fd);
    benchmark::DoNotOptimize(bytes);
    return seconds;
}

void BM_ReceivedFramesAgainstABlockingReader(benchmark::State& state) {
    kv::log::SetQuiet(true);
    // Port 0 lets the system pick a free port, which Port() then reports.
    kv::devserver::FrameServer server("127.0.0.1", 0);
    const std::string stream = SmallFrames();

    int nativeFrames = 0;
    size_t bytes = 0;
    Handler native = [&](int32_t, const std::shared_ptr<kv::ByteBuffer>& buffer) {
        ++nativeFrames;
        bytes += static_cast<size_t>(buffer->iServerDataLength);
    };
    ScriptClient client(server.Port());

    // One round of each first, so that memory is measured from a warm state.
    SecondsThroughNetSocket(server, stream, native, nativeFrames);
    client.Seconds(server, stream);
    SecondsThroughBlockingReader(server, stream);
    // Garbage left by the warm-up would otherwise count in the starting figure; the same
    // collection runs again before the final one.
    client.Collect();
    long residentBefore = ResidentKiB();
    double nativeSeconds = 0, luaSeconds = 0, blockingSeconds = 0;
    for (auto _ : state) {
        // The three paths take turns within each iteration, so a slow drift in the machine's speed
        // touches them all.
        nativeSeconds += SecondsThroughNetSocket(server, stream, native, nativeFrames);
        luaSeconds += client.Seconds(server, stream);
        blockingSeconds += SecondsThroughBlockingReader(server, stream);
    }
    client.Collect();
    benchmark::DoNotOptimize(bytes);
    double frames = static_cast<double>(kFrames) * static_cast<double>(state.iterations());
    state.counters["native_frames_per_s"] = frames / nativeSeconds;
    state.counters["lua_frames_per_s"] = frames / luaSeconds;
    state.counters["blocking_frames_per_s"] = frames / blockingSeconds;
    // Every path moves the same number of frames, so the inverse ratio of times is the ratio of
    // rates: 1 s blocking against 2 s native gives 0.5, half the speed.
    state.counters["native_to_blocking"] = blockingSeconds / nativeSeconds;
    state.counters["lua_to_blocking"] = blockingSeconds / luaSeconds;
    state.counters["resident_growth_kib"] = static_cast<double>(ResidentKiB() - residentBefore);
    kv::log::SetQuiet(false);
}
BENCHMARK(BM_ReceivedFramesAgainstABlockingReader)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Resident memory now, as the kernel counts it.
long ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // Multiplies before dividing and drops the fraction: 1000 pages of 4096 bytes give 3. Nothing
    // is trimmed first, so the allocator's reserve counts too.
    return resident * sysconf(_SC_PAGESIZE) / (1 << 20);
}

/// A hostile server: it accepts one client and writes empty frames at it as fast as TCP lets it, until told to stop.
class FloodingServer {
public:
    FloodingServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The zeroed address asks for port 0, so the system chooses one and getsockname below
        // reads it back.
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 1);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because Flood uses the listener at once.
        m_thread = std::thread([this] { Flood(); });
    }
    ~FloodingServer() {
        m_stop = true;
        // Shutting down wakes a thread blocked in accept or send, which the join would otherwise
        // wait on. The descriptors are closed after the join, when the thread can no longer use
        // them.
        shutdown(m_listener, SHUT_RDWR);
        if (m_client >= 0) shutdown(m_client, SHUT_RDWR);
        m_thread.join();
        close(m_listener);
        if (m_client >= 0) close(m_client);
    }
    uint16_t Port() const { return m_port; }
    int64_t FramesSent() const { return m_sent; }

private:
    void Flood() {
        m_client = accept(m_listener, nullptr, nullptr);
        // This is the way out when the server is destroyed before a client has connected.
        if (m_client < 0) return;
        constexpr int kChunkFrames = 4096;
        std::string chunk;
        for (int i = 0; i < kChunkFrames; ++i) chunk += kv::devserver::ServerFrame(1, "");
        // MSG_NOSIGNAL turns a closed peer into a failed send instead of a signal that would end
        // the process. Only whole chunks are counted: three full sends make 12,288 frames.
        while (!m_stop &&
               send(m_client, chunk.data(), chunk.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(chunk.size()))
            m_sent += kChunkFrames;
    }

    int m_listener = -1;
    int m_client = -1;
    uint16_t m_port = 0;
    // Atomic, like the count below, because the flooding thread and the benchmark's thread share
    // them.
    std::atomic<bool> m_stop = false;
    std::atomic<int64_t> m_sent = 0;
    std::thread m_thread;
};

// Ten seconds of a flood while the game runs its frames at 30 a second of real time: the share of its frames the game
// keeps, what reaches its scripts, and the memory it holds.
void BM_GameFramesUnderAFlood(benchmark::State& state) {
    kv::log::SetQuiet(true);
    // Serves just to give the client a port when it is built; Connect changes it before the first
    // connection.
    kv::devserver::FrameServer unused("127.0.0.1", 0);
    ScriptClient client(unused.Port());
    // The flood's frames have empty bodies, with no integer to read, so this handler only counts.
    client.Run("function Network.OnSocket(id, buffer) Network.frames = Network.frames + 1 end");
    constexpr auto kFrame = std::chrono::microseconds(33333);
    // 300 frames of 33,333 microseconds come to just under ten seconds, hence the division by 10
    // in the rates below.
    constexpr int kFrames = 300;
    int kept = 0;
    long peakMiB = 0;
    int64_t delivered = 0, sent = 0;
    for (auto _ : state) {
        FloodingServer server;
        client.Connect(server.Port());
        int64_t first = client.Frames();
        auto start = Clock::now();
        auto next = start;
        // Bounded by time and not by a frame count, so that slow frames lower kept.
        while (Clock::now() - start < kFrames * kFrame) {
            kv::NetworkManager::UpdateEvent();
            ++kept;
            peakMiB = std::max(peakMiB, ResidentMiB());
            next += kFrame;
            std::this_thread::sleep_until(next);  // a frame that ran late is not made up for
            // A frame due at 100 ms that ends at 120 puts the next at about 153, not 133, so lost
            // time shows as fewer frames.
            if (Clock::now() > next) next = Clock::now();
        }
        delivered += client.Frames() - first;
        sent += server.FramesSent();
    }
    double runs = static_cast<double>(state.iterations());
    // 270 frames kept in one run give 0.9.
    state.counters["frames_kept"] = kept / (runs * kFrames);
    state.counters["delivered_per_s"] = delivered / (runs * 10);
    state.counters["sent_per_s"] = sent / (runs * 10);
    state.counters["peak_resident_mib"] = static_cast<double>(peakMiB);
    kv::log::SetQuiet(false);
}
BENCHMARK(BM_GameFramesUnderAFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
