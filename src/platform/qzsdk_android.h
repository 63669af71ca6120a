#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "platform/android_bridge.h"
#include "platform/sdk_base.h"

#include <string>
#include <string_view>

namespace kv {

class QZSDKListener;

/// The build's channel adapter (channel 209). It talks to the channel SDK through activity methods called by name
/// with positional arguments, hands the login result to the scripts and lets at most one login hand-over to the
/// game server through every 3 seconds. The channel answers on the listener object "QZSDKListener".
class QZSDK_Android final : public SdkBase {
public:
    static constexpr int32_t Platform_QZSDK_Channel = 209;

    /// The adapter of the running client, made on first use.
    static QZSDK_Android& Instance();
    QZSDK_Android();

    /// The listener component, made with its object on first use and kept across scene loads.
    QZSDKListener& listener();

    void Init() override;
    void onLogin() override;
    void LoginToServer() override { QZSDKLoginToServer(); }
    void onLogout() override;
    int32_t GetChannelID() override { return Platform_QZSDK_Channel; }
    void onExit() override;
    void onExitCancel() override;
    void ClearToken() override { QZSDKClearToken(); }
    void onCreatRole(const SDKRoleInfo& roleData) override;
    void onEnterGame(const SDKRoleInfo& roleData) override;
    void onUpdateRoleInfo(const SDKRoleInfo& roleData) override;
    void onPay(const SDKPayInfo* payInfo) override;
    void SendMessage(const std::string&) override {}
    std::string GetPayBackURL() override;

    void QZSDKLoginToServer();
    void QZSDKClearToken() {}
    /// Takes the record as the adapter's user: channel 209, and the uid prefixed with "0209".
    void SetUserInfo(ChannelUserInfo userInfo);
    const ChannelUserInfo& userInfo() const { return m_userInfo; }

    std::string QZSDKToken;
    std::string QZSDKUID;

protected:
    std::string_view ClassName() const override { return "QZSDK_Android"; }

private:
    void CallRole(std::string_view method, const SDKRoleInfo& roleData);

    engine::Ref<QZSDKListener> m_listener;
    double qzsdkgame_lastLogin;  // the engine's real clock, in seconds
    ChannelUserInfo m_userInfo;
};

/// The activity of the platform side, through which the adapter reaches the channel SDK.
class QZSDK_AndroidInterface {
public:
    static QZSDK_AndroidInterface& getInstance();
    QZSDK_AndroidInterface();

    void Call(std::string_view method, BridgeArguments args = {});

private:
    AndroidBridge* ao;
};

/// Receives the channel SDK's answers, addressed by the platform side to the object "QZSDKListener".
class QZSDKListener final : public engine::Component {
public:
    static void Describe(engine::ComponentTypeBuilder<QZSDKListener>& type);

    void OnCreate() override;

    void QZSDKInitSuccess(std::string_view result);
    void QZSDKLoginSuccess(std::string_view userInfo);
    void onLoginSuccess(std::string_view msg);
    void RechargeSuccess(std::string_view msg);
    void OnMessage(std::string_view keyValues);
    void OnLog(std::string_view message);
    void onExitSuccess(std::string_view = {});
    void onLogoutSuccess(std::string_view = {});

private:
    ChannelUserInfo m_userInfo;
};

}  // namespace kv
