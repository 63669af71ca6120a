#pragma once

#include <string_view>

namespace kv {

/// The callback object of a further channel package: the package's wrapper component calls these when its
/// platform side reports. Each writes a banner with its name; the marked ones pass the result on to the scripts.
class ChannelSDKCallbackImpl {
public:
    void onInitSuccess(int code, std::string_view msg, std::string_view channelCode);
    void onInitFail(int code, std::string_view msg, std::string_view channelCode);
    void onLoginSuccess(int code, std::string_view authInfo);
    void onLoginFail(int code, std::string_view msg, std::string_view channelCode);
    void onLoginCancel(int code, std::string_view msg);
    void onSubmitScoreSuccess(int code, std::string_view msg);
    void onSubmitScoreFail(int code, std::string_view msg);
    void onSubmitAchievementSuccess(int code, std::string_view msg);
    void onSubmitAchievementFail(int code, std::string_view msg);
    void onLogoutFinish(int code, std::string_view msg);
    void onPaySuccess(std::string_view payResult);
    void onPayFail(std::string_view payResult);
    void onPayCancel(std::string_view payResult);
    void onPayOthers(std::string_view payResult);
    void onPayProgress(std::string_view payResult);
    void doExit(std::string_view msg);
    void onNoChannelExiter(std::string_view msg);
    void dealWithNotificationMessage(std::string_view msg);
    void dealWithCustomMessage(std::string_view msg);
    void dealWithDeviceToken(std::string_view token);
    void launchApp(std::string_view msg);
    void openUrl(std::string_view msg);
    void openActivity(std::string_view msg);
    void dealWithCustomAction(std::string_view msg);
    void onExchangeGiftCodeFinish(std::string_view responseInfoStr);
    void onSendCaptchaFinish(std::string_view responseInfoStr);
    void onBindMobileFinish(std::string_view responseInfoStr);
};

}  // namespace kv
