#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace kv::log {

enum class Level { Info, Warning, Error };

/// Writes one line to the engine log (standard error). Thread-safe.
void Write(Level level, std::string_view text);

inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warning(std::string_view text) { Write(Level::Warning, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Names the calling thread for its log lines, which then begin with "[name] ". The system keeps as much of the
/// name as its limit of 15 bytes holds, cut between characters; the lines always carry it whole.
void NameThisThread(std::string_view name);

/// The debug gate: lines written with Gated appear only while it is open. The scripts open it through the
/// process configuration's debug flag; it starts closed.
void SetGateOpen(bool open);
bool GateOpen();
/// Writes the line only while the debug gate is open.
void Gated(Level level, std::string_view text);

/// Receives every line as well as standard error; tests use it to read what was logged.
using Listener = std::function<void(Level, std::string_view)>;

/// Adds a listener until the returned token is destroyed.
class ListenerToken {
public:
    ListenerToken() = default;
    explicit ListenerToken(int id) : m_id(id) {}
    ListenerToken(ListenerToken&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    ListenerToken& operator=(ListenerToken&& other) noexcept;
    ~ListenerToken();

private:
    int m_id = 0;
};
[[nodiscard]] ListenerToken Listen(Listener listener);

/// Silences standard error (lines still reach listeners); for tests that provoke many errors.
void SetQuiet(bool quiet);

}  // namespace kv::log
