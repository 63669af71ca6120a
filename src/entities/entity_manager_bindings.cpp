/*
 * Exposes the entity registry to Lua as the class `EntityManager` in the module
 * `ZuravodadO.Manager`. Scripts act on entities through the single method `OnMessage`, whose
 * message carries the verb, while the remaining methods and properties give direct access to
 * quality, skill and camera queries. The lambdas capture nothing and work on the manager they are
 * given, so the binding itself keeps no state.
 */
#include "engine/render/camera.h"
#include "entities/entity_bindings.h"
#include "entities/entity_manager.h"
#include "script/state.h"

namespace kv {

// Each Doc text describes the Class, Method or Property written just before it, so a new entry
// belongs after a complete pair, not between a member and its Doc.
void BindEntityManager(script::State& state) {
    // The script name `MainCamera` reads `SceneCamera()`, so it follows whichever camera is in
    // use: after CREATE_CG_CAMERA it gives the cut-scene camera, not the follow camera. The three
    // properties are bound with a getter only.
    state.ModuleAt("ZuravodadO.Manager")
        .Class<EntityManager, View>("EntityManager")
        .Doc(
            "The entity registry, `LuaHelper.GetEntityManager()`: takes the entity verbs as messages and knows the "
            "main player and the cameras.")
        .Method("OnMessage", [](EntityManager& manager, const Message& message) { manager.OnMessage(message); })
        .Doc(
            "Carries out an entity verb (\"ENTITY_ADD_MOVE_PART\" ..., docs/messages.md); the message's Type names the "
            "entity.")
        .Method("ResetRenderQualityToAllEntity", &EntityManager::ResetRenderQualityToAllEntity)
        .Doc("Has every player, monster and NPC, and the follow camera, apply the current render quality.")
        .Method("GetEntityNextAutoPlaySkillId", &EntityManager::GetEntityNextAutoPlaySkillId)
        .Doc("The skill that an entity's skill part plays next after a skill id; 0 without one.")
        .Method("GetCurCameraParams", &EntityManager::GetCurCameraParams)
        .Doc("One value of the follow camera's view by its number; 0 without a camera.")
        .Method("AddCameraChangeEvent", &EntityManager::AddCameraChangeEvent)
        .Doc("Adds a function that gets the new scene camera whenever it changes.")
        .Method("RemoveCameraChangeEvent", &EntityManager::RemoveCameraChangeEvent)
        .Doc("Removes such a function.")
        .Property("MainPlayer", [](const EntityManager& manager) { return manager.MainPlayer(); })
        .Doc("The main player's entity, or nil.")
        .Property("MainCamera", [](const EntityManager& manager) { return manager.SceneCamera(); })
        .Doc("The Camera of the scene camera in use, or nil.")
        .Property("UICamera", [](EntityManager& manager) { return manager.UICamera(); })
        .Doc("The interface camera, or nil.");
}

}  // namespace kv
