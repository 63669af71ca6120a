#pragma once

#include <cstdint>
#include <string>
#include <variant>

/// Conversions of script values and random numbers.
namespace kv::Util {

/// A value as the scripts hand it over: nothing, a bool, a whole number, a number or a text.
using ScriptScalar = std::variant<std::monostate, bool, int64_t, double, std::string>;

/// A 32-bit integer: numbers round to the nearest whole number, halves to even; texts must hold a whole number;
/// nothing is 0, a bool 0 or 1. Raises kv::Error for a text that is no whole number or a value out of range.
int32_t Int(const ScriptScalar& value);
/// The same for 64 bits.
int64_t Long(const ScriptScalar& value);
/// The value as a float (texts may hold any number), rounded to 2 decimals, halves to even.
float Float(const ScriptScalar& value);

/// A whole number from min up to max - 1; min when the range is empty.
int Random(int min, int max);
/// A number from min to max.
float Random(float min, float max);

}  // namespace kv::Util
