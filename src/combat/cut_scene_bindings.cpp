/*
 * Adds three functions to the scripts' Util module, each passing its arguments on to the
 * CutSceneTools call of the same name.
 */
#include "combat/combat_bindings.h"
#include "combat/cut_scene_components.h"
#include "engine/core/scene_object.h"
#include "script/state.h"

namespace kv {

void BindCutSceneTools(script::State& state) {
    // PlayQueue receives its names as an owned string, which stays alive while the callee reads it
    // through a string_view.
    state.ModuleAt("Util")
        .Function("AddChangeCameraView", [](engine::SceneObject& obj, engine::SceneObject* cameraObj,
                                            float mul) { CutSceneTools::AddChangeCameraView(obj, cameraObj, mul); })
        .Function("InitCg",
                  [](engine::SceneObject& obj, script::LuaFunction update) { CutSceneTools::InitCg(obj, update); })
        .Function("PlayQueue",
                  [](engine::SceneObject& obj, std::string names) { CutSceneTools::PlayQueue(obj, names); });
}

}  // namespace kv
