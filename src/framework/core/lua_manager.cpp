/*
 * Builds, runs and tears down the application's script state. OnCreate makes the state with two
 * loaders and lets every registered binding fill it; InitStart then runs the start script and
 * attaches the per-frame looper. Script text comes through LuaLoader, which turns names into cache
 * keys and asks the source it was given. Close undoes this in reverse, and calls arriving after it
 * find no state.
 */
#include "framework/core/lua_manager.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/core_bindings.h"
#include "script/engine/engine_bindings.h"
#include "script/engine/script_looper.h"
#include "script/engine/script_routines.h"

namespace kv {

ScriptBindings& ScriptBindings::Instance() { return engine::Engine::Current().Service<ScriptBindings>(); }

ScriptBindings::ScriptBindings() {
    Add("Engine", script::OpenEngine);
    Add("Message", BindMessage);
    Add("AppConst", BindAppConst);
    Add("View", BindView);
    Add("TimerManager", BindTimerManager);
    Add("LanguageMgr", BindLanguageMgr);
    Add("LuaHelper", BindLuaHelper);
}

void ScriptBindings::Add(std::string name, ScriptBinding binding) {
    // The first binding under a name wins; a later one with the same name is dropped silently.
    for (auto& [added, ignored] : m_bindings)
        if (added == name) return;
    m_bindings.emplace_back(std::move(name), std::move(binding));
}

void ScriptBindings::BindAll(script::State& state) const {
    for (auto& [name, bind] : m_bindings) bind(state);
}

// "Logic/Network.lua" and "logic.network" both become "assets/lua/logic/network.lua.bytes". The
// ending is cut before dots turn into slashes, or the first name would end in "/lua.lua.bytes".
std::string LuaLoader::CacheKey(std::string_view name) {
    std::string module = text::ToLowerAscii(name);
    if (module.ends_with(".lua")) module.resize(module.rfind('.'));
    return "assets/lua/" + text::ReplaceAll(module, ".", "/") + ".lua.bytes";
}

std::optional<std::string> LuaLoader::Read(std::string_view name, bool release) const {
    if (!m_source) {
        log::Error("no code cache to read the script {} from", name);
        return std::nullopt;
    }
    return m_source(CacheKey(name), release);
}

std::optional<std::string> LuaLoader::ReadFile(std::string_view name) const { return Read(name, false); }

std::optional<std::string> LuaLoader::ReadFileAndRelease(std::string_view name) const { return Read(name, true); }

void LuaManager::OnCreate() {
    script::State::Options options;
    // Both loaders capture this, so the state must not outlive the manager; they look up the
    // source at each read, which lets SetCodeSource come after OnCreate.
    options.loader = [this](std::string_view name) { return m_loader.ReadFile(name); };
    options.requireLoader = [this](std::string_view name) { return m_loader.ReadFileAndRelease(name); };
    m_lua = std::make_unique<script::State>(std::move(options));
    ScriptBindings::Instance().BindAll(*m_lua);
    script::SetRoutineDriver(*m_lua, this);
}

void LuaManager::OnDestroy() { Close(); }

void LuaManager::InitStart() {
    if (!m_lua) throw Error("the script host is closed");
    m_lua->Start();
    // The looper is added after Start, so an exception from the start script leaves no looper
    // behind.
    auto& looper = sceneObject().AddComponent<script::ScriptLooper>();
    looper.SetState(m_lua.get());
    m_loop = &looper;
}

std::optional<script::ValueList> LuaManager::DoFile(std::string_view fileName) {
    if (!m_lua) throw Error("Load lua file failed: {}", fileName);
    return m_lua->DoFile(fileName);
}

std::optional<script::ValueList> LuaManager::CallFunction(std::string_view funcName,
                                                          std::span<const script::Value> args) {
    // A closed host is an ordinary miss here, whereas DoFile raises an error for it.
    if (!m_lua) {
        log::Info("Lua function {} not exists", funcName);
        return std::nullopt;
    }
    return m_lua->CallFunction(funcName, args);
}

void LuaManager::LuaGC() {
    if (m_lua) m_lua->Collect();
}

void LuaManager::Close() {
    // The looper holds a raw pointer to the state, so it goes first, then the routine driver is
    // detached, and the state is freed last. A second call finds nothing left to do.
    if (auto* loop = m_loop.get()) loop->Destroy();
    m_loop.reset();
    if (m_lua) script::SetRoutineDriver(*m_lua, nullptr);
    m_lua.reset();
}

}  // namespace kv
