#include "net/frame_codec.h"

#include "base/error.h"
#include "net/wire_order.h"

namespace kv {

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

std::string PackEncryptMsg(std::string_view message, const CipherKeys& keys) {
    if (message.size() < 2) throw Error("a message of {} bytes has no command number", message.size());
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
