#pragma once

#include "net/message_cipher.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The frames on the wire between the client and its servers. Every frame starts with a 32-bit little-endian
/// count of the bytes after it. A frame from a server is that count, a 16-bit command and a plain body; a frame
/// to a server is the count, the command bytes as the scripts wrote them, the body's plain length in 16 bits
/// and the body encrypted (see message_cipher.h).
namespace kv {

/// The head of a received frame.
struct ProtoHead {
    uint16_t cmdID = 0;
    uint32_t dataLen = 0;  // the length field: 2 + the body length

    ProtoHead() = default;
    ProtoHead(uint32_t length, uint16_t command) : cmdID(command), dataLen(length) {}

    static constexpr size_t getHeadLen() { return 6; }
    /// Reads the fields from the first getHeadLen() bytes.
    void setBuffer(const void* head);
    void clear() { *this = ProtoHead(); }
    /// The head as it goes on the wire.
    std::string getArray() const;
    /// The fields of an outgoing message: its first two bytes as the command, its length - 2 as dataLen. Raises
    /// kv::Error for a message without its two command bytes.
    void setSendBuff(std::string_view message);

    /// Little-endian values at an offset, which each call moves past the value. An offset that leaves too few
    /// bytes raises kv::Error and moves nothing.
    static uint32_t getValueUInt32(std::string_view buffer, size_t& offset);
    static uint16_t getValueUShort(std::string_view buffer, size_t& offset);
    static void setBuffUInt32(std::string& buffer, size_t& offset, uint32_t value);
    static void setBuffUShort(std::string& buffer, size_t& offset, uint16_t value);
};

/// The frame being received.
struct ProtoMsg {
    ProtoHead msgHead;
    std::string msgBody;
};

/// A body's plain length is 16 bits on the wire.
inline constexpr size_t kMaxBodyBytes = 65535;

/// The frame for a message of two command bytes and a body. Raises kv::Error for a message without its two
/// command bytes or with a body longer than kMaxBodyBytes.
std::string PackEncryptMsg(std::string_view message, const CipherKeys& keys = CipherKeys::Defaults());

}  // namespace kv
