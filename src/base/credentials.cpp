/*
 * Parses a JSON text, blanks the values of members whose names suggest a credential, and prints
 * the tree again on one line.
 */
#include "base/credentials.h"

#include "base/text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace kv {
namespace {

// Matches parts of names, ignoring ASCII case: "accessToken" is caught by "token", and "design" is
// hidden too because it contains "sign".
bool NamesCredential(std::string key) {
    key = text::ToLowerAscii(key);
    static constexpr std::array kParts = {"token", "auth", "password", "passwd", "secret", "ticket", "sign", "session"};
    return std::any_of(kParts.begin(), kParts.end(), [&](const char* part) { return key.find(part) != key.npos; });
}

void Redact(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            // The whole value is replaced, even an object or array, so there is nothing left below
            // it to descend into.
            if (NamesCredential(key))
                member = "***";
            else
                Redact(member);
        }
    } else if (value.is_array()) {
        // Elements have no name of their own, so a plain string in an array stays unless the
        // array's own member was matched.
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

}  // namespace kv
