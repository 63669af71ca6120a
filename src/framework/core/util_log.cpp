/*
 * Sends a line both to the engine log and to the client log file, behind one shared gate.
 */
#include "framework/core/util_log.h"

#include "base/log.h"
#include "framework/core/client_log.h"

namespace kv::Util {
namespace {

void WriteGated(log::Level level, std::string_view text) {
    // Tested once for both targets, so a closed gate leaves neither with a line.
    if (!log::GateOpen()) return;
    log::Gated(level, text);
    ClientLog::WriteLogFile(text);
}

}  // namespace

void Log(std::string_view text) { WriteGated(log::Level::Info, text); }
void LogWarning(std::string_view text) { WriteGated(log::Level::Warning, text); }
void LogError(std::string_view text) { WriteGated(log::Level::Error, text); }

}  // namespace kv::Util
