/*
 * Copies log lines into a list through a listener; a mutex guards the list, as lines may come from
 * other threads while a test reads.
 */
#include "support/log_capture.h"

namespace kv::testing {

// The token is the last member, so the mutex and the list exist before the listener can run and
// outlive the token.
LogCapture::LogCapture()
    : m_token(log::Listen([this](log::Level level, std::string_view text) {
          std::lock_guard lock(m_mutex);
          m_lines.emplace_back(level, std::string(text));
      })) {}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    for (auto& [level, text] : m_lines) lines.push_back(text);
    return lines;
}

std::vector<std::string> LogCapture::Errors() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    for (auto& [level, text] : m_lines)
        if (level == log::Level::Error) lines.push_back(text);
    return lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(m_mutex);
    for (auto& [level, text] : m_lines)
        if (text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace kv::testing
