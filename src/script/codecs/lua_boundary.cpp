#include "script/codecs/lua_boundary.h"

#include "base/error.h"
#include "base/text.h"

namespace kv::script {

void FinishModule(lua_State* L, const char* name) {
    // package.loaded is the registry's _LOADED table in Lua 5.1.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

void AddFunctions(lua_State* L, const char* prefix, const luaL_Reg* functions, int shared) {
    if (shared < 0) shared = lua_gettop(L) + shared + 1;  // the table is pushed above it
    for (const luaL_Reg* function = functions; function->name; ++function) {
        lua_pushfstring(L, "%s%s", prefix, function->name);
        if (shared != 0) lua_pushvalue(L, shared);
        lua_pushcclosure(L, function->func, shared != 0 ? 2 : 1);
        lua_setfield(L, -2, function->name);
    }
}

std::string_view CheckBytes(lua_State* L, int index, std::string_view what) {
    if (lua_type(L, index) != LUA_TSTRING) throw Error("{} must be a string, got {}", what, Describe(L, index));
    size_t size = 0;
    const char* data = lua_tolstring(L, index, &size);
    return {data, size};
}

std::string Describe(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNUMBER: return text::NumberText(lua_tonumber(L, index));
        case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TSTRING: {
            size_t size = 0;
            const char* data = lua_tolstring(L, index, &size);
            constexpr size_t kShown = 24;
            if (size > kShown || !text::IsValidUtf8({data, size})) return fmt::format("a string of {} bytes", size);
            return fmt::format("\"{}\"", std::string_view(data, size));
        }
        default: return luaL_typename(L, index);
    }
}

}  // namespace kv::script
