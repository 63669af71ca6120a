#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "platform/sdk_records.h"

#include <optional>
#include <string_view>

namespace kv {

/// What the receivers of two further channel families have in common: they live on an object of their own name,
/// kept across scene loads, to which the platform side addresses its string messages.
class SdkStringListener : public engine::Component {
public:
    void ShowCirclePanel(std::string_view isShow);
    void OnMessage(std::string_view keyValues);
    void OnLog(std::string_view message);

protected:
    void TakeName(std::string_view name);
    /// Reads a login result and logs its user, never its token.
    static std::optional<ChannelUserInfo> ReadLogin(std::string_view msg);
    static void InitSucceeded(std::string_view family, std::string_view result);
    static void QuitApplication();
};

/// The receiver of the "ostrel" channel family.
class OstrelSDKListener final : public SdkStringListener {
public:
    static void Describe(engine::ComponentTypeBuilder<OstrelSDKListener>& type);

    void OnCreate() override { TakeName("OstrelSDKListener"); }

    void OnInitSuccess(std::string_view result) { InitSucceeded("ostrel", result); }
    void OnLoginSuccess(std::string_view msg);
    void RechargeSuccess(std::string_view msg);
    void onExitGame(std::string_view msg);
    void onLogoutSuccess(std::string_view = {});
};

/// The receiver of the "torvak" channel family.
class TorvakListener final : public SdkStringListener {
public:
    static void Describe(engine::ComponentTypeBuilder<TorvakListener>& type);

    void OnCreate() override { TakeName("TorvakListener"); }

    void TorvakInitSuccess(std::string_view result) { InitSucceeded("torvak", result); }
    void OnLoginSuccess(std::string_view msg) { ReadLogin(msg); }
    void TorvakLoginSuccess(std::string_view) {}
    void onExitGame(std::string_view) { QuitApplication(); }
};

}  // namespace kv
