#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

struct lua_State;

namespace kv::script {

/// A fresh Lua state with the standard libraries open and the codecs preloaded, for tests that run real Lua.
class LuaTestState {
public:
    LuaTestState();
    ~LuaTestState();
    LuaTestState(const LuaTestState&) = delete;
    LuaTestState& operator=(const LuaTestState&) = delete;

    /// Runs a chunk; gives its error message, or nothing when it ran through.
    std::string Run(std::string_view code);
    /// The error message of a chunk that should fail, or "(no error)".
    std::string ErrorOf(std::string_view code);
    /// Sets a global to a byte string, zero bytes and all.
    void SetBytes(const char* name, std::string_view bytes);
    /// The global's bytes; empty when it is not a string.
    std::string Bytes(const char* name);

    lua_State* get() const { return m_state; }

private:
    lua_State* m_state;
};

/// A byte string from byte values.
std::string BytesOf(std::initializer_list<int> values);

}  // namespace kv::script
