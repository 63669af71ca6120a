#include "script/codecs/lua_int64.h"

#include "base/error.h"
#include "base/text.h"
#include "script/codecs/lua_boundary.h"

#include <cmath>

namespace kv::script {
namespace {

constexpr uint64_t kExactLimit = uint64_t{1} << 53;
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// Boxed 64-bit integers are only reachable through the ffi, so their reading and making is left to two small Lua
// functions, built on first use and kept in the registry. Each half travels as an exact Lua number.
constexpr const char kHelperSource[] = R"lua(
local ffi = require("ffi")
local int64_t, uint64_t = ffi.typeof("int64_t"), ffi.typeof("uint64_t")
local word = 4294967296ULL
local function split(value)
    local signed
    if ffi.istype(int64_t, value) then signed = true
    elseif ffi.istype(uint64_t, value) then signed = false
    else return nil end
    local bits = ffi.cast(uint64_t, value)
    return signed, tonumber(bits / word), tonumber(bits % word)
end
local function join(signed, high, low)
    local bits = ffi.cast(uint64_t, high) * word + low
    if signed then return ffi.cast(int64_t, bits) end
    return bits
end
return { split = split, join = join }
)lua";

const char kHelperKey = 0;

// Pushes the helper function of that name.
void PushHelper(lua_State* L, const char* name) {
    lua_pushlightuserdata(L, const_cast<char*>(&kHelperKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        if (luaL_loadbuffer(L, kHelperSource, sizeof kHelperSource - 1, "=int64") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string reason = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
            lua_pop(L, 1);
            throw Error("64-bit integers need the ffi module: {}", reason);
        }
        lua_pushlightuserdata(L, const_cast<char*>(&kHelperKey));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
}

void CallHelper(lua_State* L, int arguments, int results) {
    if (lua_pcall(L, arguments, results, 0) != 0) {
        std::string reason = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
        lua_pop(L, 1);
        throw Error("64-bit integer conversion failed: {}", reason);
    }
}

WholeNumber FromNumber(double value) {
    if (!std::isfinite(value) || std::floor(value) != value)
        throw Error("expected a whole number, got {}", text::NumberText(value));
    if (value < -kTwoTo63 || value >= kTwoTo64)
        throw Error("{} is beyond the 64-bit integers", text::NumberText(value));
    if (value < 0) return {true, static_cast<uint64_t>(-value)};
    return {false, static_cast<uint64_t>(value)};
}

WholeNumber FromBoxed(lua_State* L, int index) {
    lua_checkstack(L, 4);
    PushHelper(L, "split");
    lua_pushvalue(L, index);
    CallHelper(L, 1, 3);
    if (lua_isnil(L, -3)) {
        lua_pop(L, 3);
        throw Error("expected a whole number, got {}", Describe(L, index));
    }
    bool isSigned = lua_toboolean(L, -3);
    uint64_t bits = (static_cast<uint64_t>(lua_tonumber(L, -2)) << 32) | static_cast<uint64_t>(lua_tonumber(L, -1));
    lua_pop(L, 3);
    if (isSigned && static_cast<int64_t>(bits) < 0) return {true, uint64_t{0} - bits};
    return {false, bits};
}

void PushBoxed(lua_State* L, bool isSigned, uint64_t bits) {
    lua_checkstack(L, 4);
    PushHelper(L, "join");
    lua_pushboolean(L, isSigned);
    lua_pushnumber(L, static_cast<double>(bits >> 32));
    lua_pushnumber(L, static_cast<double>(bits & 0xffffffffu));
    CallHelper(L, 3, 1);
}

std::string RangeText(int64_t min, uint64_t max) { return fmt::format("from {} to {}", min, max); }

}  // namespace

std::string WholeNumber::Text() const {
    return negative ? fmt::format("-{}", magnitude) : fmt::format("{}", magnitude);
}

WholeNumber ToWholeNumber(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TNUMBER) return FromNumber(lua_tonumber(L, index));
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;  // the helper call pushes
    return FromBoxed(L, index);
}

int64_t ToSignedInRange(lua_State* L, int index, int64_t min, int64_t max) {
    WholeNumber number = ToWholeNumber(L, index);
    // The magnitude of min, computed without overflowing at INT64_MIN.
    uint64_t lowest = uint64_t{0} - static_cast<uint64_t>(min);
    bool inRange = number.negative ? number.magnitude <= lowest : number.magnitude <= static_cast<uint64_t>(max);
    if (!inRange)
        throw Error("expected a whole number {}, got {}", RangeText(min, static_cast<uint64_t>(max)), number.Text());
    return number.negative ? static_cast<int64_t>(uint64_t{0} - number.magnitude)
                           : static_cast<int64_t>(number.magnitude);
}

uint64_t ToUnsignedInRange(lua_State* L, int index, uint64_t max) {
    WholeNumber number = ToWholeNumber(L, index);
    if ((number.negative && number.magnitude != 0) || number.magnitude > max)
        throw Error("expected a whole number {}, got {}", RangeText(0, max), number.Text());
    return number.magnitude;
}

uint64_t ToBits64(lua_State* L, int index) {
    WholeNumber number = ToWholeNumber(L, index);
    if (number.negative) {
        if (number.magnitude > (uint64_t{1} << 63))
            throw Error("expected a whole number from -2^63 to 2^64 - 1, got {}", number.Text());
        return uint64_t{0} - number.magnitude;
    }
    return number.magnitude;
}

uint32_t ToBits32(lua_State* L, int index) {
    WholeNumber number = ToWholeNumber(L, index);
    bool inRange = number.negative ? number.magnitude <= (uint64_t{1} << 31) : number.magnitude <= 0xffffffffu;
    if (!inRange) throw Error("expected a whole number from -2^31 to 2^32 - 1, got {}", number.Text());
    return static_cast<uint32_t>(number.negative ? uint64_t{0} - number.magnitude : number.magnitude);
}

void PushInt64(lua_State* L, int64_t value) {
    uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (magnitude <= kExactLimit)
        lua_pushnumber(L, static_cast<double>(value));
    else
        PushBoxed(L, true, static_cast<uint64_t>(value));
}

void PushUInt64(lua_State* L, uint64_t value) {
    if (value <= kExactLimit)
        lua_pushnumber(L, static_cast<double>(value));
    else
        PushBoxed(L, false, value);
}

}  // namespace kv::script
