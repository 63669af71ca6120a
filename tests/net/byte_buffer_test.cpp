/*
 * Pins down the buffer's wire format and its answers to short, empty or misused input. A buffer
 * built from a string reads and one built without writes; the wrong kind of call throws, except
 * that ReadInt answers 0. ReInit gives either kind a fresh stream to write to. Setting
 * iServerDataLength marks a received body and changes what the reads answer, so several tests run
 * the same bytes with and without it.
 */
#include "net/byte_buffer.h"

#include "base/error.h"
#include "base/log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace kv {
namespace {

// Builds the string number by number, because a literal with zero bytes would be cut at the first
// of them. Values run from 0 to 255, and the cast keeps the low eight bits, so 0xFF becomes the
// single byte FF.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

// Each write gets a new buffer, so the result holds that value's bytes and nothing else.
std::string Written(const std::function<void(ByteBuffer&)>& write) {
    ByteBuffer buffer;
    write(buffer);
    return buffer.ToBytes();
}

TEST(ByteBuffer, EncodesEachValueInTheServersOrder) {
    // Integers go low byte first (0x1234 becomes 34 12), but float and double go high byte first
    // (1.0f, which is 0x3F800000, becomes 3F 80 00 00). A string starts with a two-byte count of
    // its bytes, not its characters: the one letter é has the count 2.
    const struct {
        const char* name;
        std::function<void(ByteBuffer&)> write;
        std::string bytes;
    } cases[] = {
        {"byte", [](ByteBuffer& b) { b.WriteByte(0xAB); }, Bytes({0xAB})},
        {"short", [](ByteBuffer& b) { b.WriteShort(0x1234); }, Bytes({0x34, 0x12})},
        {"int", [](ByteBuffer& b) { b.WriteInt(1); }, Bytes({1, 0, 0, 0})},
        {"negative int", [](ByteBuffer& b) { b.WriteInt(-2); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {"long", [](ByteBuffer& b) { b.WriteLong(-1); }, std::string(8, '\xFF')},
        {"float", [](ByteBuffer& b) { b.WriteFloat(1.0f); }, Bytes({0x3F, 0x80, 0, 0})},
        {"double", [](ByteBuffer& b) { b.WriteDouble(1.0); }, Bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
        {"empty string", [](ByteBuffer& b) { b.WriteString(""); }, Bytes({0, 0})},
        {"e acute", [](ByteBuffer& b) { b.WriteString("\xC3\xA9"); }, Bytes({2, 0, 0xC3, 0xA9})},
        {"raw bytes",
         [](ByteBuffer& b) {
             // Raw bytes get no count in front, unlike a string, so the reader has to know where
             // they end.
             b.WriteBytes(Bytes({0, 1, 0}));
         },
         Bytes({0, 1, 0})},
        {"command and string",
         [](ByteBuffer& b) {
             b.WriteShort(7);
             b.WriteString("ab");
         },
         Bytes({7, 0, 2, 0, 'a', 'b'})},
    };
    for (auto& c : cases) EXPECT_EQ(Written(c.write), c.bytes) << c.name;
}

TEST(ByteBuffer, ReadsBackEveryValueUnchanged) {
    // The last byte is not valid UTF-8 and grows to three bytes when read. The reader must still
    // advance by the five stored bytes, which the 200 read after the string proves.
    const std::string zeros = Bytes({0, 'x', 0, 0, 0xFF});
    const int64_t longs[] = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                             0x0123456789ABCDEF, -0x0123456789ABCDEF};
    ByteBuffer writer;
    for (int64_t value : longs) writer.WriteLong(value);
    writer.WriteShort(0xFFFF);
    writer.WriteInt(std::numeric_limits<int32_t>::min());
    writer.WriteFloat(-0.15625f);
    // The neighbour of 1.0 differs from it in the last bit alone, so a detour through float would
    // be noticed.
    writer.WriteDouble(std::nextafter(1.0, 2.0));
    writer.WriteString(zeros);
    writer.WriteByte(200);

    ByteBuffer reader(writer.ToBytes());
    for (int64_t value : longs) EXPECT_EQ(reader.ReadLong(), value);
    // Shorts and bytes come back unsigned: 0xFFFF reads as 65535 and not -1, and the byte 200
    // stays 200.
    EXPECT_EQ(reader.ReadShort(), 65535);
    EXPECT_EQ(reader.ReadInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reader.ReadFloat(), -0.15625f);
    EXPECT_EQ(reader.ReadDouble(), std::nextafter(1.0, 2.0));
    EXPECT_EQ(reader.ReadString().substr(0, 4), zeros.substr(0, 4));  // zero bytes survive; the lone FF is replaced
    EXPECT_EQ(reader.ReadByte(), 200);
    EXPECT_THROW(reader.ReadByte(), Error);
}

TEST(ByteBuffer, ReplacesInvalidUtf8AndStopsAtTheEndOfAString) {
    ByteBuffer invalid(Bytes({2, 0, 'a', 0xFF}));
    EXPECT_EQ(invalid.ReadString(), "a\xEF\xBF\xBD");
    // The count promises 10 bytes but only two follow; the read gives what is there and does not
    // throw.
    ByteBuffer shortened(Bytes({10, 0, 'h', 'i'}));
    EXPECT_EQ(shortened.ReadString(), "hi");
}

TEST(ByteBuffer, RefusesAStringTooLongForItsCountAndWritesNothing) {
    ByteBuffer buffer;
    buffer.WriteByte(1);
    EXPECT_THROW(buffer.WriteString(std::string(ByteBuffer::kMaxStringBytes + 1, 'x')), Error);
    // Neither the count nor any part of the text may be left behind, or the next value would be
    // read from the wrong place.
    EXPECT_EQ(buffer.ToBytes(), Bytes({1}));
    buffer.WriteString(std::string(ByteBuffer::kMaxStringBytes, 'x'));
    // One byte from before, two for the count, then the longest string the count allows.
    EXPECT_EQ(buffer.ToBytes().size(), 1 + 2 + ByteBuffer::kMaxStringBytes);
}

TEST(ByteBuffer, AReceivedBodyAnswersItsLengthUntilTheScriptsClearIt) {
    const std::string body = Bytes({1, 0, 0, 0, 5, 6, 7, 8, 9, 10});
    ByteBuffer buffer(body);
    buffer.iServerDataLength = 10;
    // The answer is the set length, not the 1 in the first four bytes. Asking twice does not move
    // the position, so ReadBytes below still gives the whole body.
    EXPECT_EQ(buffer.ReadInt(), 10);
    EXPECT_EQ(buffer.ReadInt(), 10);
    EXPECT_EQ(buffer.ReadBytes(), body);

    ByteBuffer fields(body);
    fields.iServerDataLength = 10;
    // Clearing the length turns ReadInt back into a real read: it gives 1 and uses up four bytes.
    // ReadBytes then has a length of 0 and gives nothing.
    fields.iServerDataLength = 0;
    EXPECT_EQ(fields.ReadInt(), 1);
    EXPECT_EQ(fields.ReadBytes(), "");
    // The length asks for 10 bytes while only six are left after the integer.
    fields.iServerDataLength = 10;
    EXPECT_EQ(fields.ReadBytes(), body.substr(4));  // what is left, without failing
}

TEST(ByteBuffer, AnEmptyBodyReadsAsZeroWithADebugLine) {
    testing::LogCapture log;
    log::SetGateOpen(true);
    // Braces are needed: with round brackets this line would declare a function instead of a
    // buffer.
    ByteBuffer buffer{std::string()};
    EXPECT_EQ(buffer.ReadInt(), 0);
    EXPECT_EQ(buffer.ReadBytes(), "");
    log::SetGateOpen(false);
    EXPECT_TRUE(log.Contains(
        "警告：空的消息，请对应的服务器不要发过来啊！连消息长度都没有！没办法解析，而且没有必要发过来。\n"));
}

TEST(ByteBuffer, KeepsTheBodyForASecondReadOnlyWhileProtocolTesting) {
    ByteBuffer testing(Bytes({1, 2, 3}));
    testing.iServerDataLength = 3;
    EXPECT_EQ(testing.ReadBuffer(true), Bytes({1, 2, 3}));
    EXPECT_EQ(testing.ReadBuffer(true), Bytes({1, 2, 3}));

    ByteBuffer plain(Bytes({1, 2, 3}));
    plain.iServerDataLength = 3;
    // Without the flag the first read uses up the body, so the second finds nothing.
    EXPECT_EQ(plain.ReadBuffer(false), Bytes({1, 2, 3}));
    EXPECT_EQ(plain.ReadBuffer(false), "");
}

TEST(ByteBuffer, KeepsItsModeAndFailsOnceClosed) {
    ByteBuffer reader(Bytes({1, 2}));
    EXPECT_THROW(reader.WriteByte(1), Error);
    EXPECT_THROW(reader.ToBytes(), Error);
    EXPECT_THROW(reader.Flush(), Error);

    ByteBuffer writer;
    writer.WriteShort(7);
    EXPECT_EQ(writer.ToBytes(), Bytes({7, 0}));
    writer.WriteByte(1);  // still writable after ToBytes
    EXPECT_THROW(writer.ReadByte(), Error);
    EXPECT_EQ(writer.ReadInt(), 0);  // a failed ReadInt answers 0
    writer.Close();
    EXPECT_THROW(writer.ToBytes(), Error);
    EXPECT_THROW(writer.WriteByte(1), Error);

    // Opens the closed buffer for writing again. It starts empty: the 7 and the 1 written before
    // are gone, and only the 9 comes out.
    writer.ReInit();
    writer.WriteByte(9);
    EXPECT_EQ(writer.ToBytes(), Bytes({9}));
}

TEST(ByteBuffer, ReInitWritesAFreshStreamWhileTheReaderGoesOn) {
    ByteBuffer buffer(Bytes({1, 2}));
    EXPECT_EQ(buffer.ReadByte(), 1);
    // Reading and writing use separate streams from here on. The reader keeps its place and gives
    // the 2 next, while ToBytes, which a pure reader refuses, gives just the newly written 5.
    buffer.ReInit();
    buffer.WriteByte(5);
    EXPECT_EQ(buffer.ReadByte(), 2);
    EXPECT_EQ(buffer.ToBytes(), Bytes({5}));
}

}  // namespace
}  // namespace kv
