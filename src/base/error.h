#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace kv {

/// An error raised to the caller. Bindings turn it into a script error; the engine catches it around each
/// handler and routine, logs it and goes on.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& what) : std::runtime_error(what) {}

    template <typename... Args>
    explicit Error(fmt::format_string<Args...> format, Args&&... args)
        : std::runtime_error(fmt::format(format, std::forward<Args>(args)...)) {}
};

}  // namespace kv
