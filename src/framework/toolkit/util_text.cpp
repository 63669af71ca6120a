/*
 * Converts, checks and trims text, leaving the heavier work to the hash, files and text helpers
 * and to utf8proc. IsNumeric and GetFixText look at decoded code points, while IsNumber compares
 * bytes. Reading a file turns marked UTF-16 or UTF-32 into UTF-8, with DecodeUnits supplying the
 * code points. No state is kept between calls.
 */
#include "framework/toolkit/util_text.h"

#include "base/error.h"
#include "base/files.h"
#include "base/hash.h"

#include <utf8proc.h>

namespace kv::Util {
namespace {

// Takes the Unicode digit, letter number and other number categories, so '½' passes while '-' and
// '.' do not.
bool IsNumericCodePoint(char32_t codePoint) {
    auto category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
    return category == UTF8PROC_CATEGORY_ND || category == UTF8PROC_CATEGORY_NL || category == UTF8PROC_CATEGORY_NO;
}

bool IsFixTextCodePoint(char32_t c) {
    return (c >= U'\u4e00' && c <= U'\u9fa5') || c == U'_' || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= U'0' && c <= U'9');
}

/// Decodes UTF-16 or UTF-32 code units of the given width and byte order into code points.
std::u32string DecodeUnits(std::string_view bytes, size_t width, bool bigEndian) {
    std::u32string units;
    // Bytes left over at the end are dropped: 5 bytes of width 2 give two units.
    for (size_t at = 0; at + width <= bytes.size(); at += width) {
        uint32_t unit = 0;
        for (size_t i = 0; i < width; ++i) {
            // The most significant byte is read first in either order: little-endian 41 00 reads
            // index 1, then 0, and gives 0x41.
            auto byte = static_cast<uint8_t>(bytes[at + (bigEndian ? i : width - 1 - i)]);
            unit = (unit << 8) | byte;
        }
        units.push_back(static_cast<char32_t>(unit));
    }
    if (width == 4) return units;
    std::u32string codePoints;  // join surrogate pairs
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The increment steps over the low
            // half, which would otherwise be decoded again.
            codePoints.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            // A surrogate without its partner is no valid character and becomes the replacement
            // character.
            codePoints.push_back(unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : unit);
        }
    }
    return codePoints;
}

}  // namespace

std::string Encode(std::string_view text) { return hash::Base64Encode(text); }

std::string Decode(std::string_view base64) { return hash::Base64Decode(base64); }

bool IsNumeric(std::optional<std::string_view> text) {
    if (!text || text->empty()) return false;
    for (char32_t codePoint : text::DecodeUtf8(*text))
        if (!IsNumericCodePoint(codePoint)) return false;
    return true;
}

// Accepts ASCII digits only, unlike IsNumeric. Empty text passes, as the loop finds nothing to
// reject.
bool IsNumber(std::optional<std::string_view> text) {
    if (!text) return false;
    for (char c : *text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string GetFixText(std::string_view text) {
    std::u32string run;
    for (char32_t codePoint : text::DecodeUtf8(text)) {
        // Only the leading run is kept: "ab_1-c" gives "ab_1".
        if (!IsFixTextCodePoint(codePoint)) break;
        run.push_back(codePoint);
    }
    return text::EncodeUtf8(run);
}

std::string GetFileText(const std::string& path) {
    std::string bytes = files::Read(path);
    std::string_view view = bytes;
    auto startsWith = [&](std::string_view mark) { return view.starts_with(mark); };
    using namespace std::string_view_literals;
    if (startsWith("\xEF\xBB\xBF"sv)) return std::string(view.substr(3));
    // Must come before the test for FF FE, which is a prefix of this mark. The sv suffix keeps the
    // zero bytes as part of the mark.
    if (startsWith("\xFF\xFE\0\0"sv)) return text::EncodeUtf8(DecodeUnits(view.substr(4), 4, false));
    if (startsWith("\0\0\xFE\xFF"sv)) return text::EncodeUtf8(DecodeUnits(view.substr(4), 4, true));
    if (startsWith("\xFF\xFE"sv)) return text::EncodeUtf8(DecodeUnits(view.substr(2), 2, false));
    if (startsWith("\xFE\xFF"sv)) return text::EncodeUtf8(DecodeUnits(view.substr(2), 2, true));
    // Without a mark the bytes go back unchanged, not checked for valid UTF-8.
    return bytes;
}

std::string StringReplace(std::string_view subject, std::string_view search, std::string_view replacement) {
    if (search.empty()) throw Error("the text to replace is empty");
    return text::ReplaceAll(subject, search, replacement);
}

std::string SetStringFormat(std::string_view format, std::span<const text::FormatArg> args) {
    return text::FormatComposite(format, args);
}

}  // namespace kv::Util
