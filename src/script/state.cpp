/*
 * Builds a LuaJIT state and runs scripts in it. The constructor opens the libraries, makes
 * require, dofile and loadfile read through loader callbacks, and runs a Lua prelude whose
 * factories supply the index functions of bound classes. Chunks run from C++ get a traceback
 * handler below them on the stack, and dotted names are resolved in protected mode, so a failing
 * metamethod comes back as a result and not as a panic. C functions called by Lua find the
 * StateCore through a pointer in the registry, which therefore has to be set before scripts run.
 */
#include "script/state.h"

#include "base/log.h"
#include "script/codecs/codecs.h"
#include "script/state_core.h"

#include <algorithm>
#include <cstring>

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
}

namespace kv::script {

// The base is built first and copies the message, so moving it into the member afterwards is fine.
// what() carries both texts, while the members keep them apart.
ScriptError::ScriptError(std::string message, std::string traceback)
    : Error(traceback.empty() ? message : message + "\n" + traceback),
      m_message(std::move(message)),
      m_traceback(std::move(traceback)) {}

namespace {

// The registry key of the StateCore pointer. Coroutines share the registry, so the lookup works
// from each of them.
constexpr const char* kCoreKey = "korvalesta.state";

// Helpers of the runtime written in Lua: boxing of 64-bit integers and the index functions of bound classes.
constexpr const char* kPrelude = R"lua(
local ffi = require("ffi")
local rawget, rawset, error, tostring = rawget, rawset, error, tostring
local int64, uint64 = ffi.typeof("int64_t"), ffi.typeof("uint64_t")
local pointer = ffi.typeof("const int64_t*")
local cast, istype = ffi.cast, ffi.istype

local function box(p) return int64(cast(pointer, p)[0]) end
local function kind(v)
    if istype(int64, v) then return 1 elseif istype(uint64, v) then return 2 end
    return 0
end

local function index(methods, getters, n)
    local m1, g1 = methods[1], getters[1]
    return function(self, key)
        local v = rawget(m1, key)
        if v ~= nil then return v end
        local g = rawget(g1, key)
        if g ~= nil then return g(self) end
        for i = 2, n do
            v = rawget(methods[i], key)
            if v ~= nil then return v end
            g = rawget(getters[i], key)
            if g ~= nil then return g(self) end
        end
        return nil
    end
end

local function newindex(setters, getters, n, name)
    return function(self, key, value)
        for i = 1, n do
            local s = rawget(setters[i], key)
            if s ~= nil then return s(self, value) end
        end
        for i = 1, n do
            if rawget(getters[i], key) ~= nil then error(name .. "." .. tostring(key) .. " is read-only", 2) end
        end
        error(name .. " has no member '" .. tostring(key) .. "'", 2)
    end
end

local function staticindex(getters, bases, n)
    return function(_, key)
        local g = rawget(getters, key)
        if g ~= nil then return g() end
        for i = 1, n do
            local v = bases[i][key]
            if v ~= nil then return v end
        end
        return nil
    end
end

local function staticnewindex(setters, getters, name)
    return function(t, key, value)
        local s = rawget(setters, key)
        if s ~= nil then return s(value) end
        if rawget(getters, key) ~= nil then error(name .. "." .. tostring(key) .. " is read-only", 2) end
        rawset(t, key, value)
    end
end

return box, kind, index, newindex, staticindex, staticnewindex
)lua";

// The pointer is used without a test, so L must belong to a State; State::Of is the lookup that
// answers null for other states.
StateCore& CoreOf(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kCoreKey);
    auto* core = static_cast<StateCore*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *core;
}

/// The message handler of every protected call: the message and the traceback below it.
int Traceback(lua_State* L) {
    // A number converts as well, so error(42) gives "42". Tables and other values give null here,
    // and then __tostring is tried before the type name is used.
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1))
            message = lua_tostring(L, -1);
        else
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 leaves this handler out of the traceback.
    luaL_traceback(L, L, message, 1);
    return 1;
}

/// ".lua" is appended to a name without an extension after its last "/".
std::string WithExtension(std::string_view name) {
    // Only the part after the last slash is searched for a dot: "v1.2/main" becomes
    // "v1.2/main.lua", while "ui/main.txt" stays as it is.
    auto slash = name.rfind('/');
    auto last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    auto dot = last.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < last.size()) return std::string(name);
    return std::string(name) + ".lua";
}

