#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

/// The MD5 checks of the hot update, each as 32 lower-case hexadecimal digits.
struct MD5 {
    /// The MD5 of a file's bytes, read in blocks so that memory does not grow with the file. Raises kv::Error
    /// "md5file() fail, error:" and the cause when the file cannot be read.
    static std::string md5file(const std::filesystem::path& file);
    /// The MD5 of a text's bytes (UTF-8).
    static std::string md5string(std::string_view data);
    /// The same digest of a text's UTF-8 bytes, under the two names older callers know it by.
    static std::string md5(std::string_view source);
    static std::string HashToMD5Hex(std::string_view sourceStr);
};

}  // namespace kv
