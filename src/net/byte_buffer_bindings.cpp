#include "framework/core/app_const.h"
#include "net/byte_buffer.h"
#include "net/net_bindings.h"
#include "script/state.h"

namespace kv {

void BindByteBuffer(script::Module& module) {
    module.Class<ByteBuffer>("ByteBuffer")
        .Doc(
            "A message body being written or read: numbers, texts and raw bytes, in the byte order docs/scripting.md "
            "gives.")
        .StaticMethod("New",
                      [](std::optional<script::ByteString> data) {
                          // Given no bytes, a buffer to write, as New() makes.
                          return data ? std::make_shared<ByteBuffer>(std::move(data->bytes))
                                      : std::make_shared<ByteBuffer>();
                      })
        .Doc("A buffer to write, or, given bytes, one to read them.")
        .Method("ReInit", &ByteBuffer::ReInit)
        .Doc("Starts a fresh empty stream.")
        .Method("Close", &ByteBuffer::Close)
        .Doc("Ends the buffer; every later use raises.")
        .Method("ToBytes", [](const ByteBuffer& buffer) { return script::ByteString{buffer.ToBytes()}; })
        .Doc("Everything written so far.")
        .Method("Flush", &ByteBuffer::Flush)
        .Doc("Does nothing: the stream holds everything written.")
        .Method("WriteByte", &ByteBuffer::WriteByte)
        .Doc("Appends an unsigned 8-bit value.")
        .Method("WriteShort", &ByteBuffer::WriteShort)
        .Doc("Appends an unsigned 16-bit value, little-endian.")
        .Method("WriteInt", &ByteBuffer::WriteInt)
        .Doc("Appends a signed 32-bit value, little-endian.")
        .Method("WriteLong", &ByteBuffer::WriteLong)
        .Doc("Appends a signed 64-bit value, little-endian.")
        .Method("WriteFloat", &ByteBuffer::WriteFloat)
        .Doc("Appends a single-precision value, big-endian.")
        .Method("WriteDouble", &ByteBuffer::WriteDouble)
        .Doc("Appends a double-precision value, big-endian.")
        .Method("WriteString", [](ByteBuffer& buffer, const std::string& text) { buffer.WriteString(text); })
        .Doc("Appends a 16-bit byte count and the bytes; raises for more than 65,535 bytes, writing nothing.")
        .Method("WriteBytes",
                [](ByteBuffer& buffer, const script::ByteString& bytes) { buffer.WriteBytes(bytes.bytes); })
        .Doc("Appends the bytes without a count.")
        .Method("WriteBuffer",
                [](ByteBuffer& buffer, const script::ByteString& bytes) { buffer.WriteBuffer(bytes.bytes); })
        .Doc("Appends the bytes without a count.")
        .Method("ReadByte", &ByteBuffer::ReadByte)
        .Doc("Reads an unsigned 8-bit value; raises past the end.")
        .Method("ReadShort", &ByteBuffer::ReadShort)
        .Doc("Reads an unsigned 16-bit value; raises past the end.")
        .Method("ReadInt", &ByteBuffer::ReadInt)
        .Doc(
            "The body length while iServerDataLength is set; otherwise a signed 32-bit value, or 0 when fewer than 4 "
            "bytes remain.")
        .Method("ReadLong", &ByteBuffer::ReadLong)
        .Doc("Reads a signed 64-bit value as a boxed int64; raises past the end.")
        .Method("ReadFloat", &ByteBuffer::ReadFloat)
        .Doc("Reads a single-precision value; raises past the end.")
        .Method("ReadDouble", &ByteBuffer::ReadDouble)
        .Doc("Reads a double-precision value; raises past the end.")
        .Method("ReadString", &ByteBuffer::ReadString)
        .Doc("Reads a counted string; it ends early with the data, and invalid UTF-8 reads as U+FFFD.")
        .Method("ReadBytes", [](ByteBuffer& buffer) { return script::ByteString{buffer.ReadBytes()}; })
        .Doc("Up to iServerDataLength bytes from the current position; empty while it is 0.")
        .Method("ReadBuffer",
                [](ByteBuffer& buffer) {
                    return script::ByteString{buffer.ReadBuffer(AppConst::Instance().CanTestProtocol)};
                })
        .Doc(
            "The body as ReadBytes gives it; while AppConst.CanTestProtocol is set, every later call gives the first "
            "one's bytes again.")
        .Field("iServerDataLength", &ByteBuffer::iServerDataLength)
        .Doc("The length of a received body; 0 to read 32-bit fields with ReadInt.");
}

}  // namespace kv
