/*
 * Wraps OpenSSL's one-shot EVP calls to turn bytes into hexadecimal MD5 text and to convert them
 * to and from Base64, raising Error when a digest or a decode fails.
 */
#include "base/hash.h"

#include "base/error.h"

#include <openssl/evp.h>

#include <fmt/format.h>

namespace kv::hash {

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr)) throw Error("MD5 failed");
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) fmt::format_to(std::back_inserter(hex), "{:02x}", digest[i]);
    return hex;
}

std::string Base64Encode(std::string_view bytes) {
    // Each started group of three bytes takes four characters, so 4 bytes need 4 * ((4 + 2) / 3) =
    // 8. The closing zero that EVP_EncodeBlock also writes lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                 reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw Error("not Base64: length {}", text.size());
    std::string out(3 * text.size() / 4, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                 reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) throw Error("not Base64");
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off here: "TQ==" gives
    // 3 bytes, of which 3 - 2 = 1 stays.
    size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    out.resize(static_cast<size_t>(length) - padding);
    return out;
}

}  // namespace kv::hash
