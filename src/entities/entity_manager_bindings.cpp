#include "engine/render/camera.h"
#include "entities/entity_bindings.h"
#include "entities/entity_manager.h"
#include "script/state.h"

namespace kv {

void BindEntityManager(script::State& state) {
    state.ModuleAt("ZuravodadO.Manager")
        .Class<EntityManager, View>("EntityManager")
        .Method("OnMessage", [](EntityManager& manager, const Message& message) { manager.OnMessage(message); })
        .Method("ResetRenderQualityToAllEntity", &EntityManager::ResetRenderQualityToAllEntity)
        .Method("GetEntityNextAutoPlaySkillId", &EntityManager::GetEntityNextAutoPlaySkillId)
        .Method("GetCurCameraParams", &EntityManager::GetCurCameraParams)
        .Method("AddCameraChangeEvent", &EntityManager::AddCameraChangeEvent)
        .Method("RemoveCameraChangeEvent", &EntityManager::RemoveCameraChangeEvent)
        .Property("MainPlayer", [](const EntityManager& manager) { return manager.MainPlayer(); })
        .Property("MainCamera", [](const EntityManager& manager) { return manager.SceneCamera(); })
        .Property("UICamera", [](EntityManager& manager) { return manager.UICamera(); });
}

}  // namespace kv
