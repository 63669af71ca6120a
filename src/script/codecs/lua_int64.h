#pragma once

#include <cstdint>
#include <limits>
#include <string>

struct lua_State;

/// The codecs' one rule for whole numbers: a value whose magnitude is at most 2^53 reaches scripts as a Lua number;
/// a larger one as a boxed 64-bit integer of the ffi, int64_t where the value is signed and uint64_t where it is
/// not. Scripts may give either form: a Lua number must be whole, and both are checked against the target's range.
namespace kv::script {

/// A whole number as sign and magnitude, wide enough for every value of int64_t and of uint64_t.
struct WholeNumber {
    bool negative = false;
    uint64_t magnitude = 0;

    std::string Text() const;
};

/// The whole number at a stack index; raises kv::Error for anything else.
WholeNumber ToWholeNumber(lua_State* L, int index);

/// The whole number at a stack index, which must lie in [min, max]; raises kv::Error otherwise.
int64_t ToSignedInRange(lua_State* L, int index, int64_t min, int64_t max);
uint64_t ToUnsignedInRange(lua_State* L, int index, uint64_t max);

template <typename T>
T ToInteger(lua_State* L, int index) {
    if constexpr (std::numeric_limits<T>::is_signed)
        return static_cast<T>(ToSignedInRange(L, index, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    else
        return static_cast<T>(ToUnsignedInRange(L, index, std::numeric_limits<T>::max()));
}

/// The bits of a value given either signed or unsigned, as the wire writes them: anything from -2^63 to 2^64 - 1,
/// a negative value in two's complement.
uint64_t ToBits64(lua_State* L, int index);
/// The same for 32 bits: -2^31 to 2^32 - 1.
uint32_t ToBits32(lua_State* L, int index);

void PushInt64(lua_State* L, int64_t value);
void PushUInt64(lua_State* L, uint64_t value);

}  // namespace kv::script
