#pragma once

struct lua_State;

/// The message codecs that scripts require: "pb" (tables to and from Protocol Buffers messages by a loaded descriptor
/// set), "protobuf.c" (the wire primitives) and "sproto.core" (zero-byte packing). Each opener pushes its module
/// table, records it in package.loaded under its name and returns 1.
extern "C" {
int luaopen_pb(lua_State* L);
int luaopen_protobuf_c(lua_State* L);
int luaopen_sproto_core(lua_State* L);
}

namespace kv::script {

/// Puts the three openers in package.preload under "pb", "protobuf.c" and "sproto.core", so that a script's
/// require opens each on first use. Raises kv::Error when the state's package library is not open.
void OpenCodecs(lua_State* L);

}  // namespace kv::script
