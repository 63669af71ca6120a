#include "net/frame_codec.h"

#include "base/error.h"
#include "net/wire_order.h"

namespace kv {
namespace {

void RequireCommand(std::string_view message) {
    if (message.size() < 2) throw Error("a message of {} bytes has no command number", message.size());
}

/// Raises unless count bytes follow the offset.
void CheckRoom(size_t size, size_t offset, size_t count) {
    if (offset > size || size - offset < count)
        throw Error("{} bytes at offset {} run past the end of a buffer of {}", count, offset, size);
}

template <class T>
T GetValue(std::string_view buffer, size_t& offset) {
    CheckRoom(buffer.size(), offset, sizeof(T));
    T value = wire::ReadLittle<T>(buffer.data() + offset);
    offset += sizeof(T);
    return value;
}

template <class T>
void SetValue(std::string& buffer, size_t& offset, T value) {
    CheckRoom(buffer.size(), offset, sizeof(T));
    wire::StoreLittle(buffer.data() + offset, value);
    offset += sizeof(T);
}

}  // namespace

void ProtoHead::setBuffer(const void* head) {
    auto bytes = static_cast<const unsigned char*>(head);
    dataLen = wire::ReadLittle<uint32_t>(bytes);
    cmdID = wire::ReadLittle<uint16_t>(bytes + 4);
}

std::string ProtoHead::getArray() const {
    std::string head;
    wire::AppendLittle(head, dataLen);
    wire::AppendLittle(head, cmdID);
    return head;
}

void ProtoHead::setSendBuff(std::string_view message) {
    RequireCommand(message);
    cmdID = wire::ReadLittle<uint16_t>(message.data());
    dataLen = static_cast<uint32_t>(message.size() - 2);
}

uint32_t ProtoHead::getValueUInt32(std::string_view buffer, size_t& offset) {
    return GetValue<uint32_t>(buffer, offset);
}

uint16_t ProtoHead::getValueUShort(std::string_view buffer, size_t& offset) {
    return GetValue<uint16_t>(buffer, offset);
}

void ProtoHead::setBuffUInt32(std::string& buffer, size_t& offset, uint32_t value) { SetValue(buffer, offset, value); }

void ProtoHead::setBuffUShort(std::string& buffer, size_t& offset, uint16_t value) { SetValue(buffer, offset, value); }

std::string PackEncryptMsg(std::string_view message, const CipherKeys& keys) {
    RequireCommand(message);
    std::string_view body = message.substr(2);
    if (body.size() > kMaxBodyBytes)
        throw Error("a message body of {} bytes is longer than the {} a frame can carry", body.size(), kMaxBodyBytes);
    std::string cipherText = body.empty() ? std::string() : EncryptBody(body, keys);
    std::string frame;
    frame.reserve(8 + cipherText.size());
    wire::AppendLittle(frame, static_cast<uint32_t>(cipherText.size() + 4));
    frame.append(message.substr(0, 2));
    wire::AppendLittle(frame, static_cast<uint16_t>(body.size()));
    frame.append(cipherText);
    return frame;
}

}  // namespace kv
