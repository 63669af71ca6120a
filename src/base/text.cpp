/*
 * Parses and prints numbers, fills composite formats, splits and replaces text, and converts
 * UTF-8, with no state kept between calls. FormatComposite finds the items of a format and hands
 * each argument to FormatOne, which relies on the number functions above it. The UTF-8 readers all
 * step through DecodeOne and, apart from IsValidUtf8, pass over an invalid byte as one character,
 * so their counts and positions agree. AppendUtf8 is the single place where code points are
 * written back as bytes.
 */
#include "base/text.h"

#include "base/error.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace kv::text {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<int64_t> ParseInt(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text, so "12a" is refused, and a value beyond int64_t is
    // refused through the error code.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // std::from_chars also reads "inf" and "nan" successfully, which is why the result is checked
    // for being finite.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string NumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // no "-0"
    return fmt::format("{}", value);
}

std::string FixedText(double value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

namespace {

// An empty specifier gives the argument's plain text. Otherwise the first letter picks the form
// and the digits after it the decimals or width, so 7 with "D3" becomes "007" and 1.5 with "F"
// becomes "1.50".
std::string FormatOne(const FormatArg& arg, std::string_view specifier) {
    if (specifier.empty()) {
        if (auto* number = std::get_if<double>(&arg)) return NumberText(*number);
        if (auto* integer = std::get_if<int64_t>(&arg)) return std::to_string(*integer);
        return std::get<std::string>(arg);
    }
    char kind = specifier.front();
    int decimals = 2;
    if (specifier.size() > 1) {
        auto parsed = ParseInt(specifier.substr(1));
        // This check comes before the argument is looked at, so a bad count raises an error even
        // for text that is not a number.
        if (!parsed || *parsed < 0 || *parsed > 30) throw Error("bad format specifier '{}'", specifier);
        decimals = static_cast<int>(*parsed);
    }
    // A string argument that reads as a number is formatted as one; other strings are returned
    // unchanged, before the letter is checked.
    double number = 0;
    if (auto* value = std::get_if<double>(&arg))
        number = *value;
    else if (auto* integer = std::get_if<int64_t>(&arg))
        number = static_cast<double>(*integer);
    else if (auto parsed = ParseNumber(std::get<std::string>(arg)))
        number = *parsed;
    else
        return std::get<std::string>(arg);
    switch (kind) {
        case 'F':
        case 'f': return FixedText(number, decimals);
        // Gives the same text as F, without group separators.
        case 'N':
        case 'n': return FixedText(number, decimals);
        case 'D':
        case 'd': return fmt::format("{:0{}d}", static_cast<int64_t>(number), specifier.size() > 1 ? decimals : 1);
        default: throw Error("bad format specifier '{}'", specifier);
    }
}

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A lone closing brace is kept as it is, while a doubled one is written once.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // Tested before the search for a closing brace, as "{{" starts no item.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        auto close = format.find('}', i);
        if (close == std::string_view::npos) throw Error("unclosed '{{' in format \"{}\"", format);
        // For "{1:F2}" the item is "1:F2", the index 1 and the specifier "F2". Without a colon,
        // substr(0, npos) takes the whole item as the index.
        auto item = format.substr(i + 1, close - i - 1);
        auto colon = item.find(':');
        auto index = ParseInt(item.substr(0, colon));
        if (!index || *index < 0 || static_cast<size_t>(*index) >= args.size())
            throw Error("format \"{}\" refers to argument {} of {}", format, item.substr(0, colon), args.size());
        out += FormatOne(args[*index], colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1));
        // The loop's own increment then steps past the closing brace. Argument text is appended
        // without being scanned, so braces in it stay as they are.
        i = close;
    }
    return out;
}

namespace {

template <class Field>
std::vector<Field> SplitInto(std::string_view text, char separator) {
    std::vector<Field> fields;
    size_t start = 0;
    while (true) {
        auto at = text.find(separator, start);
        // After the last separator, at is npos and substr clamps the oversized length to the rest.
        // Text that ends in a separator leaves start at its size, which yields a final empty
        // field.
        fields.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return fields;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
    return SplitInto<std::string>(text, separator);
}

std::vector<std::string_view> SplitViews(std::string_view text, char separator) {
    return SplitInto<std::string_view>(text, separator);
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    // Bytes of multi-byte UTF-8 characters lie outside A to Z, so they pass unchanged.
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match at start each time without moving it on, and the loop would
    // never end.
    if (from.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        // The search resumes behind the match and never looks at inserted text: replacing "aa"
        // with "b" in "aaa" gives "ba".
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

namespace {

// Decodes one code point at text[at]; returns its length, or 0 for an invalid byte.
size_t DecodeOne(std::string_view text, size_t at, char32_t& codePoint) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The lead byte's high bits tell the length; a continuation byte or an impossible lead gives
    // 0. The check below keeps the later reads inside the text.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    if (length == 1) {
        codePoint = lead;
        return 1;
    }
    // The mask keeps the lead's payload bits, 0x0F for length 3. E2 82 AC thus starts at 2,
    // becomes 0x82 and ends as 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. It refuses overlong forms
    // such as C0 80, which would decode to 0.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each byte yields at most one code point, so this is enough for any input.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        size_t length = DecodeOne(text, at, codePoint);
        out.push_back(length ? codePoint : U'\uFFFD');
        at += length ? length : 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past the Unicode range are replaced first, so that only valid UTF-8 is
    // appended.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) AppendUtf8(out, c);
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        size_t length = DecodeOne(text, at, codePoint);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        char32_t codePoint = 0;
        size_t length = DecodeOne(text, at, codePoint);
        at += length ? length : 1;
    }
    return count;
}

// Walks once to the start and on to the end, then copies the bytes between, invalid ones included.
// For "aéz" with start 1 and count 1, begin is 1 and at stops at 3, which gives "é".
std::string SubstringByCodePoints(std::string_view text, size_t start, size_t count) {
    size_t at = 0, index = 0;
    auto advance = [&] {
        char32_t codePoint = 0;
        size_t length = DecodeOne(text, at, codePoint);
        at += length ? length : 1;
        ++index;
    };
    while (at < text.size() && index < start) advance();
    // If the text ended before start was reached, at equals its size and the next loop stops
    // before evaluating index - start, which would wrap.
    size_t begin = at;
    while (at < text.size() && (count == std::string_view::npos || index - start < count)) advance();
    return std::string(text.substr(begin, at - begin));
}

bool JsonNestsTooDeep(std::string_view json) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // A depth of exactly the limit still passes; the next opening bracket returns at once.
            if (++depth > kJsonDepthLimit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace kv::text
