#include "platform/channel_texts.h"

#include "base/text.h"
#include "framework/core/util_script.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace kv {
namespace {

bool NamesCredential(std::string key) {
    key = text::ToLowerAscii(key);
    static constexpr std::array kParts = {"token", "auth", "password", "passwd", "secret", "ticket", "sign", "session"};
    return std::any_of(kParts.begin(), kParts.end(), [&](const char* part) { return key.find(part) != key.npos; });
}

void Redact(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (NamesCredential(key))
                member = "***";
            else
                Redact(member);
        }
    } else if (value.is_array()) {
        for (auto& element : value) Redact(element);
    }
}

}  // namespace

std::string WithoutCredentials(std::string_view json) {
    // Too deep a tree is not shown either: redacting and printing it would recurse past the stack.
    auto parsed = text::JsonNestsTooDeep(json) ? nlohmann::json(nlohmann::json::value_t::discarded)
                                               : nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded()) return fmt::format("({} bytes that are not JSON)", json.size());
    Redact(parsed);
    return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<JsonTexts> ReadJsonObject(std::string_view json) {
    if (text::JsonNestsTooDeep(json)) return std::nullopt;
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
