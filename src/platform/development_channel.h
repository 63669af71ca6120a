#pragma once

#include "platform/android_bridge.h"

#include <string>
#include <vector>

namespace kv {

/// The platform side on a desktop: a development channel that answers the channel SDK's login, logout, exit and
/// payment at once, as the channel would, with named string messages delivered to the listener object on the next
/// frame. No real account or money is involved. It also remembers every call, which tools and tests can read.
class DevelopmentChannel final : public AndroidBridge {
public:
    struct Call {
        std::string target;  // the class name, "activity" or "plugin"
        std::string method;
        BridgeArguments args;
    };

    DevelopmentChannel();
    DevelopmentChannel(const DevelopmentChannel&) = delete;
    ~DevelopmentChannel() override;

    void CallStatic(std::string_view className, std::string_view method, BridgeArguments args) override;
    void CallActivity(std::string_view method, BridgeArguments args) override;
    void CallPlugin(std::string_view method) override;

    const std::vector<Call>& calls() const { return m_calls; }

private:
    struct PendingAnswer {
        std::string objectName, handler, argument;
    };
    void Answer(std::string handler, std::string argument = {});
    void DeliverAnswers();

    std::vector<Call> m_calls;
    std::vector<PendingAnswer> m_answers;
    int m_hook = 0;
};

}  // namespace kv
