#pragma once

#include <string>
#include <string_view>

namespace kv::hash {

/// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
std::string Base64Encode(std::string_view bytes);
/// Decodes standard Base64; raises kv::Error on anything else.
std::string Base64Decode(std::string_view text);

}  // namespace kv::hash
