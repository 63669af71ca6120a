#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kv {

/// Byte order of numbers.
class Converter {
public:
    /// The value with its bytes in big-endian order (reversed on a little-endian machine).
    template <class T>
    static T GetBigEndian(T value) {
        return std::endian::native == std::endian::little ? swapByteOrder(value) : value;
    }
    /// The value with its bytes in little-endian order (reversed on a big-endian machine).
    template <class T>
    static T GetLittleEndian(T value) {
        return std::endian::native == std::endian::big ? swapByteOrder(value) : value;
    }
    /// The value with the bytes of its representation reversed; a float's own four bytes are reversed too.
    template <class T>
    static T swapByteOrder(T value) {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        std::reverse(bytes, bytes + sizeof(T));
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
};

}  // namespace kv
