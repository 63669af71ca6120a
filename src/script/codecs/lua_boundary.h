#pragma once

#include <lua.hpp>

#include <exception>
#include <string>
#include <string_view>

/// What the codec bindings share at the edge between C++ and Lua.
namespace kv::script {

/// Runs a binding and turns a C++ exception into a Lua error led by the binding's name, its first upvalue (see
/// AddFunctions). The error is raised once the exception is gone, so no C++ object is left behind by its jump.
template <int (*Body)(lua_State*)>
int Guarded(lua_State* L) {
    try {
        return Body(L);
    } catch (const std::exception& error) {
        lua_pushfstring(L, "%s: %s", lua_tostring(L, lua_upvalueindex(1)), error.what());
    }
    return lua_error(L);
}

/// Sets each function into the table on top of the stack as a closure whose first upvalue is "prefix" followed
/// by the function's name. When shared is a stack index, that value becomes every closure's second upvalue.
void AddFunctions(lua_State* L, const char* prefix, const luaL_Reg* functions, int shared = 0);

/// Leaves the module table on the stack and records it in package.loaded[name], so that an opener called
/// directly and a later require give the same module.
void FinishModule(lua_State* L, const char* name);

/// The string at a stack index, without the number-to-string coercion; raises kv::Error naming the argument.
std::string_view CheckBytes(lua_State* L, int index, std::string_view what);

/// A short description of a script value for error messages: numbers and short strings as they are, else the type.
std::string Describe(lua_State* L, int index);

}  // namespace kv::script