/// Calls a loader at the boundary: its exception becomes a Lua error; pushes the bytes or nothing.
bool CallLoader(lua_State* L, const State::Loader& loader, const std::string& name) {
    bool failed = false;
    bool found = false;
    {
        try {
            // An empty loader counts as a script that was not found.
            std::optional<std::string> bytes = loader ? loader(name) : std::nullopt;
            if (bytes) {
                lua_pushlstring(L, bytes->data(), bytes->size());
                found = true;
            }
        } catch (const std::exception& e) {
            lua_pushfstring(L, "reading %s: %s", name.c_str(), e.what());
            failed = true;
        }
    }
    // Raised only here, after the block has destroyed the bytes and the exception, which a jump
    // out of the handler could skip. On true exactly one value was pushed, on false none.
    if (failed) lua_error(L);
    return found;
}

/// Loads the bytes on top as a chunk named after the script; replaces them with the chunk or raises.
void LoadChunk(lua_State* L, const std::string& name) {
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    // The "@" tells Lua that the chunk name is a file name, so messages read "ui/main.lua:12:" and
    // do not quote the source.
    const std::string chunkName = "@" + name;
    if (luaL_loadbuffer(L, bytes, length, chunkName.c_str()) != 0) lua_error(L);
    // The chunk was pushed above the bytes; removing the entry below it leaves the chunk alone in
    // their place.
    lua_remove(L, -2);
}

/// The searcher of require: the code cache, through the require loader.
int SearchCodeCache(lua_State* L) {
    StateCore& core = CoreOf(L);
    const std::string name = WithExtension(luaL_checkstring(L, 1));
    // Without a loader of its own, require reads through the same one as dofile.
    if (!CallLoader(L, core.requireLoader ? core.requireLoader : core.loader, name)) {
        // A searcher that finds nothing returns a string, which require adds to its final error
        // message. A function, as returned below, is the loader that require then calls.
        lua_pushfstring(L, "\n\tno script '%s' in the code cache", name.c_str());
        return 1;
    }
    LoadChunk(L, name);
    return 1;
}

int ScriptDoFile(lua_State* L) {
    StateCore& core = CoreOf(L);
    const std::string name = WithExtension(luaL_checkstring(L, 1));
    if (!CallLoader(L, core.loader, name)) return luaL_error(L, "Load lua file failed: %s", name.c_str());
    LoadChunk(L, name);
    // Counts what lies below the chunk, so that only the chunk's own results are returned. For
    // dofile("a") the top is 2 and base is 1; if the chunk returns three values, the top becomes 4
    // and 3 are returned.
    const int base = lua_gettop(L) - 1;
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

/// loadfile reads through the loader too: nil and a message when there is no such script, as Lua's own does.
int ScriptLoadFile(lua_State* L) {
    StateCore& core = CoreOf(L);
    const std::string name = WithExtension(luaL_checkstring(L, 1));
    if (!CallLoader(L, core.loader, name)) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot read %s", name.c_str());
        return 2;
    }
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    const std::string chunkName = "@" + name;
    if (luaL_loadbuffer(L, bytes, length, chunkName.c_str()) != 0) {
        lua_pushnil(L);
        // Puts nil below the error message, so the script receives nil, message. The bytes still
        // lie beneath, but only the top two values are returned.
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

/// print writes one line to the engine log.
int ScriptPrint(lua_State* L) {
    const int n = lua_gettop(L);
    std::string line;
    // Looked up at each print, so a tostring replaced by a script is used. It stays at index n +
    // 1, and the loop copies it for each argument.
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, n + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (!text) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line += '\t';
        // The text belongs to the Lua string, so it is copied into the line before that string is
        // popped.
        line.append(text, length);
        lua_pop(L, 1);
    }
    log::Info(line);
    return 0;
}

int OpenSocketCore(lua_State* L) { return luaopen_socket_core(L); }

void Preload(lua_State* L, const char* name, lua_CFunction opener) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, opener);
    // The opener is only stored here; it runs when a script first requires the name.
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

/// require searches package.preload and then the code cache; no file-system search remains.
void InstallSearchers(lua_State* L) {
    lua_getglobal(L, "package");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "path");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 1);  // the preload searcher
    // A fresh table takes the place of package.loaders, which drops the standard searchers for Lua
    // files and C libraries. Slot 1 gets the old preload searcher, so preloaded modules win over
    // scripts of the same name.
    lua_newtable(L);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, SearchCodeCache);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "loaders");
    lua_pop(L, 2);
}

