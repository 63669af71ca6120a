/*
 * Receives the string messages that two channel families send to a named scene object and turns
 * them into calls on the SDK manager, the script side or the engine. Each Describe binds message
 * names to methods, and TakeName gives the object the name it is addressed by. The listeners keep
 * no state of their own. Payments and key-value messages go on to SDKManager::Instance() and are
 * dropped when there is none.
 */
#include "platform/sdk_listeners.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/interface_notices.h"
#include "platform/channel_texts.h"
#include "platform/sdk_manager.h"

namespace kv {

void SdkStringListener::TakeName(std::string_view name) {
    sceneObject().SetName(std::string(name));
    // Without this the object would go with its scene, and later messages to its name would find
    // no receiver.
    sceneObject().DontDestroyOnLoad();
}

void SdkStringListener::ShowCirclePanel(std::string_view isShow) {
    // An empty state is dropped here, so the scripts get no notice for it.
    if (isShow.empty()) return;
    if (auto* notices = InterfaceNotices::Find()) notices->SendMessageToLua2("IOS_CIRCLEPANEL_STATE", isShow);
}

void SdkStringListener::OnMessage(std::string_view keyValues) {
    if (auto* manager = SDKManager::Instance()) manager->OnMessage(keyValues);
}

// The text goes in as an argument, not as the format, so braces inside a platform message stay
// plain characters.
void SdkStringListener::OnLog(std::string_view message) { log::Error("NSLog:{}", message); }

std::optional<ChannelUserInfo> SdkStringListener::ReadLogin(std::string_view msg) {
    auto user = ParseChannelLogin(msg);
    if (user) log::Error("msg:{} {}", user->uid, user->userName);
    return user;
}

void SdkStringListener::InitSucceeded(std::string_view family, std::string_view result) {
    log::Info("{} init suc:{}", family, result);
    // The script gets true whatever the result text says; the text itself is only logged.
    CallSdkScriptWith("UseSDK", true);
}

void SdkStringListener::QuitApplication() { engine::Engine::Current().Quit(); }

void OstrelSDKListener::Describe(engine::ComponentTypeBuilder<OstrelSDKListener>& type) {
    // The quoted names are what the platform side sends, so they must stay as they are even when a
    // method is renamed. Two spellings of the login message lead to the same method.
    type.Handler("OnInitSuccess", &OstrelSDKListener::OnInitSuccess)
        .Handler("ShowCirclePanel", &OstrelSDKListener::ShowCirclePanel)
        .Handler("OnMessage", &OstrelSDKListener::OnMessage)
        .Handler("OnLog", &OstrelSDKListener::OnLog)
        .Handler("OnLoginSuccess", &OstrelSDKListener::OnLoginSuccess)
        .Handler("onLoginSuccess", &OstrelSDKListener::OnLoginSuccess)
        .Handler("RechargeSuccess", &OstrelSDKListener::RechargeSuccess)
        .Handler("onExitGame", &OstrelSDKListener::onExitGame)
        .Handler("onLogoutSuccess", &OstrelSDKListener::onLogoutSuccess);
}

void OstrelSDKListener::OnLoginSuccess(std::string_view msg) {
    if (ReadLogin(msg)) log::Error("=================");
}

void OstrelSDKListener::RechargeSuccess(std::string_view msg) {
    auto payment = ReadJsonObject(msg);
    if (!payment) return;
    // The order id from the message is handed over, but OnPaySuccess reports the ids the manager
    // holds itself.
    if (auto* manager = SDKManager::Instance()) manager->OnPaySuccess(TextOf(*payment, "orderId"));
}

void OstrelSDKListener::onExitGame(std::string_view) {
    log::Error("onExitGame");
    QuitApplication();
}

void OstrelSDKListener::onLogoutSuccess(std::string_view) {
    log::Error("onLogoutSuccess");
    CallSdkScript("LogoutCall");
}

void TorvakListener::Describe(engine::ComponentTypeBuilder<TorvakListener>& type) {
    // This family has its own name for the init message, and no handler for recharge or logout
    // messages.
    type.Handler("TorvakInitSuccess", &TorvakListener::TorvakInitSuccess)
        .Handler("ShowCirclePanel", &TorvakListener::ShowCirclePanel)
        .Handler("OnMessage", &TorvakListener::OnMessage)
        .Handler("OnLog", &TorvakListener::OnLog)
        .Handler("OnLoginSuccess", &TorvakListener::OnLoginSuccess)
        .Handler("onLoginSuccess", &TorvakListener::OnLoginSuccess)
        .Handler("TorvakLoginSuccess", &TorvakListener::TorvakLoginSuccess)
        .Handler("onExitGame", &TorvakListener::onExitGame);
}

}  // namespace kv
