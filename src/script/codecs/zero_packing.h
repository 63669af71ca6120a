#pragma once

#include <string>
#include <string_view>

/// Zero-byte packing of message bodies. The input, padded with zeros to a multiple of 8 bytes, is cut into groups of
/// 8. A group is written as a bitmap byte (bit i set when byte i is non-zero) followed by its non-zero bytes. A group
/// without zeros starts a run instead: 0xFF, the count of further groups without zeros that follow it (up to 255),
/// and the raw bytes of all of them.
namespace kv::script {

std::string PackZeros(std::string_view bytes);

/// The padded bytes back: the result is always a multiple of 8 bytes long. Raises kv::Error when the input ends
/// inside a group.
std::string UnpackZeros(std::string_view packed);

}  // namespace kv::script
