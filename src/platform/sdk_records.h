#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kv {

/// The role record that the channel adapter's role reports carry. Every field is a text, empty when made; the
/// application command router fills what it knows of the role.
struct SDKRoleInfo {
    std::string Uid, RoleId, nowTime, roleSex, RoleCreateTime, RoleLevel, RoleVipLevel, ServerId, ZoneId, RoleName,
        ServerName, ZoneName, GuildName, GuildID, GameRolePower, ProfessionId, ProfessionName, partyRoleId,
        partyRoleName, friendlist;
};

/// The purchase record handed to the channel adapter's payment. The two amounts are in hundredths of the currency
/// unit.
struct SDKPayInfo {
    std::optional<std::string> Uid;  // none in a new record
    std::string type, ProductId, ProductName, ProductDesc, ProductUnit;
    int32_t ProductQuantity = 0, TotalAmount = 0, PayAmount = 0;
    std::string RoleId, RoleName, RoleLevel, RoleVipLevel, RoleGuildName, RoleCreateTime, ServerId, ServerName, ZoneId,
        CustomInfo, GameCallBackURL, GameTradeNo, VirtualCurrencyBalance;
};

/// The order server's reply to an order request.
struct RequestOrderResult {
    std::string code, msg;
};

/// A channel user as a channel SDK reports it after a login.
struct ChannelUserInfo {
    std::string uid, userName, token;
    int32_t channelID = 0;
    std::string errorMessage;
};

}  // namespace kv
