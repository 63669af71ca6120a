/*
 * Runs Lua snippets against the byte buffer that scripts see and compares what they return with an
 * expected list. Each test has a script host of its own with the network bindings registered, and
 * Run gives back the snippet's return values in order. Misuse is caught with pcall inside the
 * snippet, so a refused call shows up as a plain false among the results.
 */
#include "net/net_bindings.h"

#include "framework/core/app_const.h"
#include "framework/core/script_host_fixture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using script::ValueList;

class ByteBufferScripts : public ::testing::Test {
protected:
    ValueList Run(std::string_view code) { return m_host.Lua(code); }

    testing::ScriptHost m_host{RegisterNet};
};

TEST_F(ByteBufferScripts, BuildsAMessageAndReadsItBack) {
    auto results = Run(R"(
        local out = ZuravodadO.ByteBuffer.New()
        out:WriteShort(7)
        out:WriteString("ab")
        out:WriteFloat(1.0)
        out:WriteBytes("\0\1\0")
        local bytes = out:ToBytes()
        local back = ZuravodadO.ByteBuffer.New(bytes)
        local fromArray = ZuravodadO.ByteBuffer.New({0x34, 0x12})
        return #bytes, back:ReadShort(), back:ReadString(), back:ReadFloat(), back:ReadByte(), back:ReadByte(),
               back.iServerDataLength, fromArray:ReadShort()
    )");
    // The 13 bytes are 2 for the short, 2 + 2 for the counted string, 4 for the float and 3 raw
    // ones. The table {0x34, 0x12} reads as 0x1234 because the low byte comes first.
    EXPECT_EQ(results, (ValueList{13, 7, "ab", 1.0, 0, 1, 0, 0x1234}));
}

TEST_F(ByteBufferScripts, PassesZeroBytesAndAllSixtyFourBitsUnchanged) {
    // The LL literals are LuaJIT's 64-bit integers; an ordinary Lua number is a double and would
    // lose the low bits of 0x0123456789ABCDEF. The smallest value is written as a subtraction
    // because its digits without the sign do not fit a signed 64-bit integer.
    auto results = Run(R"(
        local out = ZuravodadO.ByteBuffer.New(nil)
        local longs = {-9223372036854775807LL - 1, 9223372036854775807LL, 0x0123456789ABCDEFLL, -2LL}
        for _, v in ipairs(longs) do out:WriteLong(v) end
        out:WriteString("a\0b")
        local back = ZuravodadO.ByteBuffer.New(out:ToBytes())
        for _, v in ipairs(longs) do
            if back:ReadLong() ~= v then return false end
        end
        return back:ReadString() == "a\0b"
    )");
    EXPECT_EQ(results, (ValueList{true}));
}

TEST_F(ByteBufferScripts, AReceivedBodyGivesItsLengthAndItsBytes) {
    auto results = Run(R"(
        local body = ZuravodadO.ByteBuffer.New("\1\0\0\0\0xyz")
        body.iServerDataLength = 8
        local length = body:ReadInt()
        local whole = body:ReadBytes()
        return length, body:ReadInt(), #whole, whole:byte(5)
    )");
    // With the length set, ReadInt answers 8 and not the 1 stored in the first four bytes. It does
    // not move the position either, as ReadBytes still gives all 8 bytes, the zero at the fifth
    // place included.
    EXPECT_EQ(results, (ValueList{8, 8, 8, 0}));
}

TEST_F(ByteBufferScripts, ReadBufferKeepsTheBodyWhileProtocolTesting) {
    const char* twice = R"(
        local body = ZuravodadO.ByteBuffer.New("abc")
        body.iServerDataLength = 3
        return body:ReadBuffer(), body:ReadBuffer()
    )";
    EXPECT_EQ(Run(twice), (ValueList{"abc", ""}));
    // The same snippet runs before and after this switch, so the flag alone accounts for the
    // second read giving the body again.
    AppConst::Instance().CanTestProtocol = true;
    EXPECT_EQ(Run(twice), (ValueList{"abc", "abc"}));
}

TEST_F(ByteBufferScripts, MisuseIsAScriptErrorAndATooLongStringWritesNothing) {
    // 65536 is one more than a two-byte count can hold. The length is taken before Close, since
    // ToBytes fails afterwards, and its value of 1 shows that the refused string left nothing
    // behind.
    auto results = Run(R"(
        local out = ZuravodadO.ByteBuffer.New()
        out:WriteByte(1)
        local tooLong = pcall(out.WriteString, out, string.rep("x", 65536))
        local pastEnd = pcall(function() return ZuravodadO.ByteBuffer.New("\1"):ReadShort() end)
        local readOnly = pcall(function() ZuravodadO.ByteBuffer.New("\1"):WriteByte(1) end)
        local twoArguments = pcall(ZuravodadO.ByteBuffer.New, "a", "b")
        local length = #out:ToBytes()
        out:Close()
        local closed = pcall(out.ToBytes, out)
        return tooLong, length, pastEnd, readOnly, twoArguments, closed
    )");
    EXPECT_EQ(results, (ValueList{false, 1, false, false, false, false}));
}

}  // namespace
}  // namespace kv
