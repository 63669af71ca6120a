#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "platform/sdk_records.h"

#include <string>
#include <string_view>

namespace kv {

/// A payment result as a further channel package reports it.
struct ChannelPayResult {
    std::string orderId, cpOrderId, extraParam;
};

/// An order as a further channel package takes it.
struct ChannelPackageOrder {
    std::string goodsId, goodsName, goodsDesc, unit, extraParams;
    int32_t count = 1;
    double amount = 0, price = 0;
    std::string gameOrderId, callbackUrl;
};

/// The role that pays, as a further channel package takes it.
struct ChannelPackageRole {
    std::string balance, roleId, level, name, partyName, serverId, serverName, vipLevel, createTime;
};

/// The listener component of a further channel package: it takes the package's string messages (JSON texts for
/// users and payments), parses them and calls the overrides, and hands payments to the package's platform side.
class ChannelPackageListener : public engine::Component {
public:
    template <class T>
    static void DescribeMessages(engine::ComponentTypeBuilder<T>& type) {
        type.Field("channelType", static_cast<int32_t T::*>(&T::channelType))
            .Handler("onInitSuccess", &T::ReceiveInitSuccess)
            .Handler("onInitFailed", &T::onInitFailed)
            .Handler("onLoginSuccess", &T::ReceiveLoginSuccess)
            .Handler("onSwitchAccountSuccess", &T::ReceiveSwitchAccountSuccess)
            .Handler("onLoginFailed", &T::onLoginFailed)
            .Handler("onLogoutSuccess", &T::ReceiveLogoutSuccess)
            .Handler("onPaySuccess", &T::ReceivePaySuccess)
            .Handler("onPayFailed", &T::ReceivePayFailed)
            .Handler("onPayCancel", &T::ReceivePayCancel)
            .Handler("onExitSuccess", &T::ReceiveExitSuccess);
    }

    virtual void onInitSuccess() {}
    virtual void onInitFailed(std::string_view) {}
    virtual void onLoginSuccess(ChannelUserInfo) {}
    virtual void onSwitchAccountSuccess(ChannelUserInfo) {}
    virtual void onLoginFailed(std::string_view) {}
    virtual void onLogoutSuccess() {}
    virtual void onPaySuccess(const ChannelPayResult&) {}
    virtual void onPayFailed(const ChannelPayResult&) {}
    virtual void onPayCancel(const ChannelPayResult&) {}
    virtual void onExitSuccess() {}

    /// The package's channel type, as the package's set-up gives it.
    int32_t GetChannelType() const { return channelType; }
    int32_t channelType = 0;

protected:
    /// Hands an order to the package's platform side.
    void PackagePay(const ChannelPackageOrder& order, const ChannelPackageRole& role);

    void ReceiveInitSuccess(std::string_view) { onInitSuccess(); }
    void ReceiveLoginSuccess(std::string_view userInfo);
    void ReceiveSwitchAccountSuccess(std::string_view userInfo);
    void ReceiveLogoutSuccess(std::string_view) { onLogoutSuccess(); }
    void ReceivePaySuccess(std::string_view payResult);
    void ReceivePayFailed(std::string_view payResult);
    void ReceivePayCancel(std::string_view payResult);
    void ReceiveExitSuccess(std::string_view) { onExitSuccess(); }
};

}  // namespace kv
