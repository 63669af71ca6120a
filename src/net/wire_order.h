/*
 * Converts numbers to and from the protocol's bytes by shifting, so the result does not depend on
 * the machine's own byte order or on the alignment of the data. The Read and Store functions check
 * no length: the caller provides sizeof(T) bytes.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

/// Fixed byte orders of the server protocol: integers little-endian, floating-point values big-endian, whatever
/// the platform.
namespace kv::wire {

template <typename T>
requires std::is_integral_v<T>
void AppendLittle(std::string& out, T value) {
    // Shifting is done on the unsigned form, so negative values keep their two's complement bits:
    // an int16_t of -2 is appended as FE FF.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

template <typename T>
requires std::is_integral_v<T> T ReadLittle(const void* data) {
    auto bytes = static_cast<const unsigned char*>(data);
    std::make_unsigned_t<T> bits = 0;
    // Widened before the shift, because a byte would otherwise be promoted to int, too narrow for
    // the shifts of up to 56 that an eight-byte value needs.
    for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i);
    return static_cast<T>(bits);
}

template <typename T>
requires std::is_integral_v<T>
void StoreLittle(void* data, T value) {
    auto bytes = static_cast<unsigned char*>(data);
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}

template <typename F>
requires std::is_floating_point_v<F>
void AppendBig(std::string& out, F value) {
    using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
    // bit_cast needs equal sizes, so only four- and eight-byte types compile. 1.0f is appended as
    // 3F 80 00 00.
    auto bits = std::bit_cast<Bits>(value);
    for (size_t i = sizeof(F); i-- > 0;) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

template <typename F>
requires std::is_floating_point_v<F> F ReadBig(const void* data) {
    using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
    auto bytes = static_cast<const unsigned char*>(data);
    Bits bits = 0;
    // The first byte ends up highest, the reverse of ReadLittle.
    for (size_t i = 0; i < sizeof(F); ++i) bits = static_cast<Bits>((bits << 8) | bytes[i]);
    return std::bit_cast<F>(bits);
}

}  // namespace kv::wire
