#pragma once

#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "combat/combat_bindings.h"
#include "combat/skill_action_manager.h"
#include "combat/skill_info.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "entities/entity_manager.h"
#include "entities/entity_world.h"
#include "entities/parts/part_registration.h"
#include "framework/core/app_const.h"
#include "framework/core/delay_call_func_mgr.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"
#include "framework/core/time_scale_mgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kv::testing {

/// The follow camera as far as a cast reaches it: the shake presets it was asked to play.
class RecordingCamera final : public MonoEntity {
public:
    void OnMessageExt(const Message& message) override {
        if (message.NameText() == "CAMERA_SHAKE_BY_SKILLEVENT") shakes.push_back(message.Body().ToInt64());
    }
    std::vector<int64_t> shakes;
};

/// A running client for casts: script host with the base scripts, the entity registry, the loader with effect
/// templates waiting in the pool, and a camera that records its shakes. The delayed calls and the time scale are
/// stepped at the start of each frame, as the game manager does. Scripts drive it through messages; the prelude
/// gives them `send(name, body, key)`, `V(x, y, z)` and `spawn(verb, key, position)`.
class CombatWorld {
public:
    explicit CombatWorld(engine::EngineOptions options = {.fixedStep = true}) : engine(options) {
        RegisterEntityParts();
        RegisterCombat();
        AppConst::Instance().InitPath();
        CameraMakers::Instance().followCamera = [](engine::SceneObject& object,
                                                   engine::Ref<engine::Transform>) -> MonoEntity& {
            return object.AddComponent<RecordingCamera>();
        };
        facade.AddManager<LuaManager>(ManagerName::Lua);
        facade.AddManager<AssetManager>(ManagerName::Asset);
        facade.AddManager<EntityManager>(ManagerName::Entity);
        host = facade.GetManager<LuaManager>(ManagerName::Lua);
        manager = facade.GetManager<EntityManager>(ManagerName::Entity);
        host->SetCodeSource(EntityWorld::ReadBaseScript);
        host->InitStart();
        engine.AddFrameHook(engine::Engine::FramePoint::BeginFrame, [] {
            DelayCallFuncMgr::Instance().onUpdate();
            TimeScaleMgr::Instance().onUpdate();
            AssetPool::Instance().OnUpdate();
        });
        Lua(R"lua(
            EM = LuaHelper.GetEntityManager()
            function V(x, y, z) return Engine.Vector3.New(x, y, z) end
            function send(name, body, key) EM:OnMessage(Message.New(name, body, key)) end
            function spawn(verb, key, position)
                local go = Engine.SceneObject.New(key)
                go.transform.position = position or V(0, 0, 0)
                send(verb, go, key)
                return go
            end
        )lua");
    }

    /// An effect or bullet template that the loader finds in the pool under its name.
    engine::SceneObject& PoolTemplate(const std::string& name, int count = 3) {
        auto& object = engine::SceneObject::Create(name);
        AssetPool::Instance().InitPool(object, count, count, true, false);
        return object;
    }

    /// The objects of the scene named so, outside the pool.
    size_t CountNamed(const std::string& name, bool activeOnly = true) {
        size_t count = 0;
        std::function<void(engine::Transform&)> visit = [&](engine::Transform& at) {
            auto& object = at.sceneObject();
            if (object.name() == name && !object.IsDestroying() && (!activeOnly || object.activeInHierarchy())) ++count;
            for (auto* child : at.children()) visit(*child);
        };
        for (auto* root : engine.scene().roots())
            if (root->sceneObject().name() != "AssetPool") visit(*root);  // idle objects wait there
        return count;
    }

    MonoEntity* Entity(const std::string& key) { return manager->Find(key); }
    RecordingCamera* Camera() { return dynamic_cast<RecordingCamera*>(manager->FollowCamera()); }

    script::ValueList Lua(std::string_view code) { return host->lua()->DoString(code).value_or(script::ValueList{}); }
    script::Value Eval(const std::string& expression) {
        auto results = Lua("return " + expression);
        return results.empty() ? script::Value() : results.front();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }

    engine::Engine engine;
    engine::SceneObject& managers = engine::SceneObject::Create("GameManager");
    AppFacade& facade = AppFacade::Instance();
    LuaManager* host = nullptr;
    EntityManager* manager = nullptr;
};

}  // namespace kv::testing
