#pragma once

#include <cmath>
#include <limits>

namespace kv {

/// A floating-point value as an integer type, saturating at the type's limits and taking NaN as 0: a plain cast of a
/// value out of range is undefined, and such values come from scripts, files and servers.
template <class T>
T SaturatingCast(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= lowest) return std::numeric_limits<T>::lowest();
    if (value >= highest) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

}  // namespace kv
