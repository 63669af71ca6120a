#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

/// The key and initialisation vector of the message cipher; both must match the server's. They are secrets:
/// nothing prints or logs them.
struct CipherKeys {
    std::array<uint8_t, 16> key;
    std::array<uint8_t, 16> iv;

    /// The values the servers are built with.
    static CipherKeys Defaults();
    /// KV_NET_CIPHER_KEY (32 hexadecimal digits) and KV_NET_CIPHER_IV (16 characters) where they are set, the
    /// defaults where not. A malformed value raises kv::Error that names the variable, not its value.
    static CipherKeys FromEnvironment();
};

/// AES-128 in CBC mode with zero padding: the body is padded with zero bytes to whole 16-byte blocks (a body of
/// whole blocks gets no extra one). Every call starts afresh from the initialisation vector, so equal bodies give
/// equal cipher texts.
std::string EncryptBody(std::string_view body, const CipherKeys& keys);
/// The inverse for the server side; the padding stays, the frame's plain length says where the body ends.
/// Raises kv::Error unless the cipher text is whole blocks.
std::string DecryptBody(std::string_view cipherText, const CipherKeys& keys);

}  // namespace kv
