/*
 * Splits, joins and masks integers on unsigned copies, so that shifts and masks reach bit 31
 * without signed overflow.
 */
#include "framework/toolkit/util_bits.h"

namespace kv::Util {

// 0x00018000 gives {1, -32768}.
std::array<int32_t, 2> SplitInt32(int32_t value) {
    return {value >> 16, static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFFu)};
}

int64_t CombineInt64(uint32_t a, uint32_t b) { return static_cast<int64_t>((uint64_t{b} << 32) | a); }

int32_t GetLeftShift(int32_t value, int32_t num) {
    // num 32 selects bit 31, num 33 wraps to bit 0.
    uint32_t mask = num >= 1 ? 1u << ((static_cast<uint32_t>(num) - 1) % 32) : 1u;
    return static_cast<int32_t>(static_cast<uint32_t>(value) & mask);
}

}  // namespace kv::Util
