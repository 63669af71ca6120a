/*
 * Checks the pb Lua module against protoc, the reference encoder. The fixture has protoc compile
 * the schemas once into a descriptor set, and each test loads that set into its own Lua state
 * before it runs. protoc then encodes text fixtures, while Lua encodes the matching tables or
 * decodes protoc's bytes, and the results are compared. Further tests feed in tables, bytes and
 * descriptor sets that must be refused and look for a part of the error message. protoc has to be
 * on the PATH.
 */
#include "base/files.h"
#include "script/codecs/lua_test_state.h"

#include <gmock/gmock.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>

namespace kv::script {
namespace {

namespace fs = std::filesystem;

// KV_SOURCE_DIR names the source root. Without it the path is relative, so the tests then have to
// start in that root.
fs::path FixtureFolder() {
    const char* source = std::getenv("KV_SOURCE_DIR");
    return fs::path(source ? source : ".") / "tests/script/codecs";
}

// Runs the Protocol Buffers compiler over the fixture files, with its input and output in files of a scratch folder.
class Protoc {
public:
    explicit Protoc(fs::path scratch) : m_scratch(std::move(scratch)) {}

    std::string Run(const std::string& arguments, std::string_view input = {}) const {
        // Rewritten on each call, empty by default, so no call reads the input that an earlier one
        // left.
        files::WriteReplacing(m_scratch / "in", input);
        std::string command = "protoc -I '" + FixtureFolder().string() + "' " + arguments + " < '" +
                              (m_scratch / "in").string() + "' > '" + (m_scratch / "out").string() + "'";
        // ASSERT needs a function that returns void, so a failed protoc is recorded here and the
        // run goes on with whatever the output file holds.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return files::Read(m_scratch / "out");
    }

    // protoc writes the set to a file of its own and not to the output that Run returns. The next
    // call overwrites that file, so it is read at once. Without --include_imports the set holds
    // just the named files, which the load-order test relies on.
    std::string DescriptorSet(const std::string& arguments) const {
        Run("--descriptor_set_out='" + (m_scratch / "set.pb").string() + "' " + arguments);
        return files::Read(m_scratch / "set.pb");
    }

    // Turns text format into wire bytes. The type is a full name without a leading dot, and both
    // schema files are named so that messages of either are found.
    std::string Encode(const std::string& type, const std::string& text) const {
        return Run("--encode=" + type + " role.proto legacy.proto", text);
    }

private:
    fs::path m_scratch;
};

class MessageCodec : public ::testing::Test {
protected:
    // One protoc run serves the whole suite. The folder must exist before Protoc writes its input
    // file there.
    static void SetUpTestSuite() {
        fs::create_directories(Scratch());
        allProto = new std::string(Protoc(Scratch()).DescriptorSet("--include_imports role.proto legacy.proto"));
    }
    static void TearDownTestSuite() {
        delete allProto;
        fs::remove_all(Scratch());
    }
    // The process id keeps test processes that run side by side out of each other's files.
    static fs::path Scratch() { return fs::temp_directory_path() / ("kv_codecs_" + std::to_string(getpid())); }

    // Each test has a new Lua state, so the schemas are loaded again. pb, wire and ffi are globals
    // because later Run calls are separate chunks that would not see locals.
    void SetUp() override {
        lua.SetBytes("allProto", *allProto);
        ASSERT_EQ(lua.Run("pb = require('pb') wire = require('protobuf.c') ffi = require('ffi') pb.load(allProto)"),
                  "");
    }

