/*
 * Tests the protobuf.c Lua module: its writer appends values in Protocol Buffers wire form, and
 * its read functions take a string and a position and return the value and the next position.
 * Values are pasted in as Lua source, so integers beyond 2^53 can be given exactly as LL or ULL
 * literals. Refusals are matched by a part of their error text.
 */
#include "script/codecs/lua_test_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::script {
namespace {

// This is 2^64 - 1: nine bytes carry 7 bits each, 63 in all, and the tenth carries the last bit.
const std::string kMaxVarint = std::string(9, '\xff') + '\x01';

class WireFormat : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(lua.Run("wire = require('protobuf.c') ffi = require('ffi')"), ""); }

    LuaTestState lua;
};

// Each case writes one value, compares the bytes, and reads it back to the same value and the position after it.
TEST_F(WireFormat, WritesKnownBytesAndReadsThemBack) {
    // Varints put the low 7 bits first and use the top bit to say that more follows: 300 is 2 *
    // 128 + 44, so 0x2c | 0x80 = 0xac, then 0x02. Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, which
    // keeps small negatives short; the smallest int64 becomes 2^64 - 1. Fixed and floating values
    // are little-endian.
    const struct {
        const char* kind;
        const char* value;  // a Lua expression
        std::string bytes;
    } cases[] = {
        {"varint", "0", BytesOf({0})},
        {"varint", "300", BytesOf({0xac, 0x02})},
        {"varint", "2^53", BytesOf({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x10})},
        {"varint", "9007199254740993ULL", BytesOf({0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x10})},
        {"varint", "18446744073709551615ULL", kMaxVarint},
        {"zigzag", "0", BytesOf({0})},
        {"zigzag", "-1", BytesOf({1})},
        {"zigzag", "1", BytesOf({2})},
        {"zigzag", "-2", BytesOf({3})},
        {"zigzag", "-9223372036854775807LL - 1", kMaxVarint},
        {"zigzag", "9223372036854775807LL", BytesOf({0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})},
        {"fixed32", "1", BytesOf({1, 0, 0, 0})},
        {"fixed32", "4294967295", BytesOf({0xff, 0xff, 0xff, 0xff})},
        {"fixed64", "0x0102030405060708ULL", BytesOf({8, 7, 6, 5, 4, 3, 2, 1})},
        {"float", "1.5", BytesOf({0, 0, 0xc0, 0x3f})},
        {"double", "-2", BytesOf({0, 0, 0, 0, 0, 0, 0, 0xc0})},
        {"bytes", "'a\\0b'", BytesOf({3, 'a', 0, 'b'})},
        {"bytes", "''", BytesOf({0})},
    };
    for (const auto& c : cases) {
        std::string kind = c.kind, value = c.value;
        // ASSERT, since a failed write would leave the bytes of the previous case in out.
        ASSERT_EQ(lua.Run("out = wire.writer():" + kind + "(" + value + "):result()"), "") << kind << " " << value;
        EXPECT_EQ(lua.Bytes("out"), c.bytes) << kind << " " << value;
        // The two bytes in front make the read start at position 3, so a reader that ignores its
        // position, or returns one relative to it, fails. 300 takes 2 bytes, so next must be 5.
        EXPECT_EQ(lua.Run("local got, next = wire.read_" + kind +
                          "('xy' .. out, 3)\n"
                          "assert(got == " +
                          value +
                          ", tostring(got))\n"
                          "assert(next == #out + 3, next)"),
                  "")
            << kind << " " << value;
    }
}

TEST_F(WireFormat, NegativeValuesGoOutInTwosComplement) {
    // A negative varint is widened to 64 bits, so -1 takes ten bytes whether it comes as a number
    // or as an int64_t. fixed64(-2) is 2^64 - 2 with its low byte, 0xfe, first.
    ASSERT_EQ(lua.Run("out = wire.writer():varint(-1):varint(-1LL):fixed32(-1):fixed64(-2):result()"), "");
    EXPECT_EQ(lua.Bytes("out"), kMaxVarint + kMaxVarint + BytesOf({0xff, 0xff, 0xff, 0xff}) +
                                    BytesOf({0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}));
}

