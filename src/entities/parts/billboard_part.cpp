/*
 * Sets the entity's rotation from the camera's forward and up vectors each frame while the entity
 * is visible. The camera is looked up once, in the constructor; without one, OnUpdate leaves the
 * rotation alone.
 */
#include "entities/parts/billboard_part.h"

#include "entities/entity_manager.h"
#include "entities/mono_entity.h"

#include <glm/gtc/quaternion.hpp>

namespace kv {

BillboardPart::BillboardPart(MonoEntity& entity) {
    SetEntity(entity);
    auto* manager = entity.entityManager();
    if (auto* camera = manager ? manager->MainCamera() : nullptr) cameraTransform = &camera->transform();
}

void BillboardPart::OnUpdate() {
    auto* camera = cameraTransform.get();
    if (!m_MyEntity->_bVisible || !camera) return;
    if (!billboardTrans) billboardTrans = &m_MyEntity->transform();
    const engine::Vector3 forward = camera->forward();
    // Normalizing a zero vector would divide by zero.
    if (forward == engine::Vector3(0)) return;
    // The entity's front (+z) points back at the camera.
    billboardTrans->SetRotation(glm::quatLookAtLH(glm::normalize(-forward), camera->up()));
}

}  // namespace kv
