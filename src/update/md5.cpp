/*
 * Computes MD5 digests as hexadecimal text: md5file feeds a file to OpenSSL block by block, while
 * the functions for texts all pass their bytes to the same base hash.
 */
#include "update/md5.h"

#include "base/error.h"
#include "base/hash.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

namespace kv {

std::string MD5::md5file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("md5file() fail, error:cannot open {}: {}", file.string(), std::strerror(errno));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        throw Error("md5file() fail, error:the digest cannot start");
    std::array<char, 64 * 1024> block;
    // The last read usually comes up short and sets the fail state, yet gcount still tells its
    // bytes: 70,000 bytes arrive as 65,536 and 4,464.
    while (in) {
        in.read(block.data(), block.size());
        if (in.gcount() > 0) EVP_DigestUpdate(context.get(), block.data(), static_cast<size_t>(in.gcount()));
    }
    // Only bad() tells a read error; fail() is also set by the normal end of the file.
    if (in.bad()) throw Error("md5file() fail, error:cannot read {}", file.string());
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF gives "af".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

std::string MD5::md5string(std::string_view data) { return hash::Md5Hex(data); }
std::string MD5::md5(std::string_view source) { return hash::Md5Hex(source); }
std::string MD5::HashToMD5Hex(std::string_view sourceStr) { return hash::Md5Hex(sourceStr); }

}  // namespace kv
