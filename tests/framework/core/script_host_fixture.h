#pragma once

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kv::testing {

/// A running client with the script host registered and a code cache in memory, for tests that run real Lua.
class ScriptHost {
public:
    /// beforeHost runs in the new client before the host is made (to add bindings, for example).
    explicit ScriptHost(const std::function<void()>& beforeHost = {})
        : ScriptHost(engine::EngineOptions{.fixedStep = true}, beforeHost) {}
    ScriptHost(engine::EngineOptions options, const std::function<void()>& beforeHost) : engine(std::move(options)) {
        if (beforeHost) beforeHost();
        Add("runtime/start", "UpdateBeat, LateUpdateBeat, FixedUpdateBeat = {}, {}, {}");
        facade.AddManager<LuaManager>(ManagerName::Lua);
        host = facade.GetManager<LuaManager>(ManagerName::Lua);
        host->SetCodeSource([this](const std::string& key, bool release) -> std::optional<std::string> {
            requested.push_back(key);
            auto found = cache.find(key);
            if (found == cache.end()) return std::nullopt;
            std::string bytes = found->second;
            if (release) cache.erase(found);
            return bytes;
        });
    }

    /// Puts a script into the cache under the key of its path ("Logic/Network").
    void Add(const std::string& path, std::string code) { cache[LuaLoader::CacheKey(path)] = std::move(code); }
    script::ValueList Lua(std::string_view code) { return host->lua()->DoString(code).value_or(script::ValueList{}); }

    engine::Engine engine;
    engine::SceneObject& managers = engine::SceneObject::Create("GameManager");
    AppFacade& facade = AppFacade::Instance();
    LuaManager* host = nullptr;  // made in the constructor, after the members above
    std::map<std::string, std::string> cache;
    std::vector<std::string> requested;
};

}  // namespace kv::testing