    static inline std::string* allProto = nullptr;
    Protoc protoc{Scratch()};
    LuaTestState lua;
};

// Many integers sit at the ends of their ranges, where a wrong width or sign shows. s64 holds
// -(2^53 + 1), which a double would round to -2^53. The escapes here are octal: \303\251 is the
// byte pair 195, 169 of the Lua table.
const char kScalarsText[] = R"(
    i32: -2147483648 i64: -9223372036854775808 u32: 4294967295 u64: 18446744073709551615 s32: -5
    s64: -9007199254740993 f32: 4294967295 f64: 18446744073709551615 sf32: -1 sf64: -9223372036854775808
    fl: 1.5 db: -0.25 flag: true text: "h\303\251llo" data: "a\000b\377")";
// The same message for Lua. -9223372036854775808 is spelled as a subtraction because the minus is
// applied after the literal is read, and 9223372036854775808 is one above the largest int64. The
// LL and ULL suffixes keep values beyond 2^53 exact.
const char kScalarsTable[] = R"({
    i32 = -2147483648, i64 = -9223372036854775807LL - 1, u32 = 4294967295, u64 = 18446744073709551615ULL, s32 = -5,
    s64 = -9007199254740993LL, f32 = 4294967295, f64 = 18446744073709551615ULL, sf32 = -1,
    sf64 = -9223372036854775807LL - 1, fl = 1.5, db = -0.25, flag = true, text = "h\195\169llo", data = "a\0b\255" })";

// stats and stash have one entry each: the order of map entries on the wire is not fixed, so with
// two the byte comparison could fail for equal messages.
const char kRoleText[] = R"(
    name: "Aria" kind: MAGE weapon { id: 1 name: "sword" } bag { id: 2 } bag { id: 3 name: "rope" }
    packed_ids: [1, 2, 300] plain_ids: 4 plain_ids: 5 kinds: WARRIOR kinds: MAGE stats { key: "hp" value: 10 }
    gold: 5 mentor { name: "Old" kind: WARRIOR } marks: -1 marks: 9007199254740993 stash { key: -7 value { id: 8 } })";
// Enums may be given by name or by number, so kinds mixes 1, which is WARRIOR, with "MAGE".
const char kRoleTable[] = R"({
    name = "Aria", kind = "MAGE", weapon = { id = 1, name = "sword" }, bag = { { id = 2 }, { id = 3, name = "rope" } },
    packed_ids = { 1, 2, 300 }, plain_ids = { 4, 5 }, kinds = { 1, "MAGE" }, stats = { hp = 10 }, gold = 5,
    mentor = { name = "Old", kind = 1 }, marks = { -1, 9007199254740993LL }, stash = { [-7] = { id = 8 } } })";

const char kLegacyText[] = R"(id: 1 level: 3 rank: GOLD scores: [1, 2] stamps: 18446744073709551615 blob: "\000\001")";
// stamps needs the ULL suffix: a plain Lua number would round 18446744073709551615 up to 2^64,
// which no 64-bit field can hold.
const char kLegacyTable[] =
    R"({ id = 1, level = 3, rank = "GOLD", scores = { 1, 2 }, stamps = { 18446744073709551615ULL }, blob = "\0\1" })";

TEST_F(MessageCodec, EncodesTheBytesThatProtocEncodes) {
    // The comparison is on bytes, so field order, packing and left-out defaults must agree with
    // protoc too. gold: 0 is set inside a oneof and must be written although it is zero, kind 7
    // has no name, and 2^62 and 2^53 are plain Lua numbers that a double holds exactly.
    const struct {
        const char* type;
        const char* text;
        const char* table;
    } cases[] = {
        {"kvtest.Scalars", kScalarsText, kScalarsTable},
        {"kvtest.Role", kRoleText, kRoleTable},
        {"kvtest.Role", "gold: 0 kind: 7", "{ gold = 0, kind = 7 }"},
        {"kvtest.Role", "", "{}"},
        {"kvtest.Scalars", "i64: 4611686018427387904 u64: 9007199254740992", "{ i64 = 2^62, u64 = 2^53 }"},
        {".kvtest.Legacy", kLegacyText, kLegacyTable},
    };
    for (const auto& c : cases) {
        // pb.encode gets the name as listed, dot included, while protoc gets it without:
        // .kvtest.Legacy becomes kvtest.Legacy.
        std::string type = c.type[0] == '.' ? c.type + 1 : c.type;
        std::string expected = protoc.Encode(type, c.text);
        // ASSERT, because after a failed encode out would still hold the bytes of the case before.
        ASSERT_EQ(lua.Run(std::string("out = pb.encode('") + c.type + "', " + c.table + ")"), "") << c.text;
        EXPECT_EQ(lua.Bytes("out"), expected) << c.text;
        // A proto3 table that comes out of decode encodes to the same bytes again.
        if (type != "kvtest.Legacy") {
            // kvtest.Legacy does not get here: decoding fills in declared defaults such as title =
            // "novice", and the table then no longer tells which fields were set.
            lua.SetBytes("expected", expected);
            EXPECT_EQ(lua.Run("assert(pb.encode('" + type + "', pb.decode('" + type + "', expected)) == expected)"), "")
                << c.text;
        }
    }
}

