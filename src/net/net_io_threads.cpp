/*
 * Runs one shared asio context on a group of threads until the destructor stops and joins them.
 */
#include "net/net_io_threads.h"

#include "base/log.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace kv {

struct NetIoThreads::Impl {
    asio::io_context context;
    // Without this guard, run() would return as soon as no work is pending.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
};

NetIoThreads::NetIoThreads(int threadCount) : m_impl(std::make_unique<Impl>()) {
    // A count of 0 still gives one thread.
    for (int i = 0; i < std::max(threadCount, 1); ++i)
        m_threads.emplace_back([this] {
            for (;;) {
                // A std::exception thrown by a handler leaves run(), so the loop enters it again
                // and the thread lives on.
                try {
                    m_impl->context.run();
                    return;
                } catch (const std::exception& error) {
                    log::Error("[network] a socket completion failed: {}", error.what());
                }
            }
        });
}

NetIoThreads::~NetIoThreads() {
    m_impl->work.reset();
    m_impl->context.stop();
    for (auto& thread : m_threads) thread.join();
}

asio::io_context& NetIoThreads::Context() { return m_impl->context; }

}  // namespace kv
