/*
 * Fills the CameraMakers table with functions that set up, retarget and query the scene cameras,
 * and registers the script binding of the follow camera. Callers deal in scene objects and
 * MonoEntity references, so they need not know the concrete camera types. Functions meant for the
 * follow camera test the type first and leave another camera untouched.
 */
#include "combat/combat_bindings.h"
#include "combat/cut_scene_camera.h"
#include "combat/cut_scene_components.h"
#include "combat/follow_camera.h"
#include "entities/entity_manager.h"
#include "framework/core/lua_manager.h"

namespace kv {
namespace {

void FillCameraMakers(CameraMakers& makers) {
    makers.followCamera = [](engine::SceneObject& object, engine::Ref<engine::Transform> target) -> MonoEntity& {
        auto& camera = GetOrAddComponent<CameraController>(object);
        // Init runs on each call, also when the object already carries the component.
        camera.Init(std::move(target));
        return camera;
    };
    makers.cgCamera = [](engine::SceneObject& object) -> MonoEntity& {
        auto& camera = GetOrAddComponent<CgCameraController>(object);
        camera.Init();
        return camera;
    };
    makers.changeTarget = [](MonoEntity& camera, engine::Transform& target) {
        if (auto* follow = dynamic_cast<CameraController*>(&camera)) follow->ChangeTarget(&target);
    };
    makers.reportInGuide = [](MonoEntity& camera, bool report) {
        if (auto* follow = dynamic_cast<CameraController*>(&camera)) follow->needCallBackLuaInGuide = report;
    };
    makers.cameraParams = [](engine::SceneObject& object, int32_t type) -> float {
        auto* follow = object.GetComponent<CameraController>();
        // An object without a follow camera and an unknown type both give 0, which a caller cannot
        // tell from a real angle of 0.
        if (!follow) return 0;
        switch (type) {
            case 1: return follow->CurrentCameraDistance();
            case 2: return follow->CurrentHorizontalAngle();
            case 3: return follow->CurrentVerticalAngle();
            default: return 0;
        }
    };
}

}  // namespace

void RegisterCameras() {
    FillCameraMakers(CameraMakers::Instance());
    ScriptBindings::Instance().Add("CameraController", BindFollowCamera);
}

}  // namespace kv
