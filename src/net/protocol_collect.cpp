/*
 * Turns reported protocol lines into records and files each one twice, under its own side and
 * under the total. Insert parses before it stores, and the Clear methods empty the sides
 * independently, so the total need not equal the sum of the two sides.
 */
#include "net/protocol_collect.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/core/engine.h"

#include <limits>

namespace kv {
namespace {

// Range is checked before the cast: 2147483648 raises an error instead of wrapping to a negative
// number. The whole line is passed only for the message.
int32_t ParseField(const std::string& field, std::string_view line) {
    auto value = text::ParseInt(field);
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        throw Error("the protocol line \"{}\" has \"{}\" where a whole number belongs", line, field);
    return static_cast<int32_t>(*value);
}

void Record(ProtocolCollect::Side& side, const std::string& line, const ProtocolStruct& record) {
    side.lines.push_back(line);
    // A repeated line overwrites its entry here but is appended everywhere else: the same line
    // twice gives a count of 2 and one entry in byLine.
    side.byLine[line] = record;
    side.byCommand[record.CmdNo].push_back(record);
    ++side.count;
}

}  // namespace

ProtocolCollect& ProtocolCollect::Instance() { return engine::Engine::Current().Service<ProtocolCollect>(); }

ProtocolStruct ProtocolCollect::Parse(std::string_view protocol) {
    auto fields = text::Split(protocol, '|');
    // Further fields are ignored: "1|20|Login|a|b" gives the Body "a".
    if (fields.size() < 4) throw Error("the protocol line \"{}\" has fewer than four fields", protocol);
    return {ParseField(fields[0], protocol), ParseField(fields[1], protocol), fields[2], Utf8RoundTrip(fields[3])};
}

void ProtocolCollect::Insert(Side& side, std::string_view protocol) {
    // Parsed before either side is touched, so a malformed line leaves both unchanged.
    ProtocolStruct record = Parse(protocol);
    std::string line(protocol);
    Record(side, line, record);
    Record(m_total, line, record);
}

void ProtocolCollect::Clear() {
    ClearTotal();
    ClearSend();
    ClearRecv();
}

std::string ProtocolCollect::Utf8RoundTrip(std::string_view text) { return text::EncodeUtf8(text::DecodeUtf8(text)); }

std::string ProtocolCollect::AsciiRoundTrip(std::string_view text) {
    std::string ascii;
    // Works by code point, not by byte, so a three-byte character becomes a single '?'.
    for (char32_t codePoint : text::DecodeUtf8(text))
        ascii.push_back(codePoint < 0x80 ? static_cast<char>(codePoint) : '?');
    return ascii;
}

std::string ProtocolCollect::AsciiToGb18030(std::string_view text) {
    // GB18030 reads every byte below 0x80 as that ASCII character, so decoding the ASCII form changes nothing.
    return AsciiRoundTrip(text);
}

}  // namespace kv
