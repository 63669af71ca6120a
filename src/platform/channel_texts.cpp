/*
 * Flattens JSON objects into maps of texts, reads channel logins from such maps and forwards calls
 * to the SDKManager script.
 */
#include "platform/channel_texts.h"

#include "base/text.h"
#include "framework/core/util_script.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace kv {

std::optional<JsonTexts> ReadJsonObject(std::string_view json) {
    // The nesting is checked on the raw text, before the parser builds any value from it.
    if (text::JsonNestsTooDeep(json)) return std::nullopt;
    // With exceptions off, a malformed text gives a discarded value. That is not an object either,
    // so the next test turns it away along with arrays and bare numbers.
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    JsonTexts texts;
    for (auto& [key, value] : parsed.items()) {
        if (value.is_null()) continue;
        texts[key] = value.is_string() ? value.get<std::string>()
                                       : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return texts;
}

std::string TextOf(const JsonTexts& object, std::string_view key) {
    // The map's transparent std::less<> lets find take the view without building a string.
    auto found = object.find(key);
    return found == object.end() ? std::string() : found->second;
}

std::optional<ChannelUserInfo> ParseChannelLogin(std::string_view json) {
    auto object = ReadJsonObject(json);
    if (!object) return std::nullopt;
    ChannelUserInfo user;
    user.uid = TextOf(*object, "userId");
    user.token = TextOf(*object, "userToken");
    user.userName = TextOf(*object, "userName");
    user.errorMessage = TextOf(*object, "msg");
    return user;
}

void CallSdkScript(std::string_view func, std::span<const script::Value> args) {
    Util::CallMethod("SDKManager", func, args);
}

}  // namespace kv
