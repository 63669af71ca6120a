#pragma once

#include "base/log.h"

#include <mutex>
#include <string>
#include <vector>

namespace kv::testing {

/// Collects the engine log lines written while it lives.
class LogCapture {
public:
    LogCapture();

    std::vector<std::string> Lines() const;
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view fragment) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<log::Level, std::string>> m_lines;
    log::ListenerToken m_token;
};

}  // namespace kv::testing
