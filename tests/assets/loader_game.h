/*
 * Extends the packed game so that tests can drive the asset manager and the resource manager from
 * Lua as well as from C++. The constructor writes the content, and StartLoader then starts the
 * game, adds the asset manager and opens the script state. Scripts go in through Run, and what
 * they report with answer comes back through Answers. StartLoader has to come first, as the script
 * state is null until then.
 */
#pragma once

#include "assets/asset_manager.h"
#include "assets/asset_manager_bindings.h"
#include "assets/asset_pool.h"
#include "assets/resource_manager_bindings.h"
#include "engine/physics/physics_world.h"
#include "framework/core/core_bindings.h"
#include "packed_game.h"
#include "script/engine/engine_bindings.h"
#include "script/state.h"

#include <memory>

namespace kv::testing {

/// The packed game with the typed loader added, a scene to load, and a script state that reaches both managers
/// as `assets` and `resMgr`. The frames tick the pool as the game manager does.
class LoaderGame : public PackedGame {
protected:
    LoaderGame() {
        content.Write("game/bundles/ui/login.ab/LoginPanel.template", R"({"name": "LoginPanel"})");
        // Positions and scales here differ from the usual 0 and 1, so a test can tell a transform
        // that was reset from one the template gave.
        content.Write("game/bundles/ui/bag.ab/ItemCell.template",
                      R"({"name": "ItemCell", "position": [5, 5, 5], "scale": [3, 3, 3]})");
        content.Write("game/bundles/model/role/hero01.ab/Hero01.template",
                      R"({"name": "Hero01", "position": [1, 2, 3],
                          "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}],
                          "children": [{"name": "Weapon"}]})");
        content.Write("game/bundles/effect/fight.ab/Blast.template", R"({"name": "Blast", "position": [0, 4, 0]})");
        content.Write("game/bundles/effect/fight.ab/Spark.template", R"({"name": "Spark", "position": [0, 4, 0]})");
        content.Write("game/bundles/props.ab/Crate.template", R"({"name": "Crate", "position": [1, 2, 3]})");
        content.Write("game/bundles/scene/town.ab/Town.scene", R"({"objects": [{"name": "TownGround"}]})");
        content.Write("game/bundles/scene/castle.ab/Castle.scene", R"({"objects": [{"name": "CastleGate"}]})");
    }

    void StartLoader() {
        Start();
        RegisterAssetManager();
        // The Hero01 template holds a Rigidbody, so the physics types are registered before any
        // test loads it.
        engine::RegisterPhysicsComponents(engine->Service<engine::ComponentTypes>());
        // Keeps the object through the scene changes that loading Town or Castle brings.
        engine::SceneObject::Find("GameManager")->DontDestroyOnLoad();
        AppFacade::Instance().AddManager<AssetManager>(AssetManager::kManagerName);
        assets = AssetManager::Current();
        // On failure this leaves StartLoader alone, not the test that called it, and lua stays
        // null.
        ASSERT_TRUE(assets);
        engine->AddFrameHook(engine::Engine::FramePoint::AfterUpdate, [] { AssetPool::Instance().OnUpdate(); });
        lua = std::make_unique<script::State>();
        script::OpenEngine(*lua);
        BindView(*lua);
        BindResourceManager(*lua);
        BindAssetManager(*lua);
        lua->Global().Set("assets", script::Value(assets)).Set("resMgr", script::Value(manager));
        // Scripts append in the order they answer, so the joined text also shows the order of
        // callbacks.
        lua->DoString("answers = {} function answer(text) answers[#answers + 1] = text end");
    }
    /// What the scripts wrote with answer(...), joined by ','.
    std::string Answers() const { return (*lua->DoString("return table.concat(answers, ',')"))[0].ToText(); }
    // Code that fails gives an empty list, the same as code that returns nothing.
    script::ValueList Run(std::string_view code) { return lua->DoString(code).value_or(script::ValueList{}); }

    AssetManager* assets = nullptr;
    // A member of the derived class, so it is destroyed before the members of PackedGame.
    std::unique_ptr<script::State> lua;
};

}  // namespace kv::testing

namespace kv::testing {

/// The scene object a script global holds, or null.
inline engine::SceneObject* ScriptObject(const script::State& lua, std::string_view global) {
    auto value = lua.Get(global);
    auto* ref = value.Get<script::ObjectRef>();
    // A global of another kind, an empty reference and an object that is not a scene object all
    // end as null. The pointer is not owned by the caller.
    return ref ? dynamic_cast<engine::SceneObject*>(ref->get()) : nullptr;
}

}  // namespace kv::testing
