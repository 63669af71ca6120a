#pragma once

#include "base/text.h"

#include <array>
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

/// The first N numbers of a text of decimal numbers separated by ','; a missing component, or one that is no number,
/// counts as 0.
template <size_t N>
std::array<float, N> FloatFields(std::string_view text) {
    std::array<float, N> values{};
    const auto fields = text::Split(text, ',');
    for (size_t i = 0; i < N && i < fields.size(); ++i) values[i] = FloatOf(fields[i]).value_or(0.0f);
    return values;
}

}  // namespace kv