void RunPrelude(StateCore& core) {
    lua_State* L = core.L;
    // On success the six functions returned by the prelude are on the stack, the last one on top.
    if (luaL_loadbuffer(L, kPrelude, std::strlen(kPrelude), "=runtime") != 0 || lua_pcall(L, 0, 6, 0) != 0)
        throw Error("the runtime's prelude failed: {}", lua_tostring(L, -1));
    // Each luaL_ref pops the top value, so the references are taken in the reverse of the
    // prelude's return order: staticnewindex first, box last. A change to that return line has to
    // be matched here and in the result count of lua_pcall.
    core.staticNewIndexFactoryRef = luaL_ref(L, LUA_REGISTRYINDEX);
    core.staticIndexFactoryRef = luaL_ref(L, LUA_REGISTRYINDEX);
    core.newIndexFactoryRef = luaL_ref(L, LUA_REGISTRYINDEX);
    core.indexFactoryRef = luaL_ref(L, LUA_REGISTRYINDEX);
    core.int64KindRef = luaL_ref(L, LUA_REGISTRYINDEX);
    core.int64BoxRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

void MakeRuntimeTables(StateCore& core) {
    lua_State* L = core.L;
    lua_pushcfunction(L, Traceback);
    core.tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);  // slot -> userdata, weak so that the scripts alone keep instances alive
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    core.weakInstancesRef = luaL_ref(L, LUA_REGISTRYINDEX);
    for (int i = 0; i < 5; ++i) {
        // Each table is its own __index, so it can serve as a metatable and hold the methods too.
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
        core.valueTypeTables[i] = lua_topointer(L, -1);  // the registry keeps it, and tables never move
        core.valueTypeRefs[i] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    for (int i = 0; i < 4; ++i) {
        // Takes one letter of the literal: i = 2 stores "z" here and "b" for colors. With the
        // references, the runtime can push a field name without building the string again.
        lua_pushlstring(L, &"xyzw"[i], 1);
        core.vectorFieldRefs[i] = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pushlstring(L, &"rgba"[i], 1);
        core.colorFieldRefs[i] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

/// Resolves a dotted name to the value it names, pushed; nil when a step is missing.
void PushDotted(lua_State* L, std::string_view name, bool rawLast) {
    auto last = name.rfind('.');
    // A name without a dot, or whose only dot comes first, is a single key of the global table. It
    // is read with metamethods, whatever rawLast says.
    if (last == std::string_view::npos || last == 0) {
        lua_pushlstring(L, name.data(), name.size());
        lua_gettable(L, LUA_GLOBALSINDEX);
        return;
    }
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::string_view path = name.substr(0, last);
    // Walks all steps but the last, keeping one value on the stack. For "a.b.c" the path is "a.b":
    // the loop replaces the globals by a, then a by b, and c is read after it.
    while (true) {
        auto dot = path.find('.');
        auto step = path.substr(0, dot);
        lua_pushlstring(L, step.data(), step.size());
        lua_gettable(L, -2);
        lua_remove(L, -2);
        // Only tables are walked through; a step that gives nil, a userdata or another value ends
        // the search with nil.
        if (lua_type(L, -1) != LUA_TTABLE) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        if (dot == std::string_view::npos) break;
        path = path.substr(dot + 1);
    }
    auto field = name.substr(last + 1);
    lua_pushlstring(L, field.data(), field.size());
    // A raw read sees only what the table itself holds, so a function inherited through __index is
    // not found this way.
    if (rawLast)
        lua_rawget(L, -2);
    else
        lua_gettable(L, -2);
    lua_remove(L, -2);
}

struct DottedLookup {
    std::string_view name;
    bool rawLast;
};

int PushDottedProtected(lua_State* L) {
    auto* lookup = static_cast<const DottedLookup*>(lua_touserdata(L, 1));
    PushDotted(L, lookup->name, lookup->rawLast);
    return 1;
}

/// Resolves a dotted name in protected mode, since a table on the way may have metamethods that fail (a strict
/// global table, say): the value is pushed, or nil and false is returned with the error text in `error`.
bool PushResolved(lua_State* L, std::string_view name, bool rawLast, std::string* error) {
    // Lives on this C++ stack, and Lua gets just its address; that holds because the protected
    // call ends before this function returns.
    DottedLookup lookup{name, rawLast};
    lua_pushcfunction(L, PushDottedProtected);
    lua_pushlightuserdata(L, &lookup);
    // Either way the stack grows by exactly one value, the result or nil, so callers can restore
    // it in the same manner.
    if (lua_pcall(L, 1, 1, 0) == 0) return true;
    if (error) *error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "error while resolving the name";
    lua_pop(L, 1);
    lua_pushnil(L);
    return false;
}

}  // namespace

State::State(Loader loader) : State(Options{std::move(loader), {}}) {}

State::State(Options options) : m_core(std::make_shared<StateCore>()) {
    StateCore& core = *m_core;
    core.self = m_core;
    core.owner = this;
    core.loader = std::move(options.loader);
    core.requireLoader = std::move(options.requireLoader);
    core.L = luaL_newstate();
    if (!core.L) throw Error("the script state could not be made");
    lua_State* L = core.L;
    lua_pushlightuserdata(L, &core);
    // Stored before the functions that call CoreOf are installed, since they use the pointer
    // without a test.
    lua_setfield(L, LUA_REGISTRYINDEX, kCoreKey);
    luaL_openlibs(L);
    // Has to follow luaL_openlibs, which creates the package table it changes. The replacements of
    // print, dofile and loadfile come later for the same reason: opening the libraries would
    // overwrite them.
    InstallSearchers(L);
    Preload(L, "cjson", luaopen_cjson);
    Preload(L, "cjson.safe", luaopen_cjson_safe);
    Preload(L, "lpeg", luaopen_lpeg);
    Preload(L, "socket.core", OpenSocketCore);
    // LPeg is also opened at once, as game scripts expect it: its opener makes the global "lpeg" (the one require
    // then returns).
    lua_pushcfunction(L, luaopen_lpeg);
    lua_call(L, 0, 0);
    OpenCodecs(L);
    lua_pushcfunction(L, ScriptPrint);
    lua_setglobal(L, "print");
    lua_pushcfunction(L, ScriptDoFile);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, ScriptLoadFile);
    lua_setglobal(L, "loadfile");
    MakeRuntimeTables(core);
    // Has to come before the first class is registered, because building the metatables of a class
    // calls the prelude's factories.
    RunPrelude(core);
    // Every engine object can cross, as its most derived registered class or at least as an Object.
    Global()
        .Class<engine::Object>("Object")
        .Doc("What every engine object is: a name, and a handle that reads \"null\" once the object is destroyed.")
        .Property("name", [](const engine::Object& o) { return o.name(); })
        .Doc("Its name.");
    // Takes away only the global name. The class stays registered, and its tables are held by the
    // registry.
    lua_pushnil(L);
    lua_setglobal(L, "Object");
    lua_settop(L, 0);
}

State::~State() {
    StateCore& core = *m_core;
    // The cached functions refer to values in this state, so they are released while it is still
    // open.
    core.functionCache.clear();
    core.closing = true;
    // Closing runs __gc on the remaining userdata, and CollectBoxed still gives slots back to the
    // core; the core therefore has to be alive and intact here.
    lua_close(core.L);
    // The core is shared and may outlive this State; the null pointers show later users, such as
    // CountNativeBytes, that the Lua state is gone.
    core.L = nullptr;
    core.owner = nullptr;
}

lua_State* State::lua() const { return m_core->L; }

// Null when L was not made by a State, since the registry then has no entry.
State* State::Of(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kCoreKey);
    auto* core = static_cast<StateCore*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return core ? core->owner : nullptr;
}

