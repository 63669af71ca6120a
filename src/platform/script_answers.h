#pragma once

#include "script/value.h"

#include <optional>
#include <string>

namespace kv {

/// What a script lookup answered, read the way the platform services read it: nothing when the call yielded no
/// value (or the function does not exist); otherwise the first value when it is a text, and an empty text when it
/// is anything else.
inline std::optional<std::string> FirstText(const std::optional<script::ValueList>& results) {
    if (!results || results->empty()) return std::nullopt;
    const auto* text = results->front().Get<std::string>();
    return text ? *text : std::string();
}

}  // namespace kv
