#pragma once

#include "base/log.h"
#include "platform/report_services.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace kv {

/// Appends one JSON object a line to a file; safe from any thread.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path) : m_path(std::move(path)) {}
    const std::filesystem::path& path() const { return m_path; }
    /// Appends the line; a file that cannot be written logs one warning and the report is lost, nothing else.
    void Append(const std::string& jsonLine);

private:
    std::filesystem::path m_path;
    std::mutex m_mutex;
    bool m_warned = false;
};

/// Crash reports kept on the device as JSON lines, "crash_reports.jsonl" in the data folder: every error-level log
/// line that carries a script traceback (an uncaught script error) and every report handed over.
class JsonLinesCrashReporter final : public CrashReporter {
public:
    explicit JsonLinesCrashReporter(const std::filesystem::path& dataFolder);

    void SetDebugMode(bool on) override { m_debug = on; }
    void Init(std::string_view appId) override;
    void EnableExceptionHandler() override;
    void SetDefaults(CrashReportDefaults defaults) override;
    void Report(std::string_view kind, std::string_view message) override;

private:
    JsonLinesFile m_file;
    std::mutex m_mutex;  // the log listener may run on any thread
    std::string m_appId;
    CrashReportDefaults m_defaults;
    bool m_debug = false;
    bool m_listening = false;
    log::ListenerToken m_listener;
};

/// Analytics reports kept on the device as JSON lines, "analytics.jsonl" in the data folder.
class JsonLinesAnalytics final : public AnalyticsReporter {
public:
    explicit JsonLinesAnalytics(const std::filesystem::path& dataFolder);

    void OnChargeRequest(const ChargeRequest& charge) override;
    void OnChargeSuccess(std::string_view orderId) override;

private:
    JsonLinesFile m_file;
};

}  // namespace kv