void State::Start() {
    log::Info("Script runtime starts: {}", LUAJIT_VERSION);
    DoFile(kStartScript);
}

namespace {
std::optional<ValueList> RunLoaded(StateCore& core, lua_State* L, int base) {
    // The chunk sits on top; put the handler below it.
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
    // The handler was pushed above the chunk and moves to base + 1, just below it. That needs base
    // to be the stack height before the chunk was loaded.
    lua_insert(L, base + 1);
    return detail::ProtectedCall(core, L, 0);
}
}  // namespace

std::optional<ValueList> State::DoString(std::string_view code, std::string_view chunkName) {
    // Works on the running thread and not on the main state, as the call may come from a bound
    // function inside a coroutine.
    lua_State* L = m_core->running();
    const int base = lua_gettop(L);
    const std::string name(chunkName);
    if (luaL_loadbuffer(L, code.data(), code.size(), name.c_str()) != 0) {
        // Copied before the stack is cut back, which may free the Lua string. A chunk that does
        // not compile has run nothing, so the traceback is left empty.
        std::string message = lua_tostring(L, -1);
        lua_settop(L, base);
        throw ScriptError(message, "");
    }
    return RunLoaded(*m_core, L, base);
}

std::optional<ValueList> State::DoFile(std::string_view fileName) {
    const std::string name = WithExtension(fileName);
    // Called straight from C++, so an exception of the loader reaches the caller unchanged, where
    // CallLoader would turn it into a Lua error.
    std::optional<std::string> bytes = m_core->loader ? m_core->loader(name) : std::nullopt;
    if (!bytes) throw Error("Load lua file failed: {}", name);
    lua_State* L = m_core->running();
    const int base = lua_gettop(L);
    const std::string chunkName = "@" + name;
    if (luaL_loadbuffer(L, bytes->data(), bytes->size(), chunkName.c_str()) != 0) {
        std::string message = lua_tostring(L, -1);
        lua_settop(L, base);
        throw ScriptError(message, "");
    }
    return RunLoaded(*m_core, L, base);
}

