#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "platform/channel_package_listener.h"

namespace kv {

/// The receiver of a further channel package: it hands the package's login to the scripts (at most one
/// hand-over to the game server every 3 seconds, and again after an account switch) and its payments to the SDK
/// manager.
class ChannelEventHandle final : public ChannelPackageListener {
public:
    static void Describe(engine::ComponentTypeBuilder<ChannelEventHandle>& type);

    void OnCreate() override;

    void onInitSuccess() override;
    void onInitFailed(std::string_view errMsg) override;
    void onLoginSuccess(ChannelUserInfo userInfo) override;
    void onSwitchAccountSuccess(ChannelUserInfo userInfo) override;
    void onLoginFailed(std::string_view errMsg) override;
    void onLogoutSuccess() override;
    void onPaySuccess(const ChannelPayResult& payResult) override;
    void onPayFailed(const ChannelPayResult& payResult) override { LogPayment("onPayFailed", payResult); }
    void onPayCancel(const ChannelPayResult& payResult) override { LogPayment("onPayCancel", payResult); }
    void onExitSuccess() override { showLog("onExitSuccess", ""); }

    void LoginToServer();
    void onPay(const SDKPayInfo& payInfo);
    void ClearToken() { m_userInfo.token.clear(); }
    void onLogout() { m_userInfo.token.clear(); }
    void onExit();
    bool IsSupportExit() const { return false; }
    int onChannelType() const { return 0; }
    void onOk();
    void onResumeGame();
    void SetUserInfo(ChannelUserInfo userInfo);
    // The package asks for these too; this channel has nothing to do for them.
    void Init() {}
    void onLogin() {}
    void onCreatRole(const SDKRoleInfo&) {}
    void onEnterGame(const SDKRoleInfo&) {}
    void onUpdateRoleInfo(const SDKRoleInfo&) {}
    void onExitCancel() {}
    void onExitConfirm() {}
    void onShowToolbar() {}
    void onHideToolbar() {}
    void onEnterUserCenter() {}
    void onEnterBBS() {}
    void onEnterCustomer() {}
    void onUserId() {}
    void onFuctionSupport(int) {}
    void onGetConfigValue(std::string_view) {}
    void onPauseGame() {}

    const ChannelUserInfo& userInfo() const { return m_userInfo; }

    engine::Ref<engine::SceneObject> messageBox;
    engine::Ref<engine::SceneObject> mExitDialogCanvas;

private:
    static void showLog(std::string_view title, std::string_view message);
    void LogPayment(std::string_view title, const ChannelPayResult& payResult);
    /// The user as the log names it: ids and name only, never the token.
    static std::string UserLine(const ChannelUserInfo& user);

    ChannelUserInfo m_userInfo;
    double m_lastLogin = 0;  // the engine's real clock, in seconds
};

}  // namespace kv
