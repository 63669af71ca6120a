#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// A login result of the relay channel family.
struct RelayLoginResult {
    bool isSuc = false, isSwitchAccount = false;
    std::optional<std::string> userID, sdkUserID, username, sdkUsername, token;
};

/// The receiver of the relay channel family, made on demand on the object that family's platform side addresses.
class RelaySDKCallback final : public engine::Component {
public:
    /// The object's name, part of the relay family's contract.
    static constexpr std::string_view kObjectName = "RelaySDKCallback";

    static void Describe(engine::ComponentTypeBuilder<RelaySDKCallback>& type);
    /// The one receiver, made with its object (kept across scene loads) when there is none.
    static RelaySDKCallback& InitCallback();
    static std::optional<RelayLoginResult> parseLoginResult(std::string_view text);

    void OnInitSuc(std::string_view = {});
    void OnLoginSuc(std::string_view jsonData);
    void OnSwitchLogin(std::string_view = {});
    void OnLogout(std::string_view = {});
    void OnPaySuc(std::string_view) {}

    /// The relay package's own handlers, when it registers them.
    std::function<void(const RelayLoginResult&)> loginSuccessHandler;
    std::function<void()> logoutHandler;
};

}  // namespace kv
