#include "net/message_cipher.h"

#include "base/error.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <memory>

namespace kv {
namespace {

constexpr size_t kBlock = 16;

constexpr CipherKeys kDefaults{
    {0x5c, 0x1e, 0x9a, 0x07, 0xd3, 0x4b, 0x6f, 0x28, 0xe0, 0xa7, 0x5d, 0x19, 0xc6, 0xb3, 0xf4, 0x82},
    {'Q', 'e', '4', 'v', 'N', 'c', '8', 'r', 'H', 'w', '2', 's', 'L', 'd', '6', 'k'},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::array<uint8_t, 16> KeyFromHex(std::string_view hex, const char* variable) {
    std::array<uint8_t, 16> key{};
    bool valid = hex.size() == 2 * key.size();
    for (size_t i = 0; valid && i < key.size(); ++i) {
        int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
        valid = high >= 0 && low >= 0;
        key[i] = static_cast<uint8_t>(high * 16 + low);
    }
    if (!valid) throw Error("{} must be 32 hexadecimal digits", variable);
    return key;
}

std::array<uint8_t, 16> VectorFromText(std::string_view text, const char* variable) {
    std::array<uint8_t, 16> iv{};
    if (text.size() != iv.size()) throw Error("{} must be 16 characters", variable);
    for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<uint8_t>(text[i]);
    return iv;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

/// One pass of AES-128-CBC without OpenSSL's own padding over whole blocks.
std::string RunCipher(std::string_view input, const CipherKeys& keys, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keys.key.data(), keys.iv.data(),
                                      encrypt ? 1 : 0) != 1)
        throw Error("the message cipher could not be set up");
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    std::string output(input.size(), '\0');
    int written = 0, finished = 0;
    auto out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finished) != 1)
        throw Error("the message cipher failed");
    output.resize(static_cast<size_t>(written + finished));
    return output;
}

}  // namespace

CipherKeys CipherKeys::Defaults() { return kDefaults; }

CipherKeys CipherKeys::FromEnvironment() {
    CipherKeys keys = kDefaults;
    if (const char* key = std::getenv("KV_NET_CIPHER_KEY")) keys.key = KeyFromHex(key, "KV_NET_CIPHER_KEY");
    if (const char* iv = std::getenv("KV_NET_CIPHER_IV")) keys.iv = VectorFromText(iv, "KV_NET_CIPHER_IV");
    return keys;
}

std::string EncryptBody(std::string_view body, const CipherKeys& keys) {
    std::string padded(body);
    padded.resize((body.size() + kBlock - 1) / kBlock * kBlock, '\0');
    return RunCipher(padded, keys, true);
}

std::string DecryptBody(std::string_view cipherText, const CipherKeys& keys) {
    if (cipherText.size() % kBlock != 0)
        throw Error("a cipher text of {} bytes is not whole {}-byte blocks", cipherText.size(), kBlock);
    return RunCipher(cipherText, keys, false);
}

}  // namespace kv
