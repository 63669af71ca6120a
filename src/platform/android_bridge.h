#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv {

/// One positional argument of a call into the platform side: a text, or a number where the contract says so.
using BridgeArgument = std::variant<std::string, double>;
using BridgeArguments = std::vector<BridgeArgument>;

/// The platform side of the channel SDK and of the application's own SDK class: static methods of a named class,
/// methods of the current activity and of the channel SDK's plug-in, each called by name and without a result. The
/// names, argument counts and orders are a contract with that side, which answers later with named string messages
/// to scene objects, on the main thread.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    virtual void CallStatic(std::string_view className, std::string_view method, BridgeArguments args) = 0;
    virtual void CallActivity(std::string_view method, BridgeArguments args) = 0;
    virtual void CallPlugin(std::string_view method) = 0;
};

}  // namespace kv
