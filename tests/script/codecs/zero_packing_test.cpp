/*
 * Tests pack and unpack of sproto.core, a coding that shortens data with many zero bytes. Data
 * goes in groups of 8: a group becomes a mask byte, with bit i set when byte i is not zero,
 * followed by its nonzero bytes. After the mask 0xff comes a count, one less than the number of
 * full groups that follow as they are. Short input is filled with zeros to a whole group, so
 * unpack gives back the padded length.
 */
#include "script/codecs/lua_test_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::script {
namespace {

std::string Repeat(std::string_view part, size_t times) {
    std::string bytes;
    for (size_t i = 0; i < times; ++i) bytes += part;
    return bytes;
}

// Rounds the size up to a multiple of 8: 3 becomes (3 + 7) / 8 * 8 = 8, while 0 and 8 stay as they
// are.
std::string Padded(std::string bytes) {
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    return bytes;
}

class ZeroPacking : public ::testing::Test {
protected:
    // Input and output travel in globals, so zero bytes arrive whole and nothing has to be quoted
    // as Lua source.
    std::string Call(const char* function, std::string_view input) {
        lua.SetBytes("input", input);
        std::string error = lua.Run(std::string("output = require('sproto.core').") + function + "(input)");
        EXPECT_EQ(error, "");
        return lua.Bytes("output");
    }

    LuaTestState lua;
};

TEST_F(ZeroPacking, PacksKnownVectorsAndUnpacksThemPadded) {
    const std::string eightLetters = "ABCDEFGH";
    // In the sparse group bytes 0, 4 and 6 are set, so the mask is 1 + 16 + 64 = 0x51. Thirty 0x8a
    // bytes make three full groups, count 2, and six bytes with the mask 0x3f. The count is a
    // single byte and covers at most 256 groups, so 257 need a second run.
    const struct {
        const char* name;
        std::string plain, packed;
    } cases[] = {
        {"empty", "", ""},
        {"one zero group", std::string(8, '\0'), BytesOf({0x00})},
        {"sparse group", BytesOf({8, 0, 0, 0, 3, 0, 2, 0}), BytesOf({0x51, 8, 3, 2})},
        {"last byte only", BytesOf({0, 0, 0, 0, 0, 0, 0, 9}), BytesOf({0x80, 9})},
        {"short input is padded", "abc", BytesOf({0x07}) + "abc"},
        {"seven of eight", "ABCDEFG", BytesOf({0x7f}) + "ABCDEFG"},
        {"full group is a run of one", eightLetters, BytesOf({0xff, 0}) + eightLetters},
        {"run then sparse", Repeat(eightLetters, 2) + BytesOf({1}),
         BytesOf({0xff, 1}) + Repeat(eightLetters, 2) + BytesOf({0x01, 1})},
        {"run stops at a zero", Repeat("\x8a", 30),
         BytesOf({0xff, 2}) + Repeat("\x8a", 24) + BytesOf({0x3f}) + Repeat("\x8a", 6)},
        {"zero group between runs", eightLetters + std::string(8, '\0') + eightLetters,
         BytesOf({0xff, 0}) + eightLetters + BytesOf({0x00, 0xff, 0}) + eightLetters},
        {"run longer than one count", Repeat(eightLetters, 257),
         BytesOf({0xff, 255}) + Repeat(eightLetters, 256) + BytesOf({0xff, 0}) + eightLetters},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Call("pack", c.plain), c.packed) << c.name;
        EXPECT_EQ(Call("unpack", c.packed), Padded(c.plain)) << c.name;
    }
}

TEST_F(ZeroPacking, RoundTripsMixedData) {
    // Stretches of 97 positions alternate between no zeros and about 60% zeros, so runs and sparse
    // groups mix. Lengths grow by 7, which shares no factor with 8, so all paddings from 0 to 7
    // occur; length 7 needs (8 - 7) % 8 = 1.
    EXPECT_EQ(lua.Run(R"(
        local core = require("sproto.core")
        math.randomseed(7)
        for length = 0, 600, 7 do
            local bytes = {}
            for i = 1, length do
                -- long stretches without zeros as well as sparse ones
                local zeroChance = (math.floor(i / 97) % 2 == 0) and 0 or 0.6
                bytes[i] = math.random() < zeroChance and 0 or math.random(1, 255)
            end
            local plain = string.char(unpack(bytes))
            local back = core.unpack(core.pack(plain))
            local padding = (8 - length % 8) % 8
            assert(back == plain .. string.rep("\0", padding), "length " .. length)
        end
    )"),
              "");
}

TEST_F(ZeroPacking, UnpackRefusesCutInput) {
    // The cuts fall before the count, in a run of one group (7 of 8 bytes), in a run of two (10 of
    // 16) and in a sparse group. The last input starts with a complete zero group, so the cut one
    // begins at byte 2.
    const struct {
        std::string packed;
        const char* message;
    } cases[] = {
        {BytesOf({0xff}), "ends inside the group that starts at byte 1"},
        {BytesOf({0xff, 0}) + "ABCDEFG", "ends inside the group that starts at byte 1"},
        {BytesOf({0xff, 1}) + "ABCDEFGHIJ", "ends inside the group that starts at byte 1"},
        {BytesOf({0x00, 0x03}) + "a", "ends inside the group that starts at byte 2"},
    };
    for (const auto& c : cases) {
        lua.SetBytes("input", c.packed);
        EXPECT_THAT(lua.ErrorOf("require('sproto.core').unpack(input)"),
                    ::testing::HasSubstr(std::string("sproto.core.unpack: the input ") + c.message));
    }
    // A number is refused, although Lua's C API would convert it to "12".
    EXPECT_THAT(lua.ErrorOf("require('sproto.core').pack(12)"), ::testing::HasSubstr("must be a string, got 12"));
}

TEST_F(ZeroPacking, UnpackOfGarbageFailsCleanlyOrGivesWholeGroups) {
    // Random bytes can happen to be well formed, so either outcome passes: whole groups, or the
    // error for cut input. The fixed seed makes the 500 inputs repeatable.
    EXPECT_EQ(lua.Run(R"(
        local core = require("sproto.core")
        math.randomseed(11)
        for round = 1, 500 do
            local bytes = {}
            for i = 1, math.random(0, 40) do bytes[i] = math.random(0, 255) end
            local ok, result = pcall(core.unpack, string.char(unpack(bytes)))
            if ok then
                assert(#result % 8 == 0)
            else
                assert(result:find("^sproto.core.unpack: the input ends inside"), result)
            end
        end
    )"),
              "");
}

}  // namespace
}  // namespace kv::script
