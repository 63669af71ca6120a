/*
 * Checks how an outgoing message becomes an encrypted frame, and how the head's fields are read
 * and written. A message is a two-byte command followed by its body; the frame is a four-byte
 * length, the command, the body's size in two bytes, and the body zero-padded to 16-byte blocks
 * under AES-128-CBC. The expected cipher texts come from openssl, so the codec is held against a
 * second implementation. The last tests supply key and vector through environment variables.
 */
#include "net/frame_codec.h"

#include "base/error.h"
#include "hex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace kv {
namespace {

using testing::Hex;

// The length is given because the command's second byte is zero and would otherwise end the
// literal after one byte.
std::string MessageWithBody(std::string_view body) { return std::string("\x0A\x00", 2) + std::string(body); }

TEST(FrameCodec, PadsTheBodyToWholeBlocks) {
    // Eight bytes of head come first, then whole blocks: a body of 17 pads to 32 and makes 40. A
    // body of exactly 16 gets no extra block, and an empty one gets none at all.
    const struct {
        size_t body, frame;
    } cases[] = {{0, 8}, {1, 24}, {15, 24}, {16, 24}, {17, 40}, {kMaxBodyBytes, 8 + 65536}};
    for (auto [body, frame] : cases)
        EXPECT_EQ(PackEncryptMsg(MessageWithBody(std::string(body, 'x'))).size(), frame) << "body of " << body;
}

// The cipher texts below were made with `openssl enc -aes-128-cbc -nopad` over the zero-padded bodies, with the
// default key and the vector "Qe4vNc8rHw2sLd6k" (hex 516534764e633872487732734c64366b).
TEST(FrameCodec, EncryptsAsTheServersDecrypt) {
    // The first field counts what follows it: 0x14 is 20, that is 2 for the command, 2 for the
    // size and 16 of cipher text. The size field keeps the unpadded length, such as 0x11 for 17
    // bytes in two blocks, so the receiver can tell the text from the padding.
    const struct {
        std::string body;
        std::string frame;
    } cases[] = {
        {"",
         "04000000"
         "0a00"
         "0000"},
        {"A",
         "14000000"
         "0a00"
         "0100"
         "a5283a8c16f6bfc28c879776d260a4a4"},
        {"0123456789abcdef",
         "14000000"
         "0a00"
         "1000"
         "ef78e2f20079d197686190ec8913bd5c"},
        {"0123456789abcdefg",
         "24000000"
         "0a00"
         "1100"
         "ef78e2f20079d197686190ec8913bd5c8a7e1d6e034ddfd5bca73b2b5b202269"},
        {std::string("\x00\x01\x00\xff", 4),
         "14000000"
         "0a00"
         "0400"
         "92e782f38b2c054074743788bb309337"},
    };
    for (auto& c : cases) EXPECT_EQ(Hex(PackEncryptMsg(MessageWithBody(c.body))), c.frame) << Hex(c.body);
}

TEST(FrameCodec, StartsEveryMessageFromTheVector) {
    // If the chaining went on from one message to the next, the second frame would differ from the
    // first.
    EXPECT_EQ(PackEncryptMsg(MessageWithBody("same")), PackEncryptMsg(MessageWithBody("same")));
}

TEST(FrameCodec, KeepsTheCommandBytesAsWritten) {
    // An empty body leaves only the head: the length 4 covers the command and the size field,
    // which is 0.
    EXPECT_EQ(Hex(PackEncryptMsg(std::string("\x39\x30", 2))),
              "040000003930"
              "0000");
}

TEST(FrameCodec, RefusesAMessageWithoutCommandOrWithTooLongABody) {
    // The first two are shorter than the two-byte command; the last has a body one byte over the
    // limit.
    EXPECT_THROW(PackEncryptMsg(""), Error);
    EXPECT_THROW(PackEncryptMsg("x"), Error);
    EXPECT_THROW(PackEncryptMsg(MessageWithBody(std::string(kMaxBodyBytes + 1, 'x'))), Error);
}

TEST(FrameCodec, ParsesAReceivedHead) {
    ProtoHead head;
    // The fields are low byte first, so 39 30 is 0x3039, or 12345. The literal has zero bytes
    // inside, so setBuffer has to go by the head's six bytes and not stop at the first zero.
    head.setBuffer("\x05\x00\x00\x00\x39\x30");
    EXPECT_EQ(head.dataLen, 5u);
    EXPECT_EQ(head.cmdID, 12345);
    EXPECT_EQ(ProtoHead(5, 12345).getArray(), std::string("\x05\x00\x00\x00\x39\x30", 6));
    head.clear();
    EXPECT_EQ(head.dataLen, 0u);
}

TEST(FrameCodec, TakesTheFieldsOfAnOutgoingMessage) {
    ProtoHead head;
    // The literal is split because a, b and c are hexadecimal digits and would be taken into the
    // \x30 escape. The length comes out as 3, for the body alone without the command.
    head.setSendBuff(
        "\x39\x30"
        "abc");
    EXPECT_EQ(head.cmdID, 12345);
    EXPECT_EQ(head.dataLen, 3u);
    EXPECT_THROW(head.setSendBuff("x"), Error);
}

TEST(FrameCodec, ReadsAndWritesLittleEndianValuesAtAMovingOffset) {
    std::string buffer(6, '\0');
    size_t offset = 0;
    ProtoHead::setBuffUInt32(buffer, offset, 0x01020304);
    ProtoHead::setBuffUShort(buffer, offset, 12345);
    EXPECT_EQ(offset, 6u);
    EXPECT_EQ(Hex(buffer), "040302013930");
    offset = 0;
    EXPECT_EQ(ProtoHead::getValueUInt32(buffer, offset), 0x01020304u);
    EXPECT_EQ(ProtoHead::getValueUShort(buffer, offset), 12345);
    EXPECT_EQ(offset, 6u);
    // Past the end nothing is read or written, and the offset stays.
    for (size_t start : {size_t{3}, size_t{5}, size_t{6}, SIZE_MAX}) {
        // Four bytes from 3 would end at 7 in a buffer of 6. From SIZE_MAX the sum of offset and
        // size wraps round to 3, so a bounds check that adds them would let it through.
        offset = start;
        EXPECT_THROW(ProtoHead::getValueUInt32(buffer, offset), Error) << start;
        EXPECT_THROW(ProtoHead::setBuffUInt32(buffer, offset, 0), Error) << start;
        EXPECT_EQ(offset, start);
    }
    offset = 5;
    EXPECT_THROW(ProtoHead::setBuffUShort(buffer, offset, 0), Error);
    // The buffer is unchanged, so a refused write does not leave its first byte behind either.
    EXPECT_EQ(Hex(buffer), "040302013930");
}

class CipherEnvironment : public ::testing::Test {
protected:
    // The variables belong to the whole process, so they are removed even after a failed test;
    // otherwise they would still be set for the tests that follow.
    void TearDown() override {
        unsetenv("KV_NET_CIPHER_KEY");
        unsetenv("KV_NET_CIPHER_IV");
    }
};

TEST_F(CipherEnvironment, TakesKeyAndVectorFromTheEnvironment) {
    // openssl enc -aes-128-cbc -nopad -K 000102030405060708090a0b0c0d0e0f -iv 41414141414141414141414141414141
    setenv("KV_NET_CIPHER_KEY", "000102030405060708090A0B0C0D0E0F", 1);
    // The vector is taken as 16 plain characters, so each A stands for the byte 41, while the key
    // is 32 hexadecimal digits in either case.
    setenv("KV_NET_CIPHER_IV", "AAAAAAAAAAAAAAAA", 1);
    EXPECT_EQ(Hex(EncryptBody("A", CipherKeys::FromEnvironment())), "a05add9d447ca0f9dce702a5aed9a710");
}

TEST_F(CipherEnvironment, RefusesAMalformedKeyWithoutShowingIt) {
    // The first value is too short, and the second has the right length but starts with two
    // characters that are not hexadecimal digits.
    for (auto bad : {"0001", "zz0102030405060708090a0b0c0d0e0f"}) {
        setenv("KV_NET_CIPHER_KEY", bad, 1);
        try {
            CipherKeys::FromEnvironment();
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Error& error) {
            // The message must name the variable, so that the user knows what to correct, but must
            // not repeat its value, which is key material.
            EXPECT_NE(std::string(error.what()).find("KV_NET_CIPHER_KEY"), std::string::npos);
            EXPECT_EQ(std::string(error.what()).find(bad), std::string::npos);
        }
    }
    // The bad key is taken away first, so that only the vector can be the cause of the error.
    unsetenv("KV_NET_CIPHER_KEY");
    setenv("KV_NET_CIPHER_IV", "short", 1);
    EXPECT_THROW(CipherKeys::FromEnvironment(), Error);
}

}  // namespace
}  // namespace kv
