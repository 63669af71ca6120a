/*
 * Encodes and decodes single wire values, leaving byte order, varint layout and the zigzag and
 * floating-point bit mappings to protobuf's own low-level routines. Zigzag values travel as
 * varints, and floats and doubles as fixed words of their own width, so those methods only convert
 * and delegate. The writer appends to one string. The reader moves one offset through a view of
 * the caller's data and checks what is left before it moves, so a failed read can be repeated from
 * the same place.
 */
#include "script/codecs/wire_format.h"

#include "base/error.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <climits>

namespace kv::script {
namespace {

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

// A varint carries 7 bits per byte, so 64 bits need ten bytes: nine hold only 63.
constexpr size_t kMaxVarintSize = 10;

}  // namespace

void WireWriter::Varint(uint64_t value) {
    uint8_t bytes[kMaxVarintSize];
    uint8_t* end = CodedOutputStream::WriteVarint64ToArray(value, bytes);
    m_data.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
}

void WireWriter::Zigzag(int64_t value) { Varint(WireFormatLite::ZigZagEncode64(value)); }

void WireWriter::Fixed32(uint32_t value) {
    uint8_t bytes[4];
    CodedOutputStream::WriteLittleEndian32ToArray(value, bytes);
    m_data.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void WireWriter::Fixed64(uint64_t value) {
    uint8_t bytes[8];
    CodedOutputStream::WriteLittleEndian64ToArray(value, bytes);
    m_data.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void WireWriter::Float(float value) { Fixed32(WireFormatLite::EncodeFloat(value)); }

void WireWriter::Double(double value) { Fixed64(WireFormatLite::EncodeDouble(value)); }

// An empty string still writes its count, a single zero byte; "abc" becomes 3 followed by the
// three characters.
void WireWriter::Bytes(std::string_view bytes) {
    Varint(bytes.size());
    m_data.append(bytes);
}

// An offset equal to the size is valid and means that nothing is left to read. The view is not a
// copy, so the data must outlive the reader and the views it returns.
WireReader::WireReader(std::string_view data, size_t offset) : m_data(data), m_offset(offset) {
    if (offset > data.size()) throw Error("position {} is beyond the end of {} bytes", offset + 1, data.size());
}

uint64_t WireReader::Varint() {
    // At most ten bytes can matter, which also keeps the stream's int size far from its limit.
    std::string_view rest = m_data.substr(m_offset, kMaxVarintSize);
    CodedInputStream input(reinterpret_cast<const uint8_t*>(rest.data()), static_cast<int>(rest.size()));
    uint64_t value = 0;
    if (!input.ReadVarint64(&value)) {
        // The input is cut when it ends while the continuation bit is still set, which includes no
        // bytes at all, since all_of holds for an empty range. Ten bytes that all have the bit set
        // are malformed instead.
        bool cut = std::all_of(rest.begin(), rest.end(), [](char byte) { return (byte & 0x80) != 0; }) &&
                   rest.size() < kMaxVarintSize;
        throw Error("{} varint at byte {}", cut ? "cut" : "malformed", m_offset + 1);
    }
    m_offset += static_cast<size_t>(input.CurrentPosition());
    return value;
}

int64_t WireReader::Zigzag() { return WireFormatLite::ZigZagDecode64(Varint()); }

uint32_t WireReader::Fixed32() {
    std::string_view bytes = Take(4, "fixed32");
    uint32_t value = 0;
    CodedInputStream::ReadLittleEndian32FromArray(reinterpret_cast<const uint8_t*>(bytes.data()), &value);
    return value;
}

uint64_t WireReader::Fixed64() {
    std::string_view bytes = Take(8, "fixed64");
    uint64_t value = 0;
    CodedInputStream::ReadLittleEndian64FromArray(reinterpret_cast<const uint8_t*>(bytes.data()), &value);
    return value;
}

float WireReader::Float() { return WireFormatLite::DecodeFloat(Fixed32()); }

double WireReader::Double() { return WireFormatLite::DecodeDouble(Fixed64()); }

std::string_view WireReader::Bytes() {
    // Varint moves the offset past the count, so the start is kept to undo that when the payload
    // is short. With the bytes 5, 'a', 'b' the count is 5 but only 2 follow.
    size_t start = m_offset;
    uint64_t size = Varint();
    size_t left = m_data.size() - m_offset;
    if (size > left) {
        m_offset = start;
        throw Error("{} bytes announced at byte {}, but only {} follow", size, start + 1, left);
    }
    return Take(static_cast<size_t>(size), "bytes");
}

std::string_view WireReader::Take(size_t size, std::string_view what) {
    // The offset never exceeds the size, so this subtraction cannot wrap, whereas adding a large
    // size to the offset could.
    if (size > m_data.size() - m_offset)
        throw Error("{} at byte {} needs {} bytes, but only {} follow", what, m_offset + 1, size,
                    m_data.size() - m_offset);
    std::string_view bytes = m_data.substr(m_offset, size);
    m_offset += size;
    return bytes;
}

}  // namespace kv::script
