/*
 * Carries login, role reports and payment between the game and the channel SDK. Requests leave the
 * adapter as named activity calls through QZSDK_AndroidInterface and the platform bridge; the
 * answers arrive later as text on the listener component. A login answer is parsed there, stored
 * in the adapter as token and uid, and announced to the scripts with PlatformLoginFinishCall.
 * LoginToServer then uses the stored pair for LoginCall, or starts a channel login while there is
 * no token. Init has to come before the login, since it makes the object that receives the
 * answers.
 */
#include "platform/qzsdk_android.h"

#include "base/credentials.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/util_script.h"
#include "platform/channel_texts.h"
#include "platform/platform_services.h"
#include "platform/script_answers.h"
#include "platform/sdk_manager.h"

#include <fmt/format.h>

namespace kv {
namespace {

double Now() { return engine::Engine::Current().time().realtimeSinceStartup(); }

/// The 11 role arguments of the activity's role methods, in the contract's order.
BridgeArguments RoleArguments(const SDKRoleInfo& role) {
    // A role report has no purchase behind it, so the last argument is the balance of a default
    // record. It still has to be sent, because the arguments are told apart by position alone.
    const SDKPayInfo emptyPurchase;
    return {role.ServerId,
            role.ServerName,
            role.RoleCreateTime,
            role.roleSex,
            role.RoleLevel,
            role.nowTime,
            role.RoleId,
            role.RoleName,
            role.RoleVipLevel,
            role.GuildName,
            emptyPurchase.VirtualCurrencyBalance};
}

}  // namespace

QZSDK_Android& QZSDK_Android::Instance() { return engine::Engine::Current().Service<QZSDK_Android>(); }

// The 3-second interval of QZSDKLoginToServer is counted from the making of the adapter until the
// first hand-over resets it.
QZSDK_Android::QZSDK_Android() : qzsdkgame_lastLogin(Now()) {}

QZSDKListener& QZSDK_Android::listener() {
    if (auto* existing = m_listener.get()) return *existing;
    auto& object = engine::SceneObject::Create("QZSDKListener");
    object.DontDestroyOnLoad();
    auto& component = object.AddComponent<QZSDKListener>();
    m_listener = engine::Ref<QZSDKListener>(&component);
    return component;
}

void QZSDK_Android::Init() {
    // The listener is made before the "init" call, so that the object is there when the channel
    // answers.
    listener();
    log::Info("QZSDK init suc:");
    // QZSDKInitSuccess sends UseSDK again when the channel confirms, so the scripts may get it
    // twice in one run.
    CallSdkScriptWith("UseSDK", true);
    QZSDK_AndroidInterface::getInstance().Call("init");
}

void QZSDK_Android::onLogin() {
    // The channel answers on the listener object, which only the set-up makes; without it the answer is lost and
    // the game waits for a login that never comes.
    if (!m_listener)
        log::Warning(
            "the channel is asked to log in before it was set up: its answer goes to the object \"QZSDKListener\", "
            "which the command \"LOAD_LOGIN_FINISH\" makes; send \"LOAD_LOGIN_FINISH\" once the login screen is "
            "loaded, then \"LOGIN_TO_PLATFORM\"");
    QZSDK_AndroidInterface::getInstance().Call("login");
}
void QZSDK_Android::onLogout() { QZSDK_AndroidInterface::getInstance().Call("Logout"); }
// The exit call takes the same argument list as the role reports, here filled from a blank record.
void QZSDK_Android::onExit() { CallRole("ExitGame", SDKRoleInfo{}); }
void QZSDK_Android::onExitCancel() { QZSDK_AndroidInterface::getInstance().Call("Logout"); }
void QZSDK_Android::onCreatRole(const SDKRoleInfo& roleData) { CallRole("CreatRole", roleData); }
void QZSDK_Android::onEnterGame(const SDKRoleInfo& roleData) { CallRole("EnterGame", roleData); }
void QZSDK_Android::onUpdateRoleInfo(const SDKRoleInfo& roleData) { CallRole("UpdateRoleInfo", roleData); }

void QZSDK_Android::CallRole(std::string_view method, const SDKRoleInfo& roleData) {
    QZSDK_AndroidInterface::getInstance().Call(method, RoleArguments(roleData));
}

void QZSDK_Android::onPay(const SDKPayInfo* payInfo) {
    log::Error("QZSDKRecharge6");
    if (!payInfo) {
        log::Error("call pay error, sdkPayInfo is null");
        return;
    }
    // The manager supplies the order id and the extension text, so without one no payment call is
    // made.
    auto* manager = SDKManager::Instance();
    if (!manager) {
        log::Error("call pay error, no SDK manager");
        return;
    }
    const SDKPayInfo& p = *payInfo;
    // This blank record fills the sex, the guild name and both time positions with its defaults,
    // which keeps the 17 arguments in their places.
    const SDKRoleInfo r;
    QZSDK_AndroidInterface::getInstance().Call(
        "Pay", {manager->CreateOrderID(), std::string(), p.ProductName, fmt::format("{}", p.TotalAmount / 100),
                manager->CurExtensitionInfo(), p.RoleId, p.RoleName, p.RoleVipLevel, p.ServerId, p.ServerName,
                r.nowTime, r.roleSex, p.RoleLevel, r.nowTime, static_cast<double>(p.ProductQuantity), r.GuildName,
                p.VirtualCurrencyBalance});
}

// Asks the scripts for this channel's own function instead of the one SdkBase uses, and writes no
// log line. A missing answer becomes the empty text.
std::string QZSDK_Android::GetPayBackURL() {
    return FirstText(Util::CallMethod("SDKManager", "GetQZSDKPayCallBkURL")).value_or(std::string());
}

void QZSDK_Android::QZSDKLoginToServer() {
    if (QZSDKToken.empty()) {
        onLogin();
        return;
    }
    // Calls that come too early are dropped, not queued. After a hand-over at 10.0, one at 12.9
    // returns here and does not move the time, while one at 13.0 goes through.
    if (Now() - qzsdkgame_lastLogin < 3.0) return;
    qzsdkgame_lastLogin = Now();
    CallSdkScriptWith("LoginCall", QZSDKUID, QZSDKToken, Platform_QZSDK_Channel);
    if (auto* manager = SDKManager::Instance()) manager->InitCrashReport(QZSDKUID, "209");
}

// The uid must arrive without its prefix, because the prefix is added on every call: "42" becomes
// "020942", and passing that in again would give "0209020942". The record's own channelID is
// overwritten.
void QZSDK_Android::SetUserInfo(ChannelUserInfo userInfo) {
    m_userInfo = std::move(userInfo);
    m_userInfo.channelID = Platform_QZSDK_Channel;
    m_userInfo.uid = fmt::format("{:04}{}", Platform_QZSDK_Channel, m_userInfo.uid);
}

QZSDK_AndroidInterface& QZSDK_AndroidInterface::getInstance() {
    return engine::Engine::Current().Service<QZSDK_AndroidInterface>();
}

// The bridge's address is taken once and kept, so another bridge has to be set before this object
// is first used; replacing it later would destroy the one this pointer refers to.
QZSDK_AndroidInterface::QZSDK_AndroidInterface() : ao(&PlatformServices::Instance().bridge()) {}

void QZSDK_AndroidInterface::Call(std::string_view method, BridgeArguments args) {
    ao->CallActivity(method, std::move(args));
}

void QZSDKListener::Describe(engine::ComponentTypeBuilder<QZSDKListener>& type) {
    // The quoted names are the ones messages are addressed by. Renaming a method leaves them
    // unchanged, but changing a string cuts off the sender that uses it.
    type.Handler("QZSDKInitSuccess", &QZSDKListener::QZSDKInitSuccess)
        .Handler("QZSDKLoginSuccess", &QZSDKListener::QZSDKLoginSuccess)
        .Handler("onLoginSuccess", &QZSDKListener::onLoginSuccess)
        .Handler("RechargeSuccess", &QZSDKListener::RechargeSuccess)
        .Handler("OnMessage", &QZSDKListener::OnMessage)
        .Handler("OnLog", &QZSDKListener::OnLog)
        .Handler("onExitSuccess", &QZSDKListener::onExitSuccess)
        .Handler("onLogoutSuccess", &QZSDKListener::onLogoutSuccess);
}

void QZSDKListener::OnCreate() {
    // A listener added to some other object, by its type name for instance, takes the expected
    // object name here and so can still be addressed.
    sceneObject().SetName("QZSDKListener");
    sceneObject().DontDestroyOnLoad();
}

void QZSDKListener::QZSDKInitSuccess(std::string_view result) {
    log::Info("QZSDK init suc:{}", result);
    CallSdkScriptWith("UseSDK", true);
}

void QZSDKListener::QZSDKLoginSuccess(std::string_view userInfo) {
    // The first field is not used, the second is the token and the third the uid: "x|tok|42"
    // stores "tok" and "209_42". A text with fewer than three fields is dropped without a log
    // line.
    auto fields = text::Split(userInfo, '|');
    if (fields.size() < 3) return;
    auto& adapter = QZSDK_Android::Instance();
    adapter.QZSDKToken = std::string(fields[1]);
    adapter.QZSDKUID = fmt::format("{}_{}", QZSDK_Android::Platform_QZSDK_Channel, fields[2]);
    CallSdkScriptWith("PlatformLoginFinishCall", adapter.QZSDKUID, adapter.QZSDKToken);
}

void QZSDKListener::onLoginSuccess(std::string_view msg) {
    auto user = ParseChannelLogin(msg);
    if (!user) return;
    // The message carries the login token, so it goes through WithoutCredentials before it is
    // logged.
    log::Error("msg:{}", WithoutCredentials(msg));
    auto& adapter = QZSDK_Android::Instance();
    const std::string token = user->token;
    adapter.SetUserInfo(*user);
    adapter.QZSDKToken = token;
    // Read back after SetUserInfo, so it already has the prefix. For uid "42" the scripts get
    // "020942" here, while QZSDKUID becomes "209_020942" and is what LoginCall sends later.
    const std::string& prefixedUid = adapter.userInfo().uid;
    adapter.QZSDKUID = fmt::format("{}_{}", QZSDK_Android::Platform_QZSDK_Channel, prefixedUid);
    CallSdkScriptWith("PlatformLoginFinishCall", prefixedUid, token);
    log::Error("onLoginSuccess");
}

void QZSDKListener::RechargeSuccess(std::string_view) {
    if (auto* manager = SDKManager::Instance()) manager->OnPaySuccess("");
}

void QZSDKListener::OnMessage(std::string_view keyValues) {
    if (auto* manager = SDKManager::Instance()) manager->OnMessage(keyValues);
}

void QZSDKListener::OnLog(std::string_view message) { log::Error("NSLog:{}", message); }

void QZSDKListener::onExitSuccess(std::string_view) {
    log::Error("onExitGame");
    // Second half of the exit: onExit asks the channel, and its answer leads to this plugin call.
    PlatformServices::Instance().bridge().CallPlugin("exitGame");
}

void QZSDKListener::onLogoutSuccess(std::string_view) {
    log::Error("onLogoutSuccess");
    CallSdkScript("LogoutCall");
    m_userInfo.token.clear();
}

}  // namespace kv
