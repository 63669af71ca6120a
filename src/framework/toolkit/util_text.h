#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/text.h"

/// Text checks, replacement, formatting and Base64 for the scripts.
namespace kv::Util {

/// Base64 of the text's bytes.
std::string Encode(std::string_view text);
/// The text of the decoded bytes; raises kv::Error for what is not Base64.
std::string Decode(std::string_view base64);
/// True when the text is not empty and every character is numeric in the Unicode sense (digits of any script,
/// number letters, other number signs).
bool IsNumeric(std::optional<std::string_view> text);
/// True when no character lies outside '0' to '9' (so for the empty text too); false for no text.
bool IsNumber(std::optional<std::string_view> text);
/// The longest leading run of CJK ideographs (U+4E00 to U+9FA5), '_', ASCII letters and digits.
std::string GetFixText(std::string_view text);
/// The whole text of a file, as UTF-8: a UTF-8 byte-order mark is dropped and UTF-16 or UTF-32 text with its mark
/// is converted. Raises kv::Error when the file cannot be read.
std::string GetFileText(const std::string& path);
/// Every occurrence of search replaced; raises kv::Error for an empty search.
std::string StringReplace(std::string_view subject, std::string_view search, std::string_view replacement);
/// Composite formatting of the values: "{0}", "{1:F2}".
std::string SetStringFormat(std::string_view format, std::span<const text::FormatArg> args);

}  // namespace kv::Util
