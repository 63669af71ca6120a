#pragma once

#include <string>
#include <string_view>

namespace kv::testing {

/// Bytes in lower-case hexadecimal, as `xxd -p` and `openssl enc` print them.
inline std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

}  // namespace kv::testing
