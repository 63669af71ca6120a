/*
 * Receives the callbacks of a channel package and logs a banner with the name of each. Three of
 * them do more: a finished initialisation and a login are passed to the SDKManager script, and an
 * exit request goes to the scripts as a message. No callback stores anything for another, so none
 * depends on an earlier one.
 */
#include "platform/channel_sdk_callback_impl.h"

#include "base/log.h"
#include "framework/core/interface_notices.h"
#include "platform/channel_texts.h"

#include <fmt/format.h>

namespace kv {
namespace {

// The parentheses around 26 and '=' matter: braces would build a text of two characters instead of
// a rule of 26 signs.
void Banner(std::string_view callback) {
    const std::string rule(26, '=');
    log::Info("{}{}{}", rule, callback, rule);
}

}  // namespace

void ChannelSDKCallbackImpl::onInitSuccess(int code, std::string_view msg, std::string_view channelCode) {
    Banner("onInitSuccess");
    log::Info("code:{}", code);
    log::Info("msg:{}", msg);
    log::Info("channelCode:{}", channelCode);
    // The script gets only the value true. The code, message and channel code stay in the log, so
    // a script that needs them has to be given them here.
    CallSdkScriptWith("UseSDK", true);
    log::Info("==========================end==========================");
}

void ChannelSDKCallbackImpl::onLoginSuccess(int code, std::string_view authInfo) {
    Banner("onLoginSuccess");
    log::Info("code:{}", code);
    // The authorisation text is a credential: it goes to the scripts and nowhere else.
    CallSdkScriptWith("LoginCall", fmt::format("{}", code), std::string(authInfo));
}

void ChannelSDKCallbackImpl::doExit(std::string_view) {
    Banner("doExit");
    // Without a notices object the exit message is dropped. Nothing here ends the program itself;
    // that is left to whoever handles QUIT_GAME.
    if (auto* notices = InterfaceNotices::Find()) notices->SendMessageToLua("QUIT_GAME");
}

// From here on a callback leaves nothing but its banner. The parameters are unnamed because their
// values are neither logged nor handed to the scripts.
void ChannelSDKCallbackImpl::onInitFail(int, std::string_view, std::string_view) { Banner("onInitFail"); }
void ChannelSDKCallbackImpl::onLoginFail(int, std::string_view, std::string_view) { Banner("onLoginFail"); }
void ChannelSDKCallbackImpl::onLoginCancel(int, std::string_view) { Banner("onLoginCancel"); }
void ChannelSDKCallbackImpl::onSubmitScoreSuccess(int, std::string_view) { Banner("onSubmitScoreSuccess"); }
void ChannelSDKCallbackImpl::onSubmitScoreFail(int, std::string_view) { Banner("onSubmitScoreFail"); }
void ChannelSDKCallbackImpl::onSubmitAchievementSuccess(int, std::string_view) { Banner("onSubmitAchievementSuccess"); }
void ChannelSDKCallbackImpl::onSubmitAchievementFail(int, std::string_view) { Banner("onSubmitAchievementFail"); }
void ChannelSDKCallbackImpl::onLogoutFinish(int, std::string_view) { Banner("onLogoutFinish"); }
// The payment callbacks do not parse payResult, and no script hears of the outcome through them.
void ChannelSDKCallbackImpl::onPaySuccess(std::string_view) { Banner("onPaySuccess"); }
void ChannelSDKCallbackImpl::onPayFail(std::string_view) { Banner("onPayFail"); }
void ChannelSDKCallbackImpl::onPayCancel(std::string_view) { Banner("onPayCancel"); }
void ChannelSDKCallbackImpl::onPayOthers(std::string_view) { Banner("onPayOthers"); }
void ChannelSDKCallbackImpl::onPayProgress(std::string_view) { Banner("onPayProgress"); }
void ChannelSDKCallbackImpl::onNoChannelExiter(std::string_view) { Banner("onNoChannelExiter"); }
void ChannelSDKCallbackImpl::dealWithNotificationMessage(std::string_view) { Banner("dealWithNotificationMessage"); }
void ChannelSDKCallbackImpl::dealWithCustomMessage(std::string_view) { Banner("dealWithCustomMessage"); }
void ChannelSDKCallbackImpl::dealWithDeviceToken(std::string_view) { Banner("dealWithDeviceToken"); }
void ChannelSDKCallbackImpl::launchApp(std::string_view) { Banner("launchApp"); }
void ChannelSDKCallbackImpl::openUrl(std::string_view) { Banner("openUrl"); }
void ChannelSDKCallbackImpl::openActivity(std::string_view) { Banner("openActivity"); }
void ChannelSDKCallbackImpl::dealWithCustomAction(std::string_view) { Banner("dealWithCustomAction"); }
void ChannelSDKCallbackImpl::onExchangeGiftCodeFinish(std::string_view) { Banner("onExchangeGiftCodeFinish"); }
void ChannelSDKCallbackImpl::onSendCaptchaFinish(std::string_view) { Banner("onSendCaptchaFinish"); }
void ChannelSDKCallbackImpl::onBindMobileFinish(std::string_view) { Banner("onBindMobileFinish"); }

}  // namespace kv
