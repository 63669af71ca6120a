#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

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

/// A double as a floating-point type, a value beyond the type's range becoming its infinity of that sign (what the
/// hardware's rounding gives, but a plain conversion of such a value is undefined).
template <class T>
T FloatingCast(double value) {
    if constexpr (std::is_same_v<T, double>) return value;
    constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
    if (value > highest) return std::numeric_limits<T>::infinity();
    if (value < -highest) return -std::numeric_limits<T>::infinity();
    return static_cast<T>(value);
}

}  // namespace kv
