/*
 * Receives the channel package's callbacks and passes logins to the scripts and successful
 * payments to the SDK manager. SetUserInfo stores the user under a channel-prefixed uid, and the
 * later script calls read that stored copy. LoginToServer is the guarded hand-over: it needs a
 * token and a channel, and it keeps a minimum gap between calls. Logging out clears the token,
 * which blocks the hand-over until a new user is stored.
 */
#include "platform/channel_event_handle.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "platform/channel_texts.h"
#include "platform/sdk_manager.h"

#include <fmt/format.h>

namespace kv {
namespace {

double Now() { return engine::Engine::Current().time().realtimeSinceStartup(); }

}  // namespace

void ChannelEventHandle::Describe(engine::ComponentTypeBuilder<ChannelEventHandle>& type) {
    DescribeMessages(type);
    type.Field("messageBox", &ChannelEventHandle::messageBox)
        .Field("mExitDialogCanvas", &ChannelEventHandle::mExitDialogCanvas);
}

// Starts the gap at creation, so LoginToServer does nothing during the first 3 seconds.
void ChannelEventHandle::OnCreate() { m_lastLogin = Now(); }

void ChannelEventHandle::showLog(std::string_view title, std::string_view message) {
    log::Info("title: {}, message: {}", title, message);
}

std::string ChannelEventHandle::UserLine(const ChannelUserInfo& user) {
    return fmt::format("uid: {} ,username: {}, msg: {}", user.uid, user.userName, user.errorMessage);
}

void ChannelEventHandle::onInitSuccess() {
    showLog("onInitSuccess", "");
    log::Info("onInitSuccess");
    CallSdkScriptWith("UseSDK", true);
}

void ChannelEventHandle::onInitFailed(std::string_view errMsg) {
    showLog("onInitFailed", fmt::format("msg: {}", errMsg));
}

void ChannelEventHandle::onLoginSuccess(ChannelUserInfo userInfo) {
    SetUserInfo(std::move(userInfo));
    // Reads m_userInfo, not the parameter: that one has been moved from, and its uid had no
    // channel prefix.
    CallSdkScriptWith("PlatformLoginFinishCall", m_userInfo.uid, m_userInfo.token);
}

void ChannelEventHandle::onSwitchAccountSuccess(ChannelUserInfo userInfo) {
    // The scripts hear of the logout before the new user replaces the old one.
    CallSdkScript("LogoutCall");
    const std::string line = UserLine(userInfo);
    showLog("onLoginSuccess", line);
    log::Info("onLoginSuccess {}", line);
    SetUserInfo(std::move(userInfo));
    // The reference is a parameter, not a capture, because a coroutine keeps its parameters in its
    // frame while the lambda object is gone after this statement. It is checked after the wait, as
    // the component may have been destroyed by then.
    StartRoutine([](engine::Ref<ChannelEventHandle> self) -> engine::Routine {
        co_await engine::Seconds{3};
        if (auto* handle = self.get()) handle->LoginToServer();
    }(engine::Ref<ChannelEventHandle>(this)));
}

void ChannelEventHandle::onLoginFailed(std::string_view errMsg) {
    showLog("onLoginFailed", fmt::format("msg: {}", errMsg));
}

void ChannelEventHandle::onLogoutSuccess() {
    showLog("onLogoutSuccess", "");
    CallSdkScript("LogoutCall");
    // Only the token goes; uid and channel stay. An empty token is enough to stop a delayed
    // LoginToServer still waiting from an account switch.
    m_userInfo.token.clear();
}

void ChannelEventHandle::LogPayment(std::string_view title, const ChannelPayResult& payResult) {
    showLog(title, fmt::format("orderId: {}, cpOrderId: {} ,extraParam{}", payResult.orderId, payResult.cpOrderId,
                               payResult.extraParam));
}

void ChannelEventHandle::onPaySuccess(const ChannelPayResult& payResult) {
    LogPayment("onPaySuccess", payResult);
    auto fields = text::Split(payResult.extraParam, '|');
    // The fifth field is the one handed on, so "a|b|c|d|e" passes "e"; with fewer fields the
    // payment is only logged.
    if (fields.size() <= 4) return;
    if (auto* manager = SDKManager::Instance()) manager->OnPaySuccess(fields[4]);
}

void ChannelEventHandle::SetUserInfo(ChannelUserInfo userInfo) {
    m_userInfo = std::move(userInfo);
    // Set before the uid is built from it. A channel type of 0 is stored as 9999, so after this
    // call the channel test in LoginToServer does not stop a user for having type 0.
    m_userInfo.channelID = GetChannelType() == 0 ? 9999 : GetChannelType();
    // Pads the channel to four digits: channel 12 and uid "345" give "0012345". Every call adds a
    // prefix, so pass the uid as the package gave it, never the stored one.
    m_userInfo.uid = fmt::format("{:04}{}", m_userInfo.channelID, m_userInfo.uid);
    showLog("onLoginSuccess", UserLine(m_userInfo));
    log::Info("ChannelType {}", m_userInfo.channelID);
}

void ChannelEventHandle::LoginToServer() {
    if (m_userInfo.token.empty() || m_userInfo.channelID == 0) return;
    // After a hand-over at 10.0 a call at 12.5 is ignored and one at 13.0 goes through. Ignored
    // calls do not move m_lastLogin, so they do not prolong the wait.
    if (Now() - m_lastLogin < 3.0) return;
    m_lastLogin = Now();
    log::Info("ChannelID:{}", m_userInfo.channelID);
    CallSdkScriptWith("LoginCall", m_userInfo.uid, m_userInfo.token, m_userInfo.channelID);
    if (auto* manager = SDKManager::Instance())
        manager->InitCrashReport(m_userInfo.uid, fmt::format("{}", m_userInfo.channelID));
    log::Info("LoginToServer");
}

// Translates the game's payment data into the package's order and role. Without an SDK manager the
// order still goes out, with an empty order id and empty extra parameters.
void ChannelEventHandle::onPay(const SDKPayInfo& payInfo) {
    auto* manager = SDKManager::Instance();
    ChannelPackageOrder order;
    order.goodsId = payInfo.ProductId;
    order.goodsName = payInfo.ProductName;
    order.goodsDesc = payInfo.ProductDesc;
    order.unit = payInfo.ProductUnit;
    order.extraParams = manager ? manager->CurExtensitionInfo() : std::string();
    // A quantity of 0 is sent as 1.
    order.count = payInfo.ProductQuantity == 0 ? 1 : payInfo.ProductQuantity;
    // Both sums are divided by 100, so 600 becomes 6.
    order.amount = payInfo.TotalAmount / 100;
    order.price = payInfo.PayAmount / 100;
    order.gameOrderId = manager ? manager->CreateOrderID() : std::string();
    // Filled by position: the order must match the fields of ChannelPackageRole, and two swapped
    // values of the same type would compile unnoticed.
    ChannelPackageRole role{payInfo.VirtualCurrencyBalance, payInfo.RoleId,   payInfo.RoleLevel,  payInfo.RoleName,
                            payInfo.RoleGuildName,          payInfo.ServerId, payInfo.ServerName, payInfo.RoleVipLevel,
                            payInfo.RoleCreateTime};
    PackagePay(order, role);
}

void ChannelEventHandle::onExit() { log::Info("OnExit"); }

void ChannelEventHandle::onOk() {
    if (auto* box = messageBox.get()) box->SetActive(false);
}

// Sets normal speed outright; a different time scale from before the pause is not restored.
void ChannelEventHandle::onResumeGame() { engine::Engine::Current().time().SetTimeScale(1); }

}  // namespace kv
