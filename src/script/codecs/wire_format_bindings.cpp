// "protobuf.c": the wire primitives for scripts. A writer collects values; the readers take a byte string and a
// position (1 for its first byte) and give the value and the position after it.

#include "base/error.h"
#include "script/codecs/codecs.h"
#include "script/codecs/lua_boundary.h"
#include "script/codecs/lua_int64.h"
#include "script/codecs/wire_format.h"

#include <new>

namespace kv::script {
namespace {

constexpr const char kWriterType[] = "protobuf.c.writer";

// Raises a Lua error unless argument 1 is a userdata carrying the writer metatable, so the cast is
// reached only for writers.
WireWriter& Self(lua_State* L) { return *static_cast<WireWriter*>(luaL_checkudata(L, 1, kWriterType)); }

// Tests the exact type because lua_tonumber would also convert numeric strings: "12" is refused
// here.
double CheckNumber(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) throw Error("expected a number, got {}", Describe(L, index));
    return lua_tonumber(L, index);
}

// Each writing method gives the writer back, so that calls can be chained.
template <void (*Write)(lua_State*, WireWriter&)>
int WriteMethod(lua_State* L) {
    // The value is converted before the writer is touched, so an argument that is refused leaves
    // the collected bytes as they were.
    Write(L, Self(L));
    lua_settop(L, 1);
    return 1;
}

void WriteVarint(lua_State* L, WireWriter& writer) { writer.Varint(ToBits64(L, 2)); }
void WriteZigzag(lua_State* L, WireWriter& writer) { writer.Zigzag(ToInteger<int64_t>(L, 2)); }
void WriteFixed32(lua_State* L, WireWriter& writer) { writer.Fixed32(ToBits32(L, 2)); }
void WriteFixed64(lua_State* L, WireWriter& writer) { writer.Fixed64(ToBits64(L, 2)); }
// Rounds to single precision, so a script number such as 0.1 does not read back exactly.
void WriteFloat(lua_State* L, WireWriter& writer) { writer.Float(static_cast<float>(CheckNumber(L, 2))); }
void WriteDouble(lua_State* L, WireWriter& writer) { writer.Double(CheckNumber(L, 2)); }
void WriteBytes(lua_State* L, WireWriter& writer) { writer.Bytes(CheckBytes(L, 2, "the value")); }

int Result(lua_State* L) {
    const std::string& data = Self(L).Data();
    // Lua makes its own copy, with an explicit length so that zero bytes survive. The writer keeps
    // its content and can go on collecting until it is cleared.
    lua_pushlstring(L, data.data(), data.size());
    return 1;
}

int Size(lua_State* L) {
    lua_pushnumber(L, static_cast<double>(Self(L).Data().size()));
    return 1;
}

int Clear(lua_State* L) {
    Self(L).Clear();
    lua_settop(L, 1);
    return 1;
}

// Lua frees the userdata block itself but knows nothing of the std::string inside, so the
// destructor has to run here.
int Collect(lua_State* L) {
    static_cast<WireWriter*>(lua_touserdata(L, 1))->~WireWriter();
    return 0;
}

int NewWriter(lua_State* L) {
    void* memory = lua_newuserdata(L, sizeof(WireWriter));
    // The writer is constructed before the metatable is attached. In the other order a collection
    // in between could run the destructor on raw memory.
    new (memory) WireWriter();
    luaL_getmetatable(L, kWriterType);
    lua_setmetatable(L, -2);
    return 1;
}

// The reader over argument 1 at the position of argument 2, which defaults to 1.
WireReader ReaderAt(lua_State* L) {
    std::string_view data = CheckBytes(L, 1, "the data");
    if (lua_isnoneornil(L, 2)) return WireReader(data, 0);
    // The limit is one past the last byte, the position a read gives back after consuming
    // everything. For 3 bytes, position 4 becomes offset 3, which the reader accepts, though a
    // read there fails because nothing follows.
    uint64_t position = ToUnsignedInRange(L, 2, data.size() + 1);
    // Zero has to be caught before the subtraction below, which would wrap around to a huge
    // offset.
    if (position == 0) throw Error("positions start at 1");
    return WireReader(data, position - 1);
}

// Builds one script function per primitive at compile time from the reading method and the
// matching push. A fresh reader serves each call, so no state is kept between calls and the script
// carries the position. Reading the varint bytes 0xAC 0x02 at position 1 gives 300 and 3.
template <typename T, T (WireReader::*Read)(), void (*Push)(lua_State*, T)>
int ReadFunction(lua_State* L) {
    WireReader reader = ReaderAt(L);
    T value = (reader.*Read)();
    Push(L, value);
    lua_pushnumber(L, static_cast<double>(reader.Offset() + 1));
    return 2;
}

void PushNumber(lua_State* L, double value) { lua_pushnumber(L, value); }
void PushFloat(lua_State* L, float value) { lua_pushnumber(L, value); }
// A double holds every 32-bit value exactly; the 64-bit readers go through PushUInt64 and
// PushInt64 instead.
void PushFixed32(lua_State* L, uint32_t value) { lua_pushnumber(L, value); }
void PushBytes(lua_State* L, std::string_view bytes) { lua_pushlstring(L, bytes.data(), bytes.size()); }

const luaL_Reg kWriterMethods[] = {
    {"varint", Guarded<WriteMethod<WriteVarint>>},
    {"zigzag", Guarded<WriteMethod<WriteZigzag>>},
    {"fixed32", Guarded<WriteMethod<WriteFixed32>>},
    {"fixed64", Guarded<WriteMethod<WriteFixed64>>},
    {"float", Guarded<WriteMethod<WriteFloat>>},
    {"double", Guarded<WriteMethod<WriteDouble>>},
    {"bytes", Guarded<WriteMethod<WriteBytes>>},
    {"result", Guarded<Result>},
    {"size", Guarded<Size>},
    {"clear", Guarded<Clear>},
    {nullptr, nullptr},
};

const luaL_Reg kFunctions[] = {
    {"writer", Guarded<NewWriter>},
    {"read_varint", Guarded<ReadFunction<uint64_t, &WireReader::Varint, PushUInt64>>},
    {"read_zigzag", Guarded<ReadFunction<int64_t, &WireReader::Zigzag, PushInt64>>},
    {"read_fixed32", Guarded<ReadFunction<uint32_t, &WireReader::Fixed32, PushFixed32>>},
    {"read_fixed64", Guarded<ReadFunction<uint64_t, &WireReader::Fixed64, PushUInt64>>},
    {"read_float", Guarded<ReadFunction<float, &WireReader::Float, PushFloat>>},
    {"read_double", Guarded<ReadFunction<double, &WireReader::Double, PushNumber>>},
    {"read_bytes", Guarded<ReadFunction<std::string_view, &WireReader::Bytes, PushBytes>>},
    {nullptr, nullptr},
};

}  // namespace
}  // namespace kv::script

extern "C" int luaopen_protobuf_c(lua_State* L) {
    using namespace kv::script;
    // The metatable is left on the stack whether it was just created or already registered, so the
    // pop after the block is needed in both cases, while the methods are filled in only once per
    // Lua state.
    if (luaL_newmetatable(L, kWriterType)) {
        lua_newtable(L);
        AddFunctions(L, "protobuf.c writer:", kWriterMethods);
        lua_setfield(L, -2, "__index");
        // The finalizer is set on the metatable and not among the methods, so it cannot be reached
        // as a method of a writer.
        lua_pushcfunction(L, Collect);
        lua_setfield(L, -2, "__gc");
    }
    lua_pop(L, 1);
    lua_newtable(L);
    AddFunctions(L, "protobuf.c.", kFunctions);
    FinishModule(L, "protobuf.c");
    return 1;
}
