/*
 * Carries code and bytes between the codec tests and a Lua state: SetBytes fills a global, Run
 * executes a chunk, Bytes reads a global back. The state lives as long as the object, so globals
 * outlast a Run.
 */
#include "script/codecs/lua_test_state.h"

#include "script/codecs/codecs.h"

#include <lua.hpp>

namespace kv::script {

LuaTestState::LuaTestState() : m_state(luaL_newstate()) {
    luaL_openlibs(m_state);
    OpenCodecs(m_state);
}

LuaTestState::~LuaTestState() { lua_close(m_state); }

std::string LuaTestState::Run(std::string_view code) {
    std::string error;
    // Either call leaves one error value on the stack when it fails; the || keeps a chunk that did
    // not load from being called.
    if (luaL_loadbuffer(m_state, code.data(), code.size(), "=test") != 0 || lua_pcall(m_state, 0, 0, 0) != 0) {
        const char* message = lua_tostring(m_state, -1);
        error = message ? message : "(error without a message)";
        lua_pop(m_state, 1);
    }
    return error;
}

std::string LuaTestState::ErrorOf(std::string_view code) {
    std::string error = Run(code);
    return error.empty() ? "(no error)" : error;
}

void LuaTestState::SetBytes(const char* name, std::string_view bytes) {
    lua_pushlstring(m_state, bytes.data(), bytes.size());
    lua_setglobal(m_state, name);
}

std::string LuaTestState::Bytes(const char* name) {
    lua_getglobal(m_state, name);
    std::string bytes;
    // lua_tolstring would turn a number into a string, so the type is checked first.
    if (lua_type(m_state, -1) == LUA_TSTRING) {
        size_t size = 0;
        const char* data = lua_tolstring(m_state, -1, &size);
        bytes.assign(data, size);
    }
    lua_pop(m_state, 1);
    return bytes;
}

std::string BytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

}  // namespace kv::script
