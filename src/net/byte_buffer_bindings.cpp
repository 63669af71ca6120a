#include "framework/core/app_const.h"
#include "net/byte_buffer.h"
#include "net/net_bindings.h"
#include "script/state.h"

namespace kv {

void BindByteBuffer(script::Module& module) {
    module.Class<ByteBuffer>("ByteBuffer")
        .StaticMethod("New",
                      [](std::optional<script::ByteString> data) {
                          // Given no bytes, a buffer to write, as New() makes.
                          return data ? std::make_shared<ByteBuffer>(std::move(data->bytes))
                                      : std::make_shared<ByteBuffer>();
                      })
        .Method("ReInit", &ByteBuffer::ReInit)
        .Method("Close", &ByteBuffer::Close)
        .Method("ToBytes", [](const ByteBuffer& buffer) { return script::ByteString{buffer.ToBytes()}; })
        .Method("Flush", &ByteBuffer::Flush)
        .Method("WriteByte", &ByteBuffer::WriteByte)
        .Method("WriteShort", &ByteBuffer::WriteShort)
        .Method("WriteInt", &ByteBuffer::WriteInt)
        .Method("WriteLong", &ByteBuffer::WriteLong)
        .Method("WriteFloat", &ByteBuffer::WriteFloat)
        .Method("WriteDouble", &ByteBuffer::WriteDouble)
        .Method("WriteString", [](ByteBuffer& buffer, const std::string& text) { buffer.WriteString(text); })
        .Method("WriteBytes",
                [](ByteBuffer& buffer, const script::ByteString& bytes) { buffer.WriteBytes(bytes.bytes); })
        .Method("WriteBuffer",
                [](ByteBuffer& buffer, const script::ByteString& bytes) { buffer.WriteBuffer(bytes.bytes); })
        .Method("ReadByte", &ByteBuffer::ReadByte)
        .Method("ReadShort", &ByteBuffer::ReadShort)
        .Method("ReadInt", &ByteBuffer::ReadInt)
        .Method("ReadLong", &ByteBuffer::ReadLong)
        .Method("ReadFloat", &ByteBuffer::ReadFloat)
        .Method("ReadDouble", &ByteBuffer::ReadDouble)
        .Method("ReadString", &ByteBuffer::ReadString)
        .Method("ReadBytes", [](ByteBuffer& buffer) { return script::ByteString{buffer.ReadBytes()}; })
        .Method("ReadBuffer",
                [](ByteBuffer& buffer) {
                    return script::ByteString{buffer.ReadBuffer(AppConst::Instance().CanTestProtocol)};
                })
        .Field("iServerDataLength", &ByteBuffer::iServerDataLength);
}

}  // namespace kv
