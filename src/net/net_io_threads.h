#pragma once

#include <memory>
#include <thread>
#include <vector>

namespace asio {
class io_context;
}

namespace kv {

/// The threads on which socket completions run. Every connection made on them must be destroyed before they
/// are; destroying them stops the threads and drops whatever completion is still pending.
class NetIoThreads {
public:
    explicit NetIoThreads(int threadCount = 1);
    ~NetIoThreads();
    NetIoThreads(const NetIoThreads&) = delete;
    NetIoThreads& operator=(const NetIoThreads&) = delete;

    asio::io_context& Context();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<std::thread> m_threads;
};

}  // namespace kv
