#pragma once

#include <string>
#include <string_view>

namespace kv {

/// What the crash-report client sends with every report.
struct CrashReportDefaults {
    std::string channel;  // the application's identifier
    std::string version;  // the application's version
    std::string user;     // a user id or name, never a credential
    bool delay = false;
};

/// The crash-report service: once its exception handler is on, uncaught errors (script errors with their
/// tracebacks among them) are reported with the defaults.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    virtual void SetDebugMode(bool on) = 0;
    virtual void Init(std::string_view appId) = 0;
    virtual void EnableExceptionHandler() = 0;
    virtual void SetDefaults(CrashReportDefaults defaults) = 0;
    virtual void Report(std::string_view kind, std::string_view message) = 0;
};

/// A charge as the analytics service is told of it when a payment starts.
struct ChargeRequest {
    std::string orderId, productId;
    double currencyAmount = 0;
    std::string currencyType;
    double virtualCurrencyAmount = 0;
    std::string paymentType;
};

/// The analytics service: the two reports of a purchase.
class AnalyticsReporter {
public:
    virtual ~AnalyticsReporter() = default;

    virtual void OnChargeRequest(const ChargeRequest& charge) = 0;
    virtual void OnChargeSuccess(std::string_view orderId) = 0;
};

}  // namespace kv
