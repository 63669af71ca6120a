#pragma once

#include "base/text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace kv {

/// A decimal text as the single-precision number that cameras, shakes and effects keep. A text that is no number,
/// or one beyond what a float holds, gives none, so that no field of theirs becomes infinite.
inline std::optional<float> FloatOf(std::string_view text) {
    auto number = text::ParseNumber(text);
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*number);
}

}  // namespace kv
