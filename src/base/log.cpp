/*
 * Sends log lines to standard error and to registered listeners through one process-wide registry.
 * Write puts the calling thread's name before the line, logs it under the registry's mutex and
 * then calls the listeners outside that lock. Gated forwards to Write only while an atomic flag is
 * set. Listen returns a token holding the id of its entry, and destroying the token removes the
 * entry.
 */
#include "base/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace kv::log {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    bool quiet = false;
    // Atomic because it is read and set without the mutex, which guards listeners, nextId and
    // quiet.
    std::atomic<bool> gateOpen{false};
    std::shared_ptr<spdlog::logger> logger = [] {
        auto logger = std::make_shared<spdlog::logger>("korvalesta", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        return logger;
    }();
};

constexpr size_t kSystemThreadName = 15;  // bytes, without the closing zero

thread_local std::string t_threadName;

Registry& TheRegistry() {
    static Registry registry;  // outlives every engine instance, so late lines of shutdown still land
    return registry;
}

spdlog::level::level_enum ToSpdlog(Level level) {
    switch (level) {
        case Level::Info: return spdlog::level::info;
        case Level::Warning: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void NameThisThread(std::string_view name) {
    t_threadName = name;
    // 14 ASCII letters and a two-byte letter make 16 bytes, so the cut starts at 15, inside the
    // last letter, and moves back to 14. A name that fits whole skips the loop, as name[cut] would
    // lie past its end.
    size_t cut = std::min(name.size(), kSystemThreadName);
    // Back to the start of a character: a continuation byte is 10xxxxxx.
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    pthread_setname_np(pthread_self(), std::string(name.substr(0, cut)).c_str());
}

void Write(Level level, std::string_view line) {
    const std::string named = t_threadName.empty() ? std::string() : fmt::format("[{}] {}", t_threadName, line);
    const std::string_view text = t_threadName.empty() ? line : std::string_view(named);
    auto& registry = TheRegistry();
    // Copied under the lock but called after it, so that a listener may itself write a line or add
    // or drop a listener; the mutex is not recursive.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(registry.mutex);
        // The text is passed as an argument, so braces in it are not taken for a format.
        if (!registry.quiet) registry.logger->log(ToSpdlog(level), "{}", text);
        for (auto& [id, listener] : registry.listeners) listeners.push_back(listener);
    }
    for (auto& listener : listeners) listener(level, text);
}

void SetGateOpen(bool open) { TheRegistry().gateOpen = open; }
bool GateOpen() { return TheRegistry().gateOpen; }

void Gated(Level level, std::string_view text) {
    if (GateOpen()) Write(level, text);
}

ListenerToken Listen(Listener listener) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    int id = registry.nextId++;
    registry.listeners.emplace_back(id, std::move(listener));
    return ListenerToken(id);
}

ListenerToken& ListenerToken::operator=(ListenerToken&& other) noexcept {
    if (this != &other) {
        this->~ListenerToken();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

ListenerToken::~ListenerToken() {
    // Ids start at 1, so 0 marks a token that was default-constructed or moved from.
    if (m_id == 0) return;
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.listeners, [this](auto& entry) { return entry.first == m_id; });
}

void SetQuiet(bool quiet) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.quiet = quiet;
}

}  // namespace kv::log
