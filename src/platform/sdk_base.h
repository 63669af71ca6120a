#pragma once

#include "engine/core/component.h"
#include "platform/sdk_records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

/// The interface through which the SDK manager talks to the channel SDK of the build's distribution channel: login,
/// role reports, exit and payment. Each channel has one adapter; the manager holds one for the whole run.
class SdkBase {
public:
    virtual ~SdkBase() = default;

    virtual void Init() = 0;
    virtual void onLogin() = 0;
    virtual void LoginToServer() = 0;
    virtual void onLogout() = 0;
    virtual bool IsSupportExit() { return false; }
    virtual int32_t GetChannelID() { return 1; }
    virtual void onExit() = 0;
    virtual void onExitCancel() = 0;
    virtual void ClearToken() = 0;
    virtual void onCreatRole(const SDKRoleInfo& roleData) = 0;
    virtual void onEnterGame(const SDKRoleInfo& roleData) = 0;
    virtual void onUpdateRoleInfo(const SDKRoleInfo& roleData) = 0;
    /// payInfo may be null: a record the caller could not build.
    virtual void onPay(const SDKPayInfo* payInfo) = 0;
    virtual bool IsSupportUserCenter() { return false; }
    virtual void SendMessage(const std::string& data);
    /// The payment call-back address the scripts name; the empty text when they name none.
    virtual std::string GetPayBackURL();
    virtual bool IsSupportLogout() { return false; }
    virtual void SetIP(const std::string&) {}
    virtual void ShowUserCenterPlatfrom() {}
    virtual void HandleNotComplete() {}
    virtual void InitPGM() {}
    virtual void EnterGameSuccess() {}
    virtual int32_t GetCurrentSDKChannelID() { return 1; }
    virtual int32_t GetCurrentSDKType() { return GetChannelID(); }
    virtual void SDKReleaseResource() {}
    virtual void SDKRoleVipUp(const std::string&) {}
    virtual void ShowGameGMCenter() {}
    virtual void ClearIOSIPA() {}

    /// The store product id that the scripts map to a shop id; the empty text when they have none.
    std::string GetPayID(int32_t id);

protected:
    /// The adapter's name, as the log lines give it.
    virtual std::string_view ClassName() const = 0;
};

/// The adapter that answers every call and does nothing: what the manager uses when the channel has no adapter.
class NoSdk final : public SdkBase {
public:
    void Init() override {}
    void onLogin() override {}
    void LoginToServer() override {}
    void onLogout() override {}
    void onExit() override {}
    void onExitCancel() override {}
    void ClearToken() override {}
    void onCreatRole(const SDKRoleInfo&) override {}
    void onEnterGame(const SDKRoleInfo&) override {}
    void onUpdateRoleInfo(const SDKRoleInfo&) override {}
    void onPay(const SDKPayInfo*) override {}

protected:
    std::string_view ClassName() const override { return "NoSdk"; }
};

/// A component with no behaviour that an analytics package may ask for on its host object.
class AnalyticsHost final : public engine::Component {};

}  // namespace kv
