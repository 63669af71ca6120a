#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// Text and number forms that do not depend on the locale, and UTF-8 by code point.
namespace kv::text {

/// Parses a whole decimal integer ("-12", "+3"); surrounding blanks are allowed, anything else is not.
std::optional<int64_t> ParseInt(std::string_view text);
/// Parses a whole decimal number ("1.5", "-2e3", ".5"); surrounding blanks are allowed. Refuses inf and nan.
std::optional<double> ParseNumber(std::string_view text);

/// The shortest text that reads back as the same number: 2 -> "2", 0.1 -> "0.1".
std::string NumberText(double value);
/// Fixed decimals: FixedText(1.005, 2) -> "1.00" or "1.01" as the binary value rounds.
std::string FixedText(double value, int decimals);

/// One argument of a composite format.
using FormatArg = std::variant<int64_t, double, std::string>;

/// Composite formatting: "{0}" is an argument's plain text, "{1:F2}" a number with two decimals, "{{" and "}}"
/// are braces. A reference to a missing argument raises kv::Error.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

/// Splits at every separator; "a||b" gives three fields, "" gives one empty field.
std::vector<std::string> Split(std::string_view text, char separator = '|');
/// The same fields as views into the text, which must outlive them.
std::vector<std::string_view> SplitViews(std::string_view text, char separator = '|');

std::string ToLowerAscii(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string_view Trim(std::string_view text);

/// Decodes UTF-8; each invalid byte becomes U+FFFD, so any byte string decodes.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);
bool IsValidUtf8(std::string_view text);
/// The number of code points, counting each invalid byte as one.
size_t CodePointCount(std::string_view text);
/// Code points [start, start + count) of text, clamped to its length.
std::string SubstringByCodePoints(std::string_view text, size_t start, size_t count = std::string_view::npos);

/// Whether a JSON text nests arrays and objects more than kJsonDepthLimit deep (brackets inside strings do not
/// count). The JSON library copies and prints a parsed tree by recursion, so readers of outside JSON refuse such a
/// text before parsing it rather than run out of stack.
inline constexpr size_t kJsonDepthLimit = 512;
bool JsonNestsTooDeep(std::string_view json);

}  // namespace kv::text
