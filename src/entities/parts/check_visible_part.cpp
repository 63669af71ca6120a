/*
 * Refreshes the entity's _bVisible flag in the late update, from the setting, the distance to the
 * camera and the projected screen position, in that order. The camera is cached on first need and
 * looked up again once the reference is empty.
 */
#include "entities/parts/check_visible_part.h"

#include "engine/render/camera.h"
#include "entities/entity_manager.h"
#include "entities/mono_entity.h"
#include "framework/core/app_const.h"

namespace kv {

void CheckVisiblePart::OnLateUpdate() { m_MyEntity->_bVisible = Visible(); }

bool CheckVisiblePart::Visible() {
    const AppConst& config = AppConst::Instance();
    if (!config.OptimizationStatus) return true;
    auto* cameraObject = _cameraScene.get();
    if (!cameraObject) {
        // The camera is taken for the next frame; this one counts as unseen.
        auto* manager = m_MyEntity->entityManager();
        _cameraScene = manager ? manager->MainCamera() : nullptr;
        return false;
    }
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    const engine::Vector3 position = m_MyEntity->transform().position();
    if (!camera || glm::distance(position, cameraObject->transform().position()) > kMaxDistance) return false;
    const engine::Vector3 screen = camera->WorldToScreenPoint(position);
    // A negative depth lies behind the camera, where x and y could still fall within the bounds.
    if (screen.z < 0) return false;
    // Recorded sides of 1080 by 1920 and of 1920 by 1080 both give limits of 2020 and 1180.
    const int32_t width = config.OriginScreenWidth, height = config.OriginScreenHeight;
    // The longer recorded side always bounds x.
    const int32_t limitX = (height < width ? width : height) + ADD_RANGE;
    const int32_t limitY = (height < width ? height : width) + ADD_RANGE;
    return screen.x >= -ADD_RANGE && screen.y >= -ADD_RANGE && screen.x <= limitX && screen.y <= limitY;
}

}  // namespace kv
