/*
 * Builds a whole client in its constructor, so that a test can drive the cameras from Lua and
 * check the outcome in C++. Types are registered first, then the managers go on the facade, the
 * script host starts, and a Lua prelude defines helpers and spawns the player through a message.
 * Tests then send messages with `Lua`, step time with `Frames`, and read values back with `Eval`
 * or `Number`.
 */
#pragma once

#include "combat/combat_bindings.h"
#include "combat/follow_camera.h"
#include "engine/animation/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/core/input_playback.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/shader.h"
#include "entities/entity_world.h"
#include "framework/toolkit/toolkit_bindings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kv::testing {

/// A running phone client with the script host, the entity registry, the cameras and the picture: a main player
/// "1_1" at the origin of a sloping ground and, once a test asks, the follow camera on the object "follow". The
/// scripts' hooks that the cameras call are recorded in the script table `calls`.
class CameraWorld {
public:
    static constexpr int kWidth = 1920, kHeight = 1080;

    CameraWorld() {
        RegisterEntityParts();
        RegisterCombat();
        RegisterToolkitBindings();  // the cut-scene members of Util
        AppConst::Instance().InitPath();
        AppConst::Instance().SetCanDebug(true);
        const char* source = std::getenv("KV_SOURCE_DIR");
        engine.Service<engine::ShaderLibrary>().LoadFolder(std::filesystem::path(source) /
                                                           "content/base/bundles/shaders.ab");
        auto& types = engine.Service<engine::ComponentTypes>();
        engine::RegisterRenderTypes(types);
        engine::RegisterPhysicsComponents(types);
        engine::RegisterAnimationComponents(types);
        facade.AddManager<LuaManager>(ManagerName::Lua);
        facade.AddManager<EntityManager>(ManagerName::Entity);
        host = facade.GetManager<LuaManager>(ManagerName::Lua);
        manager = facade.GetManager<EntityManager>(ManagerName::Entity);
        // The code source is set before `InitStart`, and the host must have started before the
        // first `Lua` call below, which runs in its script state.
        host->SetCodeSource(EntityWorld::ReadBaseScript);
        host->InitStart();
        Util::HeightMap().Init(SlopeHeightMap(32));
        // Each recorded call is kept as its name followed by its arguments, which is what
        // `called(name)` counts by. The last message makes the player that `Player()` returns.
        Lua(R"lua(
            EM = LuaHelper.GetEntityManager()
            function V(x, y, z) return Engine.Vector3.New(x, y, z) end
            function send(name, body, key) EM:OnMessage(Message.New(name, body, key)) end
            calls = {}
            local function record(name) return function(...) calls[#calls + 1] = {name, ...} end end
            SceneCtrl = {ResetCameraView = record("ResetCameraView")}
            BattleMgr = {OnScaleCamera = record("OnScaleCamera"), OnRotateCamera = record("OnRotateCamera")}
            EntityMgr = {LetMainPlayerMoveTo = record("LetMainPlayerMoveTo")}
            function called(name)
                local n = 0
                for _, call in ipairs(calls) do if call[1] == name then n = n + 1 end end
                return n
            end
            player = Engine.SceneObject.New("1_1")
            send("CREATE_MAIN_PLAYER", player, "1_1")
        )lua");
    }

    /// Makes the follow camera, with a camera component, on the object "follow".
    CameraController& MakeFollowCamera() {
        // The object has its camera component before the message goes out. `follow` and `camera`
        // stay behind as script globals for later test code.
        Lua(R"lua(
            follow = Engine.SceneObject.New("follow")
            follow:AddComponent("Camera")
            send("CREATE_MAIN_CAMERA", follow)
            camera = follow:GetComponent("CameraController")
        )lua");
        return *manager->MainCamera()->GetComponent<CameraController>();
    }

    /// Plays timed input (the playback format) from now on.
    void Play(std::string_view steps) { engine.input().AddSource(engine::InputPlayback::Parse(steps, "steps")); }

    // Code that gives no result list yields an empty one, so callers need no separate failure
    // path.
    script::ValueList Lua(std::string_view code) { return host->lua()->DoString(code).value_or(script::ValueList{}); }
    // Puts `return` in front, so it takes an expression, not a statement. Of several results the
    // first is kept; none gives an empty value.
    script::Value Eval(const std::string& expression) {
        auto results = Lua("return " + expression);
        return results.empty() ? script::Value() : results.front();
    }
    double Number(const std::string& expression) { return Eval(expression).ToNumber(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    // Usable only while the main player exists.
    engine::Transform& Player() { return manager->MainPlayer()->transform(); }

    // Declared before the engine, which takes its path, and therefore destroyed after it.
    TempFolder data;
    engine::Engine engine{engine::EngineOptions{
        .fixedStep = true, .width = kWidth, .height = kHeight, .mobile = true, .dataFolder = data.str()}};
    // Members are initialised in this order, so the engine is already there when this object is
    // created.
    engine::SceneObject& managers = engine::SceneObject::Create("GameManager");
    AppFacade& facade = AppFacade::Instance();
    LuaManager* host = nullptr;
    EntityManager* manager = nullptr;
};

}  // namespace kv::testing
