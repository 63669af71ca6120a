#pragma once

#include "base/error.h"
#include "script/lua_handles.h"
#include "script/module.h"
#include "script/value.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct lua_State;

namespace kv::script {

/// A Lua error raised to native code: the script's message, and the traceback where it happened.
class ScriptError : public Error {
public:
    ScriptError(std::string message, std::string traceback);
    const std::string& message() const { return m_message; }
    const std::string& traceback() const { return m_traceback; }

private:
    std::string m_message;
    std::string m_traceback;
};

/// The script state: a LuaJIT state with the standard libraries, the script modules (lua-cjson, LPeg, LuaSocket's
/// "socket.core", the message codecs) in package.preload, and `require`, `dofile` and `print` of its own. Every
/// script is read through the loader; no file-system search path remains. Main thread only.
class State {
public:
    /// Returns a script's bytes by the name a script asked for (".lua" appended when it has no extension), or
    /// nothing when there is no such script.
    using Loader = std::function<std::optional<std::string>(std::string_view moduleName)>;
    struct Options {
        Loader loader;         // dofile, DoFile and the start script
        Loader requireLoader;  // require; the loader when empty
    };

    /// The name the runtime's own start script is read under.
    static constexpr std::string_view kStartScript = "runtime/start";

    explicit State(Loader loader = {});
    explicit State(Options options);
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();

    lua_State* lua() const;
    StateCore& core() const { return *m_core; }
    /// The state that owns a Lua thread; null for one that is not ours.
    static State* Of(lua_State* L);

    Module Global() const { return Module(*m_core, ""); }
    Module ModuleAt(std::string_view dottedPath) const { return Module(*m_core, std::string(dottedPath)); }

    /// Runs the start script, which sets up the value types' helpers and the three beats.
    void Start();

    /// Runs a chunk of code; its results, or nothing when it returned none. Errors come back as ScriptError.
    std::optional<ValueList> DoString(std::string_view code, std::string_view chunkName = "=chunk");
    /// Reads a script through the loader and runs it; "Load lua file failed: {0}" when the loader has none.
    std::optional<ValueList> DoFile(std::string_view name);

    /// The function of a dotted name ("Network.OnSocket": the field OnSocket, read without metamethods, of the
    /// table path Network; a name without a dot is a global), cached under the name once found. An empty handle
    /// when there is none, after the line "Lua function {0} not exists" when logMiss is set.
    LuaFunction GetFunction(std::string_view dottedName, bool logMiss = true);
    /// Calls the function of a dotted name: its results in Lua's order, or nothing when it returned none or does not
    /// exist. A call with numbers only and no results allocates nothing.
    std::optional<ValueList> CallFunction(std::string_view dottedName, std::span<const Value> args);
    template <class... Args>
    std::optional<ValueList> Call(std::string_view dottedName, Args&&... args) {
        const Value values[] = {Value(std::forward<Args>(args))..., Value()};
        return CallFunction(dottedName, std::span<const Value>(values, sizeof...(Args)));
    }

    /// The table at a dotted path, or an empty handle.
    LuaTable GetTable(std::string_view dottedPath) const;
    /// The value at a dotted path (raw lookups), nil when any step is missing.
    Value Get(std::string_view dottedPath) const;
    /// A full garbage collection.
    void Collect();
    /// Kilobytes the state uses.
    double MemoryKilobytes() const;
    /// Counts native memory that script values now keep alive (a received body, say) as if the scripts had
    /// allocated it, so that the collector's pace follows it: what the scripts drop is freed as soon as what they
    /// allocate themselves would be.
    void CountNativeBytes(size_t bytes);

    /// The object table's counters: native objects handed to scripts and still referenced by them, and of those
    /// the entries whose object's text form is "null" (destroyed engine objects).
    size_t ObjectSlots() const;
    size_t NullObjects() const;

private:
    std::shared_ptr<StateCore> m_core;
};

}  // namespace kv::script
