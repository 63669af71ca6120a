#pragma once

#include "platform/sdk_records.h"
#include "script/value.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

/// The members of a JSON object as texts: strings as they are, other values in their JSON form; null members are
/// left out. Nothing when the text is not a JSON object.
using JsonTexts = std::map<std::string, std::string, std::less<>>;
std::optional<JsonTexts> ReadJsonObject(std::string_view json);
/// A member of such an object; the empty text when it is missing.
std::string TextOf(const JsonTexts& object, std::string_view key);

/// A channel's login result in its JSON form: the members "userId", "userToken", "userName" and "msg", each the
/// empty text when missing; nothing when the text is not a JSON object.
std::optional<ChannelUserInfo> ParseChannelLogin(std::string_view json);

/// Calls the script function SDKManager.<func> with the arguments; the results are not used.
void CallSdkScript(std::string_view func, std::span<const script::Value> args = {});
template <class... Args>
void CallSdkScriptWith(std::string_view func, Args&&... args) {
    const script::Value values[] = {script::Value(std::forward<Args>(args))..., script::Value()};
    CallSdkScript(func, std::span<const script::Value>(values, sizeof...(Args)));
}

}  // namespace kv
