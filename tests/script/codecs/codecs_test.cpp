/*
 * Checks that the codec modules open on their first require, that calling an opener directly
 * yields the module require returns, and that OpenCodecs throws on a state without the package
 * library. Lua assertions run through LuaTestState, where an empty string from Run means success.
 */
#include "script/codecs/codecs.h"
#include "base/error.h"
#include "script/codecs/lua_test_state.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace kv::script {
namespace {

TEST(OpenCodecs, PreloadsEachModuleOnceUnderItsName) {
    LuaTestState lua;
    EXPECT_EQ(lua.Run(R"(
        for _, name in ipairs({"pb", "protobuf.c", "sproto.core"}) do
            assert(package.loaded[name] == nil, name .. " opened before its require")
            local module = require(name)
            assert(type(module) == "table" and require(name) == module, name)
        end
        assert(type(require("pb").encode) == "function")
        assert(type(require("protobuf.c").read_varint) == "function")
        assert(type(require("sproto.core").unpack) == "function")
    )"),
              "");
}

TEST(OpenCodecs, AnOpenerCalledDirectlyIsWhatRequireGives) {
    LuaTestState lua;
    for (lua_CFunction opener : {luaopen_pb, luaopen_protobuf_c, luaopen_sproto_core}) {
        lua_pushcfunction(lua.get(), opener);
        // The protected call turns a Lua error in the opener into a status instead of a panic.
        ASSERT_EQ(lua_pcall(lua.get(), 0, 1, 0), 0);
        lua_setglobal(lua.get(), "opened");
        EXPECT_EQ(lua.Run(R"(
            for _, name in ipairs({"pb", "protobuf.c", "sproto.core"}) do
                if package.loaded[name] == opened then assert(require(name) == opened) return end
            end
            error("the opened module is not in package.loaded")
        )"),
                  "");
    }
}

TEST(OpenCodecs, RefusesAStateWithoutThePackageLibrary) {
    // luaL_newstate loads no libraries, so package is absent. The refusal must also leave the
    // stack empty.
    lua_State* bare = luaL_newstate();
    EXPECT_THROW(OpenCodecs(bare), Error);
    EXPECT_EQ(lua_gettop(bare), 0);
    lua_close(bare);
}

}  // namespace
}  // namespace kv::script
