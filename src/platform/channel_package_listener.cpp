/*
 * Turns the string messages of a channel package into calls of the overridable handlers, and sends
 * payments the other way through the platform bridge. Login and account-switch texts go through
 * ParseChannelLogin, payment texts through ParsePayResult. A text that is not a JSON object ends
 * there and no override runs.
 */
#include "platform/channel_package_listener.h"

#include "platform/channel_texts.h"
#include "platform/platform_services.h"

#include <optional>

namespace kv {
namespace {

constexpr std::string_view kPackageClass = "ChannelPackage";

// Missing or null members become empty texts, so an override can receive an empty orderId. The
// text {"orderId":7} gives orderId "7" and leaves the other two empty.
std::optional<ChannelPayResult> ParsePayResult(std::string_view text) {
    auto object = ReadJsonObject(text);
    if (!object) return std::nullopt;
    return ChannelPayResult{TextOf(*object, "orderId"), TextOf(*object, "cpOrderId"), TextOf(*object, "extraParam")};
}

}  // namespace

void ChannelPackageListener::PackagePay(const ChannelPackageOrder& order, const ChannelPackageRole& role) {
    // The list carries no names, so position alone tells the nineteen values apart. A double holds
    // every int32_t count exactly.
    PlatformServices::Instance().bridge().CallStatic(
        kPackageClass, "pay",
        {order.goodsId, order.goodsName, order.goodsDesc, order.unit, order.extraParams,
         static_cast<double>(order.count), order.amount, order.price, order.gameOrderId, order.callbackUrl,
         role.balance, role.roleId, role.level, role.name, role.partyName, role.serverId, role.serverName,
         role.vipLevel, role.createTime});
}

void ChannelPackageListener::ReceiveLoginSuccess(std::string_view userInfo) {
    if (auto user = ParseChannelLogin(userInfo)) onLoginSuccess(std::move(*user));
}

void ChannelPackageListener::ReceiveSwitchAccountSuccess(std::string_view userInfo) {
    if (auto user = ParseChannelLogin(userInfo)) onSwitchAccountSuccess(std::move(*user));
}

void ChannelPackageListener::ReceivePaySuccess(std::string_view payResult) {
    if (auto result = ParsePayResult(payResult)) onPaySuccess(*result);
}

void ChannelPackageListener::ReceivePayFailed(std::string_view payResult) {
    if (auto result = ParsePayResult(payResult)) onPayFailed(*result);
}

void ChannelPackageListener::ReceivePayCancel(std::string_view payResult) {
    if (auto result = ParsePayResult(payResult)) onPayCancel(*result);
}

}  // namespace kv
