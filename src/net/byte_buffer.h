#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// The buffer through which scripts build outgoing socket messages and read incoming ones. A buffer is made in
/// write mode (empty and growable) or read mode (over a received body) and keeps that mode; byte strings are
/// std::string and may hold zero bytes. Integers are little-endian, floating-point values big-endian, and a
/// string is a 16-bit little-endian byte count followed by its UTF-8 bytes. Misuse (reading past the end,
/// writing in read mode, any use after Close) raises kv::Error.
class ByteBuffer {
public:
    /// The longest string the 16-bit count can describe.
    static constexpr size_t kMaxStringBytes = 65535;

    /// A write-mode buffer.
    ByteBuffer();
    /// A read-mode buffer over the bytes.
    explicit ByteBuffer(std::string data);

    /// A fresh empty stream with a writer on it. A reader, the body length and the kept body stay as they are.
    void ReInit();
    /// Drops the writer, the reader and the stream; every later use fails.
    void Close();
    /// Everything written so far, from the first byte. Fails in read mode.
    std::string ToBytes() const;
    /// Nothing is buffered beyond the stream; fails in read mode, like every write.
    void Flush() const;

    void WriteByte(uint8_t value);
    void WriteShort(uint16_t value);
    void WriteInt(int32_t value);
    void WriteLong(int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    /// The byte count, then the bytes. More than kMaxStringBytes raises kv::Error and writes nothing.
    void WriteString(std::string_view value);
    /// The raw bytes, without a count.
    void WriteBytes(std::string_view bytes);
    void WriteBuffer(std::string_view bytes) { WriteBytes(bytes); }

    uint8_t ReadByte();
    uint16_t ReadShort();
    /// The body length while iServerDataLength is set, without reading; otherwise a 32-bit value. Answers 0,
    /// with a debug line, when fewer than four bytes remain.
    int32_t ReadInt();
    int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    /// The counted bytes (fewer when the data ends first), invalid UTF-8 sequences replaced by U+FFFD.
    std::string ReadString();
    /// Up to iServerDataLength bytes from the current position; nothing while it is 0.
    std::string ReadBytes();
    /// The body as ReadBytes gives it. While protocol testing is on, the first read keeps the bytes and every
    /// later one answers them again without reading.
    std::string ReadBuffer(bool protocolTesting);

    /// The length of a received body, set by the transport; 0 in buffers the scripts make.
    int32_t iServerDataLength = 0;

private:
    struct Reader {
        std::string data;
        size_t position = 0;
    };

    const std::string& Written() const;
    std::string& Writable();
    Reader& Readable();
    const char* Take(size_t count);
    std::string TakeUpTo(size_t count);

    std::optional<std::string> m_written;  // the writer's stream
    std::optional<Reader> m_reader;
    std::optional<std::string> m_catchBytes;
    bool m_closed = false;
};

}  // namespace kv