TEST_F(WireFormat, LargeValuesComeBackAsBoxedIntegers) {
    // Up to 2^53 in magnitude a read gives a plain number; past that, read_varint gives a uint64_t
    // and read_zigzag an int64_t. The varint is 2^53 + 2 because it is written from a Lua number,
    // and a double cannot hold 2^53 + 1.
    EXPECT_EQ(lua.Run(R"(
        local w = wire.writer():varint(2^53):varint(2^53 + 2):zigzag(-2^53):zigzag(-9007199254740993LL)
        local s, pos, v = w:result(), 1
        v, pos = wire.read_varint(s, pos)
        assert(type(v) == "number" and v == 2^53)
        v, pos = wire.read_varint(s, pos)
        assert(ffi.istype("uint64_t", v) and v == 9007199254740994ULL, tostring(v))
        v, pos = wire.read_zigzag(s, pos)
        assert(type(v) == "number" and v == -2^53)
        v, pos = wire.read_zigzag(s, pos)
        assert(ffi.istype("int64_t", v) and v == -9007199254740993LL, tostring(v))
        assert(pos == #s + 1 and w:size() == #s)
        assert(w:clear():size() == 0)
    )"),
              "");
}

TEST_F(WireFormat, RefusesBadValuesAndCutInput) {
    // Eleven bytes are more than the ten a 64-bit varint can take, so that input is malformed and
    // not cut. The long read_bytes case announces 2^64 - 1 bytes, where adding the length to the
    // position would wrap around. fixed32 takes signed and unsigned values, so 2^32 and -2^31 - 1
    // are one step outside. The last case uses a dot, which passes a plain table as the writer.
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"wire.read_varint('\\128')", "protobuf.c.read_varint: cut varint at byte 1"},
        {"wire.read_varint('ab', 3)", "cut varint at byte 3"},
        {"wire.read_varint(string.rep('\\255', 10) .. '\\1')", "malformed varint at byte 1"},
        {"wire.read_fixed32('abc')", "fixed32 at byte 1 needs 4 bytes, but only 3 follow"},
        {"wire.read_fixed64('abcdefgh', 2)", "fixed64 at byte 2 needs 8 bytes, but only 7 follow"},
        {"wire.read_bytes('\\5ab')", "5 bytes announced at byte 1, but only 2 follow"},
        {"wire.read_bytes('\\255\\255\\255\\255\\255\\255\\255\\255\\255\\1')", "bytes announced at byte 1"},
        {"wire.read_double('abc', 0)", "positions start at 1"},
        {"wire.read_double('abc', 5)", "from 0 to 4, got 5"},
        {"wire.read_float(7)", "the data must be a string, got 7"},
        {"wire.writer():varint(1.5)", "protobuf.c writer:varint: expected a whole number, got 1.5"},
        {"wire.writer():varint(2^64)", "beyond the 64-bit integers"},
        {"wire.writer():varint('1')", "expected a whole number, got \"1\""},
        {"wire.writer():varint(ffi.new('int32_t', 1))", "expected a whole number, got cdata"},
        {"wire.writer():zigzag(2^63)", "got 9223372036854775808"},
        {"wire.writer():fixed32(2^32)", "got 4294967296"},
        {"wire.writer():fixed32(-2^31 - 1)", "got -2147483649"},
        {"wire.writer():float('1')", "expected a number"},
        {"wire.writer():bytes(5)", "the value must be a string, got 5"},
        {"wire.writer().varint({})", "bad argument #1"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(lua.ErrorOf(c.code), ::testing::HasSubstr(c.message)) << c.code;
    }
}

}  // namespace
}  // namespace kv::script