TEST_F(MessageCodec, DecodesProtocBytesWithEveryKindOfField) {
    // The input comes from protoc and not from pb.encode, so a mistake shared by encode and decode
    // cannot cancel out.
    lua.SetBytes("scalars", protoc.Encode("kvtest.Scalars", kScalarsText));
    lua.SetBytes("role", protoc.Encode("kvtest.Role", kRoleText));
    lua.SetBytes("legacy", protoc.Encode("kvtest.Legacy", kLegacyText));
    lua.SetBytes("openEnum", protoc.Encode("kvtest.Role", "kind: 7"));
    // A 64-bit field arrives as a plain number while a double is exact and as cdata beyond that:
    // marks holds both -1 and 2^53 + 1. The type is checked apart from the value because LuaJIT
    // compares cdata and numbers by value. Nested messages get defaults too, so bag[1].name is ""
    // and mentor.bag is an empty table, while the unset mentor.mentor stays nil.
    EXPECT_EQ(lua.Run(R"(
        local s = pb.decode("kvtest.Scalars", scalars)
        assert(s.i32 == -2147483648 and s.u32 == 4294967295 and s.s32 == -5 and s.f32 == 4294967295)
        assert(ffi.istype("int64_t", s.i64) and s.i64 == -9223372036854775807LL - 1)
        assert(ffi.istype("uint64_t", s.u64) and s.u64 == 18446744073709551615ULL)
        assert(s.s64 == -9007199254740993LL and s.f64 == 18446744073709551615ULL and s.sf32 == -1)
        assert(s.fl == 1.5 and s.db == -0.25 and s.flag == true)
        assert(s.text == "h\195\169llo" and s.data == "a\0b\255")

        local r = pb.decode("kvtest.Role", role)
        assert(r.name == "Aria" and r.kind == "MAGE" and r.weapon.id == 1 and r.weapon.name == "sword")
        assert(#r.bag == 2 and r.bag[1].id == 2 and r.bag[1].name == "" and r.bag[2].name == "rope")
        assert(#r.packed_ids == 3 and r.packed_ids[3] == 300 and #r.plain_ids == 2 and r.plain_ids[2] == 5)
        assert(r.kinds[1] == "WARRIOR" and r.kinds[2] == "MAGE" and r.stats.hp == 10)
        assert(r.gold == 5 and r.prize == nil and r.mentor.name == "Old" and r.mentor.kind == "WARRIOR")
        assert(r.mentor.mentor == nil and #r.mentor.bag == 0)
        assert(r.marks[1] == -1 and ffi.istype("int64_t", r.marks[2]) and r.marks[2] == 9007199254740993LL)
        assert(r.stash[-7].id == 8 and r.stash[-7].name == "" and next(r.mentor.stash) == nil)

        local l = pb.decode("kvtest.Legacy", legacy)
        assert(l.id == 1 and l.level == 3 and l.rank == "GOLD" and l.scores[2] == 2 and l.blob == "\0\1")
        assert(ffi.istype("uint64_t", l.stamps[1]) and l.stamps[1] == 18446744073709551615ULL)

        -- proto3 enums are open: a number without a name stays a number
        assert(pb.decode("kvtest.Role", openEnum).kind == 7)
    )"),
              "");
}

TEST_F(MessageCodec, FillsDefaultsAsEachSyntaxDoes) {
    // id is required in Legacy, so an empty string would be refused. One field is set and the
    // others show their defaults.
    lua.SetBytes("legacyId", protoc.Encode("kvtest.Legacy", "id: 4"));
    // Unset proto3 scalars read as zero, false or "", and kind as the name KIND_NONE; repeated and
    // map fields read as empty tables; single message fields and oneof members stay nil. In Legacy
    // a default can come from the schema, so level reads 7 where plain reads 0.
    EXPECT_EQ(lua.Run(R"(
        local r = pb.decode("kvtest.Role", "")
        assert(r.name == "" and r.kind == "KIND_NONE" and r.weapon == nil and r.mentor == nil)
        assert(type(r.bag) == "table" and #r.bag == 0 and #r.kinds == 0 and next(r.stats) == nil)
        assert(r.gold == nil and r.prize == nil, "oneof members appear only when set")

        local s = pb.decode("kvtest.Scalars", "")
        assert(s.i64 == 0 and s.u64 == 0 and s.fl == 0 and s.flag == false and s.text == "" and s.data == "")

        local l = pb.decode("kvtest.Legacy", legacyId)
        assert(l.id == 4 and l.level == 7 and l.title == "novice" and l.rank == "SILVER" and l.alive == true)
        assert(l.plain == 0 and l.first == "BRONZE" and l.blob == "" and #l.scores == 0)
    )"),
              "");
}

TEST_F(MessageCodec, ReadsRepeatedNumbersPackedOrNot) {
    // packed_ids (5) is packed and plain_ids (6) is not; each arrives here in the other form.
    EXPECT_EQ(lua.Run(R"(
        local w = wire.writer():varint(5 * 8 + 0):varint(1):varint(5 * 8 + 0):varint(300)
        w:varint(6 * 8 + 2):bytes(wire.writer():varint(4):varint(5):result())
        local r = pb.decode("kvtest.Role", w:result())
        assert(#r.packed_ids == 2 and r.packed_ids[1] == 1 and r.packed_ids[2] == 300)
        assert(#r.plain_ids == 2 and r.plain_ids[1] == 4 and r.plain_ids[2] == 5)
    )"),
              "");
}

TEST_F(MessageCodec, RefusesTablesThatDoNotFitTheMessage) {
    // Range cases sit one step outside: 2^31 for i32, -1 for u32 and u64, 2^63 for i64. The mentor
    // case is a table that contains itself, so the limit of 100 is what ends the recursion. Role
    // takes the unnamed kind 7, yet rank = 9 is refused, since proto2 enums are closed. '\\255'
    // reaches Lua as the single byte 0xff, which never occurs in UTF-8.
    const struct {
        const char* type;
        const char* table;
        const char* message;
    } cases[] = {
        {"kvtest.Role", "{ nmae = 'x' }", "pb.encode: kvtest.Role has no field 'nmae'"},
        {"kvtest.Role", "{ bag = { { id = 1 }, { idd = 2 } } }", "kvtest.Item has no field 'idd' (at bag[2].idd)"},
        {"kvtest.Role", "{ [1] = 2 }", "kvtest.Role keys must be field names, got 1"},
        {"kvtest.Role", "{ name = 5 }", "field 'name': expected a string, got 5"},
        {"kvtest.Role", "{ weapon = 'sword' }", "field 'weapon': expected a table, got \"sword\""},
        {"kvtest.Role", "{ bag = { id = 1 } }", "field 'bag': expected an array"},
        {"kvtest.Role", "{ plain_ids = { 1, 'x' } }", "field 'plain_ids[2]': expected a whole number, got \"x\""},
        {"kvtest.Role", "{ stats = { hp = true } }", "field 'stats[\"hp\"]': expected a whole number, got true"},
        {"kvtest.Role", "{ stats = { [1] = 1 } }", "field 'stats[1]': expected a string, got 1"},
        {"kvtest.Role", "{ stash = { [0.5] = {} } }", "field 'stash[0.5]': expected a whole number, got 0.5"},
        {"kvtest.Role", "{ kind = 'ROGUE' }", "field 'kind': kvtest.Kind has no value named 'ROGUE'"},
        {"kvtest.Role", "{ kind = {} }", "expected a name or number of kvtest.Kind, got table"},
        {"kvtest.Role", "{ gold = 1, prize = { id = 1 } }", "both belong to the oneof 'reward'"},
        {"kvtest.Role", "(function() local t = {} t.mentor = t return t end)()", "nest deeper than 100"},
        {"kvtest.Scalars", "{ i32 = 1.5 }", "field 'i32': expected a whole number, got 1.5"},
        {"kvtest.Scalars", "{ i32 = 2^31 }", "from -2147483648 to 2147483647, got 2147483648"},
        {"kvtest.Scalars", "{ u32 = -1 }", "from 0 to 4294967295, got -1"},
        {"kvtest.Scalars", "{ u64 = -1LL }", "from 0 to 18446744073709551615, got -1"},
        {"kvtest.Scalars", "{ i64 = 9223372036854775808ULL }", "to 9223372036854775807, got 9223372036854775808"},
        {"kvtest.Scalars", "{ i64 = 0/0 }", "expected a whole number, got NaN"},
        {"kvtest.Scalars", "{ db = '1' }", "field 'db': expected a number"},
        {"kvtest.Scalars", "{ flag = 1 }", "field 'flag': expected a boolean, got 1"},
        {"kvtest.Scalars", "{ text = '\\255' }", "field 'text': the text is not valid UTF-8"},
        {"kvtest.Legacy", "{ id = 1, rank = 9 }", "field 'rank': kvtest.Rank has no value 9"},
        {"kvtest.Legacy", "{ level = 2 }", "missing required fields: id"},
        {"kvtest.Nope", "{}", "pb.encode: unknown message type 'kvtest.Nope'"},
        {"kvtest.Role", "'x'", "pb.encode: the message must be a table, got \"x\""},
    };
    for (const auto& c : cases) {
        // When the encode goes through, ErrorOf gives "(no error)", which contains none of the
        // messages, so a missing refusal fails the case.
        EXPECT_THAT(lua.ErrorOf(std::string("pb.encode('") + c.type + "', " + c.table + ")"),
                    ::testing::HasSubstr(c.message))
            << c.table;
    }
}

TEST_F(MessageCodec, RefusesBytesThatAreNoMessage) {
    // The byte 255 has its continuation bit set, so alone it is a cut tag. Tag 10 is 1 * 8 + 2, a
    // length-delimited field 1: once it announces 5 bytes and 2 follow, once its one byte is not
    // UTF-8. Tag 90 is 11 * 8 + 2, here an empty field 11 that is valid until the cut tag after
    // it. An empty string is a valid Role, but a Legacy needs its id.
    const struct {
        const char* type;
        const char* bytes;  // a Lua expression
        const char* message;
    } cases[] = {
        {"kvtest.Role", "'\\255'", "pb.decode: the bytes are not a valid kvtest.Role message"},
        {"kvtest.Role", "'\\10\\5ab'", "not a valid kvtest.Role message"},
        {"kvtest.Role", "'\\10\\1\\255'", "not a valid kvtest.Role message"},
        {"kvtest.Role", "string.rep('\\90\\0', 1) .. string.rep('\\255', 3)", "not a valid"},
        {"kvtest.Legacy", "''", "the kvtest.Legacy message lacks required fields: id"},
        {"kvtest.Role", "nil", "pb.decode: the bytes must be a string, got nil"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(lua.ErrorOf(std::string("pb.decode('") + c.type + "', " + c.bytes + ")"),
                    ::testing::HasSubstr(c.message))
            << c.bytes;
    }
}

TEST_F(MessageCodec, SurvivesCutDeepAndRandomBytes) {
    lua.SetBytes("role", protoc.Encode("kvtest.Role", kRoleText));
    // A cut can fall between two fields and still decode, so tryDecode takes either a result or an
    // error that pb.decode words itself. The deep message grows from the inside out: 200 times the
    // bytes so far are wrapped in field 11, twice the parser's default limit of 100. The fixed
    // seed makes the 300 random inputs repeatable, and each is tried on both types.
    EXPECT_EQ(lua.Run(R"(
        local function tryDecode(type, bytes)
            local ok, result = pcall(pb.decode, type, bytes)
            assert(ok or result:find("^pb.decode: "), result)
        end
        for cut = 0, #role - 1 do tryDecode("kvtest.Role", role:sub(1, cut)) end
        local deep = ""
        for level = 1, 200 do deep = wire.writer():varint(11 * 8 + 2):bytes(deep):result() end
        local ok, result = pcall(pb.decode, "kvtest.Role", deep)
        assert(not ok and result:find("not a valid"), "nesting beyond the parser's limit is refused")
        math.randomseed(3)
        for round = 1, 300 do
            local bytes = {}
            for i = 1, math.random(1, 30) do bytes[i] = math.random(0, 255) end
            tryDecode("kvtest.Role", string.char(unpack(bytes)))
            tryDecode("kvtest.Legacy", string.char(unpack(bytes)))
        end
    )"),
              "");
}

TEST_F(MessageCodec, LoadsSetsInAnyOrderAndOnTopOfEachOther) {
    google::protobuf::FileDescriptorSet set;
    ASSERT_TRUE(set.ParseFromString(*allProto));
    // With --include_imports protoc lists imports before the files that need them; reversed, a
    // file comes before its imports.
    std::reverse(set.mutable_file()->begin(), set.mutable_file()->end());
    // SetUp has loaded all schemas into the fixture's own state, so a missing import can be seen
    // just in a new one.
    LuaTestState fresh;
    fresh.SetBytes("reversed", set.SerializeAsString());
    fresh.SetBytes("kindsOnly", protoc.DescriptorSet("kinds.proto"));
    fresh.SetBytes("roleOnly", protoc.DescriptorSet("role.proto"));
    // roleOnly is refused until kinds.proto is loaded, and the failed try must not spoil the
    // second. reversed then repeats files that are already there, which is accepted for equal
    // definitions, and adds kvtest.Legacy.
    EXPECT_EQ(fresh.Run(R"(
        local pb = require("pb")
        local ok, message = pcall(pb.load, roleOnly)
        assert(not ok and message:find("pb.load: cannot load role.proto: its import kinds.proto is neither"), message)
        assert(pb.load(kindsOnly) and pb.load(roleOnly) and pb.load(reversed))
        assert(pb.decode("kvtest.Legacy", pb.encode("kvtest.Legacy", { id = 2 })).id == 2)
    )"),
              "");
}

TEST_F(MessageCodec, RefusesBrokenOrConflictingSets) {
    google::protobuf::FileDescriptorSet conflicting;
    auto* file = conflicting.add_file();
    // Same file name and package as the kinds.proto that SetUp loaded, but other content, so the
    // two clash.
    file->set_name("kinds.proto");
    file->set_package("kvtest");
    file->add_message_type()->set_name("Other");
    lua.SetBytes("conflicting", conflicting.SerializeAsString());
    // bytes is a Lua expression: conflicting is the global set above, while the first case is a
    // quoted string.
    const struct {
        const char* bytes;
        const char* message;
    } cases[] = {
        {"'not a descriptor set'", "pb.load: the bytes are not a serialized descriptor set"},
        {"conflicting", "pb.load: cannot load kinds.proto"},
        {"42", "pb.load: the descriptor set must be a string, got 42"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(lua.ErrorOf(std::string("pb.load(") + c.bytes + ")"), ::testing::HasSubstr(c.message)) << c.bytes;
    }
    // The refused loads must leave the types from SetUp usable.
    EXPECT_EQ(lua.Run("assert(pb.decode('kvtest.Role', pb.encode('kvtest.Role', { kind = 'MAGE' })).kind == 'MAGE')"),
              "");
}

}  // namespace
}  // namespace kv::script
