#pragma once

#include "assets/asset_manager.h"
#include "assets/height_map.h"
#include "assets/resource_manager.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "entities/entity_manager.h"
#include "entities/navigation/test_map.h"
#include "entities/parts/part_registration.h"
#include "entities/util_terrain.h"
#include "framework/core/app_const.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"
#include "framework/core/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace kv::testing {

/// A height map whose ground rises half a unit for every unit of x, over [0, side] in x and z.
inline std::string SlopeHeightMap(int side) {
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    auto putFloat = [&put](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        put(bits, 4);
    };
    put(static_cast<uint32_t>(side), 4);
    put(static_cast<uint32_t>(side), 4);
    const float span = 0.5f * side;  // the highest sample, at x = side
    for (float value : {span, 1.0f, 0.0f, 0.0f, 0.0f}) putFloat(value);
    put(16, 1);
    for (int x = 0; x <= side; ++x)
        for (int z = 0; z <= side; ++z) put(static_cast<uint32_t>(65535.0 * x / side + 0.5), 2);
    return bytes;
}

/// A running client with the script host, the entity registry, a sloping height map and, when a test asks, a
/// navigation map that scripts load by name. Scripts drive it through messages alone; the prelude gives them
/// `send(name, body, type)`, `V(x, y, z)` and `spawn(verb, key, speed, position)`.
class EntityWorld {
public:
    static constexpr int kSide = 32;

    /// registerLayers adds the layers above the entities (their makers and bindings) before the scripts start.
    explicit EntityWorld(const std::function<void()>& registerLayers = {}) {
        RegisterEntityParts();
        if (registerLayers) registerLayers();
        AppConst::Instance().InitPath();
        AppConst::Instance().SetCanDebug(true);
        facade.AddManager<LuaManager>(ManagerName::Lua);
        facade.AddManager<EntityManager>(ManagerName::Entity);
        host = facade.GetManager<LuaManager>(ManagerName::Lua);
        manager = facade.GetManager<EntityManager>(ManagerName::Entity);
        host->SetCodeSource(ReadBaseScript);
        host->InitStart();
        Util::HeightMap().Init(SlopeHeightMap(kSide));
        Lua(R"lua(
            EM = LuaHelper.GetEntityManager()
            function V(x, y, z) return Engine.Vector3.New(x, y, z) end
            function send(name, body, key) EM:OnMessage(Message.New(name, body, key)) end
            function spawn(verb, key, speed, position)
                local go = Engine.SceneObject.New(key)
                go.transform.position = position or V(0, 0, 0)
                send(verb, go, key)
                if speed then send("ENTITY_ADD_MOVE_PART", speed, key) end
                return go
            end
        )lua");
    }

    /// The runtime's own scripts, read from the base content by their cache key.
    static std::optional<std::string> ReadBaseScript(const std::string& key, bool) {
        constexpr std::string_view prefix = "assets/lua/", suffix = ".lua.bytes";
        if (!key.starts_with(prefix) || !key.ends_with(suffix)) return std::nullopt;
        const std::string name = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
        std::ifstream file(std::filesystem::path(std::getenv("KV_SOURCE_DIR")) / "content/base/lua" / (name + ".lua"));
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    /// Writes a navigation map where scripts find it by name ("CREATE_ASTAR" with the name as body).
    void WriteNavigationMap(const std::string& name, const TestMap& map) {
        const auto folder = std::filesystem::path(*AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH()) / "mapdata";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".bytes"), std::ios::binary) << map.Bytes();
    }

    /// Packs the folder's root "game" into its "package" and lets a bundle manager read it; with the typed loader
    /// when asked.
    void ServePackage(const std::filesystem::path& folder, bool withLoader = false) {
        engine::ContentPackOptions options;
        options.roots = {folder / "game"};
        options.out = folder / "package";
        engine::PackContent(options);
        facade.AddManager<ResourceManager>(ResourceManager::kManagerName);
        ResourceManager::Current()->SetBundleFolders(
            {(folder / "package/ANDROID/").string(), (folder / "none/").string()});
        if (withLoader) facade.AddManager<AssetManager>(AssetManager::kManagerName);
    }

    script::ValueList Lua(std::string_view code) { return host->lua()->DoString(code).value_or(script::ValueList{}); }
    script::Value Eval(const std::string& expression) {
        auto results = Lua("return " + expression);
        return results.empty() ? script::Value() : results.front();
    }
    engine::Vector3 Position(const std::string& key) {
        auto* entity = manager->Find(key);
        return entity ? entity->transform().position() : engine::Vector3(NAN);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }

    TempFolder data;
    engine::Engine engine{engine::EngineOptions{.fixedStep = true, .dataFolder = data.str()}};
    engine::SceneObject& managers = engine::SceneObject::Create("GameManager");
    AppFacade& facade = AppFacade::Instance();
    LuaManager* host = nullptr;
    EntityManager* manager = nullptr;
};

}  // namespace kv::testing
