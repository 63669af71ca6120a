#pragma once

#include "base/error.h"
#include "engine/core/engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kv {

/// What the client was started with, from its command line.
struct ClientOptions {
    engine::EngineOptions engine;
    std::string versionUrl;       // the public version endpoint, whole, without query
    std::string innerVersionUrl;  // the intranet one, tried when the first fails
    std::string orderUrl;         // the order server: scheme, host and port
    int64_t frames = -1;          // stop after this many frames; negative: run until asked to quit
    std::string screenshot;       // save the last frame here as PNG, when set
};

/// Options that cannot be used: the client says why in one line and exits with 2.
class OptionError : public Error {
public:
    using Error::Error;
};

/// The command line asked for the help text, which is this.
struct ClientHelp {
    std::string text;
};

/// Reads the command line: the options, or the help text. Raises OptionError with one line that says what is wrong.
std::variant<ClientOptions, ClientHelp> ParseClientOptions(int argc, const char* const* argv);

}  // namespace kv