LuaFunction State::GetFunction(std::string_view dottedName, bool logMiss) {
    // A hit returns the function found earlier without looking at the Lua tables again. Misses are
    // not stored, so a function defined later is still found.
    if (auto it = m_core->functionCache.find(dottedName); it != m_core->functionCache.end() && it->second)
        return it->second;
    lua_State* L = m_core->running();
    const int base = lua_gettop(L);
    PushResolved(L, dottedName, true, nullptr);  // a failing lookup is a missing function
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        lua_settop(L, base);
        if (logMiss) log::Info("Lua function {} not exists", dottedName);
        return {};
    }
    // The reference has to be made before the stack is cut back, as it keeps the function alive
    // from then on.
    LuaFunction function(detail::MakeReference(*m_core, L, -1));
    lua_settop(L, base);
    m_core->functionCache.insert_or_assign(std::string(dottedName), function);
    return function;
}

std::optional<ValueList> State::CallFunction(std::string_view dottedName, std::span<const Value> args) {
    LuaFunction function = GetFunction(dottedName, true);
    // A missing function is logged by GetFunction and gives an empty result; it does not throw.
    if (!function) return std::nullopt;
    return function.Call(args);
}

LuaTable State::GetTable(std::string_view dottedPath) const {
    lua_State* L = m_core->running();
    const int base = lua_gettop(L);
    std::string error;
    // An error raised on the way, for instance by a strict global table, throws. A name that is
    // missing or is no table gives an empty LuaTable.
    if (!PushResolved(L, dottedPath, false, &error)) {
        lua_settop(L, base);
        throw ScriptError(error, "");
    }
    LuaTable table;
    if (lua_type(L, -1) == LUA_TTABLE) table = LuaTable(detail::MakeReference(*m_core, L, -1));
    lua_settop(L, base);
    return table;
}

Value State::Get(std::string_view dottedPath) const {
    lua_State* L = m_core->running();
    const int base = lua_gettop(L);
    std::string error;
    if (!PushResolved(L, dottedPath, false, &error)) {
        lua_settop(L, base);
        throw ScriptError(error, "");
    }
    // A missing name arrives here as nil and is converted like other values; only a failing lookup
    // throws.
    Value value = detail::ToValue(*m_core, L, -1);
    lua_settop(L, base);
    return value;
}

void State::Collect() { lua_gc(m_core->L, LUA_GCCOLLECT, 0); }

void State::CountNativeBytes(size_t bytes) {
    // A step of the collector given n kilobytes does the work n kilobytes of allocation would have paid for. It is
    // taken in runs of 64 KiB, so that small bodies cost one addition each.
    constexpr size_t kStepBytes = 64u << 10;
    m_core->nativeBytes += bytes;
    if (m_core->nativeBytes < kStepBytes || !m_core->L) return;
    // With 65000 bytes counted and 1000 more, the sum 66000 passes 65536 and the step is given
    // 66000 >> 10 = 64 kilobytes; the odd 464 bytes are dropped by the reset. The upper bound of 1
    // << 20 kilobytes keeps the value within int.
    int kilobytes = static_cast<int>(std::min<size_t>(m_core->nativeBytes >> 10, 1u << 20));
    m_core->nativeBytes = 0;
    lua_gc(m_core->L, LUA_GCSTEP, kilobytes);
}

double State::MemoryKilobytes() const {
    // The first call gives whole kilobytes and the second the remaining bytes: 1536 bytes in use
    // read as 1 + 512 / 1024 = 1.5.
    return lua_gc(m_core->L, LUA_GCCOUNT, 0) + lua_gc(m_core->L, LUA_GCCOUNTB, 0) / 1024.0;
}

size_t State::ObjectSlots() const { return m_core->instances.size(); }
size_t State::NullObjects() const { return m_core->instances.NullCount(); }

}  // namespace kv::script
