#pragma once

#include "engine/core/ref.h"
#include "framework/core/view.h"
#include "script/state.h"
#include "script/value.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// Where the script host reads script text: the Lua code cache, by its key ("assets/lua/logic/network.lua.bytes").
/// release asks the cache to give the entry up once read. Nothing when the cache does not hold the key.
using LuaCodeSource = std::function<std::optional<std::string>(const std::string& key, bool release)>;

/// What each layer exposes to the scripts, registered once per script state.
using ScriptBinding = std::function<void(script::State&)>;

/// The bindings every script state gets, in the order they were added; a layer adds its own with one line, before
/// start-up makes the script host.
class ScriptBindings {
public:
    static ScriptBindings& Instance();
    /// The bindings of this library.
    ScriptBindings();
    /// Adds a binding under a name; a name added before is not added again.
    void Add(std::string name, ScriptBinding binding);
    void BindAll(script::State& state) const;

private:
    std::vector<std::pair<std::string, ScriptBinding>> m_bindings;
};

/// The reader through which the script state obtains script text: module and file names map to keys of the code
/// cache, so no script is ever read from the file system.
class LuaLoader {
public:
    /// The cache key of a module or file name: lower-cased, a final ".lua" cut off, every '.' a '/', under
    /// "assets/lua/" and ending in ".lua.bytes".
    static std::string CacheKey(std::string_view name);

    /// The script's bytes, the cache entry staying (DoFile, dofile, the start script).
    std::optional<std::string> ReadFile(std::string_view name) const;
    /// The script's bytes, the cache entry removed (require).
    std::optional<std::string> ReadFileAndRelease(std::string_view name) const;

    void SetSource(LuaCodeSource source) { m_source = std::move(source); }

private:
    std::optional<std::string> Read(std::string_view name, bool release) const;
    LuaCodeSource m_source;
};

/// The script host: owns the one script state of the application, registers every layer's bindings into it,
/// reads every script from the code cache, and calls script functions by dotted name for native code. Its set-up
/// runs no script; InitStart starts the state. Main thread only.
class LuaManager final : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Lua;

    void OnCreate() override;
    void OnDestroy() override;

    /// Gives the host the code cache it reads scripts from; the bundle manager hands it over when it is made.
    void SetCodeSource(LuaCodeSource source) { m_loader.SetSource(std::move(source)); }

    /// Starts the state (its start script) and, from the next frame, runs the scripts' beats every frame.
    void InitStart();
    /// Reads a script from the cache and runs it: its results, or nothing. Raises kv::Error with "Load lua file
    /// failed: {0}" when the cache does not hold it, and script::ScriptError when it fails.
    std::optional<script::ValueList> DoFile(std::string_view fileName);
    /// Calls the script function of a dotted name; nothing when it does not exist (after the line "Lua function {0}
    /// not exists") or returned nothing. A script error is raised to the caller.
    std::optional<script::ValueList> CallFunction(std::string_view funcName, std::span<const script::Value> args);
    /// A full collection of the script state, when there is one.
    void LuaGC();
    /// Stops the beats and disposes of the state.
    void Close();

    /// The object table's debug counters: native objects the scripts still hold, and of those the destroyed ones.
    size_t ObjectSlotCount() const { return m_lua ? m_lua->ObjectSlots() : 0; }
    size_t NullObjectCount() const { return m_lua ? m_lua->NullObjects() : 0; }

    script::State* lua() const { return m_lua.get(); }
    const LuaLoader& loader() const { return m_loader; }

private:
    LuaLoader m_loader;
    std::unique_ptr<script::State> m_lua;
    engine::Ref<engine::Component> m_loop;  // the scripts' per-frame driver, from InitStart on
};

}  // namespace kv
