#pragma once

#include <string_view>

namespace kv {

/// The sink that receives the toolkit's gated log lines besides the engine log. The client keeps no log file of
/// its own, so it writes nothing; closing it is part of the teardown.
class ClientLog {
public:
    static void WriteLogFile(std::string_view) {}
    static void CloseFileStream() {}
};

}  // namespace kv
