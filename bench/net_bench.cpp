// Received frames per second through the client's socket into a delivery handler, against a plain blocking
// reader that makes the same two reads a frame (head, then body) over the same loopback stream. The handler is
// native: it stands where the scripts' handler will be called, so the script call is not in these figures.
#include "base/log.h"
#include "devserver/frame_server.h"
#include "net/byte_buffer.h"
#include "net/frame_codec.h"
#include "net/net_io_threads.h"
#include "net/net_socket.h"
#include "net/socket_event_queue.h"
#include "net/wire_order.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 200000;

std::string SmallFrames() {
    std::string stream;
    for (int i = 0; i < kFrames; ++i)
        stream += kv::devserver::ServerFrame(static_cast<uint16_t>(i), "sixteen body byt");
    return stream;
}

/// Resident memory once the allocator has handed back what it keeps in reserve.
long ResidentKiB() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool ReadExactly(int fd, char* data, size_t size) {
    return size == 0 || recv(fd, data, size, MSG_WAITALL) == static_cast<ssize_t>(size);
}

double SecondsThroughNetSocket(kv::devserver::FrameServer& server, const std::string& stream) {
    kv::NetIoThreads io;
    kv::SocketEventQueue events;
    kv::NetSocket client(io, events);
    client.SendConnect("127.0.0.1", server.Port());
    auto session = server.WaitForSession();
    while (events.Size() == 0) std::this_thread::yield();
    events.Clear();

    int frames = 0;
    size_t bytes = 0;
    auto handler = [&](int32_t, const std::shared_ptr<kv::ByteBuffer>& buffer) {
        ++frames;
        bytes += static_cast<size_t>(buffer->iServerDataLength);
    };
    auto start = Clock::now();
    session->SendRaw(stream);
    while (frames < kFrames) {
        events.Deliver(handler);
        std::this_thread::yield();
    }
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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
        std::string body(kv::wire::ReadLittle<uint32_t>(head) - 2, '\0');
        if (!ReadExactly(fd, body.data(), body.size())) break;
        bytes += body.size();
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(fd);
    benchmark::DoNotOptimize(bytes);
    return seconds;
}

void BM_ReceivedFramesAgainstABlockingReader(benchmark::State& state) {
    kv::log::SetQuiet(true);
    kv::devserver::FrameServer server("127.0.0.1", 0);
    const std::string stream = SmallFrames();
    // One round of each first, so that memory is measured from a warm state.
    SecondsThroughNetSocket(server, stream);
    SecondsThroughBlockingReader(server, stream);
    long residentBefore = ResidentKiB();
    double socketSeconds = 0, blockingSeconds = 0;
    for (auto _ : state) {
        socketSeconds += SecondsThroughNetSocket(server, stream);
        blockingSeconds += SecondsThroughBlockingReader(server, stream);
    }
    double frames = static_cast<double>(kFrames) * static_cast<double>(state.iterations());
    state.counters["socket_frames_per_s"] = frames / socketSeconds;
    state.counters["blocking_frames_per_s"] = frames / blockingSeconds;
    state.counters["socket_to_blocking"] = blockingSeconds / socketSeconds;
    state.counters["resident_growth_kib"] = static_cast<double>(ResidentKiB() - residentBefore);
    kv::log::SetQuiet(false);
}
BENCHMARK(BM_ReceivedFramesAgainstABlockingReader)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
