/*
 * Writes crash and charge reports as JSON objects, one a line, to two files in the data folder.
 * Each reporter builds an object with the current time and hands its text to its own
 * JsonLinesFile, which locks, opens and appends. Init and SetDefaults fill in fields for later
 * crash reports only. After EnableExceptionHandler the crash reporter also takes reports from the
 * log.
 */
#include "platform/json_lines_reports.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace kv {
namespace {

/// Seconds since the epoch, with milliseconds: when a report was made.
double WallClockSeconds() {
    using namespace std::chrono;
    // A duration in double keeps the fraction: 1500 milliseconds after the epoch give 1.5.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void JsonLinesFile::Append(const std::string& jsonLine) {
    std::lock_guard lock(m_mutex);
    // The file is opened anew for each line. Binary mode keeps the line end a single '\n' on every
    // platform.
    std::ofstream out(m_path, std::ios::app | std::ios::binary);
    out << jsonLine << '\n';
    // Buffered output may fail only when it is written out, so the flush has to come before the
    // stream is tested.
    out.flush();
    // This one test covers opening, writing and flushing. Once m_warned is set, later failures are
    // silent, but each call still tries the file again.
    if (out || m_warned) return;
    m_warned = true;
    // Written straight to standard error: a log line here could come back to the crash reporter's listener.
    std::fprintf(stderr, "cannot append reports to %s\n", m_path.string().c_str());
}

JsonLinesCrashReporter::JsonLinesCrashReporter(const std::filesystem::path& dataFolder)
    : m_file(dataFolder / "crash_reports.jsonl") {}

void JsonLinesCrashReporter::Init(std::string_view appId) {
    std::lock_guard lock(m_mutex);
    m_appId = appId;
}

void JsonLinesCrashReporter::EnableExceptionHandler() {
    // Later calls return here, so the listener is registered only once.
    if (m_listening) return;
    m_listening = true;
    m_listener = log::Listen([this](log::Level level, std::string_view line) {
        // A script error that nobody caught reaches the log with its traceback.
        if (level == log::Level::Error && line.find("stack traceback:") != std::string_view::npos)
            Report("script error", line);
    });
}

void JsonLinesCrashReporter::SetDefaults(CrashReportDefaults defaults) {
    std::lock_guard lock(m_mutex);
    m_defaults = std::move(defaults);
}

void JsonLinesCrashReporter::Report(std::string_view kind, std::string_view message) {
    nlohmann::json report;
    {
        // The lock covers just the reading of the shared fields. It is released before the append,
        // so a slow write does not hold up Init or SetDefaults.
        std::lock_guard lock(m_mutex);
        report = {{"time", WallClockSeconds()},
                  {"appId", m_appId},
                  {"channel", m_defaults.channel},
                  {"version", m_defaults.version},
                  {"user", m_defaults.user},
                  {"kind", kind},
                  {"message", message}};
    }
    // Without the replace handler, dump would throw on invalid UTF-8 and the report would be lost.
    // Line breaks in the message are escaped, so a whole traceback stays on one line.
    m_file.Append(report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder)
    : m_file(dataFolder / "analytics.jsonl") {}

void JsonLinesAnalytics::OnChargeRequest(const ChargeRequest& charge) {
    nlohmann::json report{{"time", WallClockSeconds()},
                          {"event", "chargeRequest"},
                          {"orderId", charge.orderId},
                          {"productId", charge.productId},
                          {"currencyAmount", charge.currencyAmount},
                          {"currencyType", charge.currencyType},
                          {"virtualCurrencyAmount", charge.virtualCurrencyAmount},
                          {"paymentType", charge.paymentType}};
    m_file.Append(report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::OnChargeSuccess(std::string_view orderId) {
    // Only orderId ties this line to its chargeRequest line; the amounts are not repeated.
    nlohmann::json report{{"time", WallClockSeconds()}, {"event", "chargeSuccess"}, {"orderId", orderId}};
    m_file.Append(report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace kv
