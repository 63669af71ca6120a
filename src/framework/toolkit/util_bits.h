#pragma once

#include <array>
#include <cstdint>

/// Packing of 16- and 32-bit halves and bit tests.
namespace kv::Util {

/// The upper 16 bits (shifted with sign) and the lower 16 bits as a signed 16-bit number.
std::array<int32_t, 2> SplitInt32(int32_t value);
/// a as the low 32 bits and b as the high 32 bits.
int64_t CombineInt64(uint32_t a, uint32_t b);
/// value AND the bit num - 1 (counted modulo 32; num 0 or less tests bit 0): 0 or the bit's weight.
int32_t GetLeftShift(int32_t value, int32_t num);

}  // namespace kv::Util
