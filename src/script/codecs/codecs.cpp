#include "script/codecs/codecs.h"

#include "base/error.h"

#include <lua.hpp>

namespace kv::script {

void OpenCodecs(lua_State* L) {
    int top = lua_gettop(L);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) lua_getfield(L, -1, "preload");
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        throw Error("the message codecs need the package library's preload table");
    }
    lua_pushcfunction(L, luaopen_pb);
    lua_setfield(L, -2, "pb");
    lua_pushcfunction(L, luaopen_protobuf_c);
    lua_setfield(L, -2, "protobuf.c");
    lua_pushcfunction(L, luaopen_sproto_core);
    lua_setfield(L, -2, "sproto.core");
    lua_settop(L, top);
}

}  // namespace kv::script
