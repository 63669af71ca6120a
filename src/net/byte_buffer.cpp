#include "net/byte_buffer.h"

#include "base/error.h"
#include "base/text.h"
#include "framework/core/util_log.h"
#include "net/wire_order.h"

#include <utility>

namespace kv {

ByteBuffer::ByteBuffer() : m_written(std::string()) {}

ByteBuffer::ByteBuffer(std::string data) : m_reader(Reader{std::move(data)}) {}

void ByteBuffer::ReInit() {
    m_written.emplace();
    m_closed = false;
}

void ByteBuffer::Close() {
    m_written.reset();
    m_reader.reset();
    m_closed = true;
}

std::string ByteBuffer::ToBytes() const { return Written(); }

void ByteBuffer::Flush() const { Written(); }

const std::string& ByteBuffer::Written() const {
    if (m_closed) throw Error("the byte buffer is closed");
    if (!m_written) throw Error("the byte buffer was made for reading and cannot be written");
    return *m_written;
}

std::string& ByteBuffer::Writable() { return const_cast<std::string&>(std::as_const(*this).Written()); }

ByteBuffer::Reader& ByteBuffer::Readable() {
    if (m_closed) throw Error("the byte buffer is closed");
    if (!m_reader) throw Error("the byte buffer was made for writing and cannot be read");
    return *m_reader;
}

const char* ByteBuffer::Take(size_t count) {
    auto& reader = Readable();
    if (reader.data.size() - reader.position < count)
        throw Error("reading {} bytes at {} runs past the end of a {}-byte buffer", count, reader.position,
                    reader.data.size());
    const char* start = reader.data.data() + reader.position;
    reader.position += count;
    return start;
}

std::string ByteBuffer::TakeUpTo(size_t count) {
    auto& reader = Readable();
    size_t available = std::min(count, reader.data.size() - reader.position);
    std::string bytes = reader.data.substr(reader.position, available);
    reader.position += available;
    return bytes;
}

void ByteBuffer::WriteByte(uint8_t value) { Writable().push_back(static_cast<char>(value)); }
void ByteBuffer::WriteShort(uint16_t value) { wire::AppendLittle(Writable(), value); }
void ByteBuffer::WriteInt(int32_t value) { wire::AppendLittle(Writable(), value); }
void ByteBuffer::WriteLong(int64_t value) { wire::AppendLittle(Writable(), value); }
void ByteBuffer::WriteFloat(float value) { wire::AppendBig(Writable(), value); }
void ByteBuffer::WriteDouble(double value) { wire::AppendBig(Writable(), value); }

void ByteBuffer::WriteString(std::string_view value) {
    auto& stream = Writable();
    if (value.size() > kMaxStringBytes)
        throw Error("a string of {} bytes is longer than the {} a message can carry", value.size(), kMaxStringBytes);
    wire::AppendLittle(stream, static_cast<uint16_t>(value.size()));
    stream.append(value);
}

void ByteBuffer::WriteBytes(std::string_view bytes) { Writable().append(bytes); }

uint8_t ByteBuffer::ReadByte() { return static_cast<uint8_t>(*Take(1)); }
uint16_t ByteBuffer::ReadShort() { return wire::ReadLittle<uint16_t>(Take(2)); }
int64_t ByteBuffer::ReadLong() { return wire::ReadLittle<int64_t>(Take(8)); }
float ByteBuffer::ReadFloat() { return wire::ReadBig<float>(Take(4)); }
double ByteBuffer::ReadDouble() { return wire::ReadBig<double>(Take(8)); }

int32_t ByteBuffer::ReadInt() {
    if (iServerDataLength != 0) return iServerDataLength;
    try {
        return wire::ReadLittle<int32_t>(Take(4));
    } catch (const Error& error) {
        Util::LogError(
            std::string(
                "警告：空的消息，请对应的服务器不要发过来啊！连消息长度都没有！没办法解析，而且没有必要发过来。\n") +
            error.what());
        return 0;
    }
}

std::string ByteBuffer::ReadString() {
    uint16_t count = ReadShort();
    return text::EncodeUtf8(text::DecodeUtf8(TakeUpTo(count)));
}

std::string ByteBuffer::ReadBytes() {
    if (iServerDataLength == 0) return {};
    if (iServerDataLength < 0) throw Error("cannot read a negative count of {} bytes", iServerDataLength);
    return TakeUpTo(static_cast<size_t>(iServerDataLength));
}

std::string ByteBuffer::ReadBuffer(bool protocolTesting) {
    if (protocolTesting && m_catchBytes) return *m_catchBytes;
    std::string bytes;
    try {
        bytes = ReadBytes();
    } catch (const Error& error) {
        Util::Log(error.what());
        return {};
    }
    if (protocolTesting) m_catchBytes = bytes;
    return bytes;
}

}  // namespace kv
