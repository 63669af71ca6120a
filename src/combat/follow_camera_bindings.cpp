#include "combat/combat_bindings.h"
#include "combat/follow_camera.h"
#include "engine/core/transform.h"
#include "script/state.h"

namespace kv {
namespace {

using CC = CameraController;

/// A float field of the camera, its own or its orbit's.
constexpr float CC::*Float(float CC::*member) { return member; }

}  // namespace

void BindFollowCamera(script::State& state) {
    state.ModuleAt("ZuravodadO")
        .Class<CC, MonoEntity>("CameraController")
        .Doc(
            "The follow camera of the object given with \"CREATE_MAIN_CAMERA\": it orbits its target at a distance and "
            "angles the scripts set.")
        .Method("Init", [](CC& camera, engine::Transform* target) { camera.Init(target); })
        .Method("Init", [](CC& camera) { camera.Init(); })
        .Method("OnEnable", [](CC& camera) { camera.OnActivated(); })
        .Method("OnMessageExt", [](CC& camera, const Message& message) { camera.OnMessageExt(message); })
        .Method("ChangeTarget", [](CC& camera, engine::Transform* target) { camera.ChangeTarget(target); })
        .Method("Calculate", [](CC& camera) { camera.Calculate(); })
        .Method("Shake", [](CC& camera, int32_t index) { camera.Shake(index); })
        .Method("StartShake",
                [](CC& camera, std::string magnitude, float duration, int32_t type, int32_t method, int32_t param) {
                    camera.StartShake(magnitude, duration, static_cast<ShakeType>(type), method, param);
                })
        .Method("resetBackupCameraConfig", [](CC& camera) { camera.resetBackupCameraConfig(); })
        .Method("SetCameraConfig",
                [](CC& camera, float distance, float vertical, float horizontal, engine::Vector3 offset) {
                    camera.SetCameraConfig(distance, vertical, horizontal, offset);
                })
        .Method("SetCameraConfig",
                [](CC& camera, float fieldOfView, float distance, float maxDistance, float vertical, float horizontal) {
                    camera.SetCameraConfig(fieldOfView, distance, maxDistance, vertical, horizontal);
                })
        .Method("_updateRayCast", [](CC& camera) { camera._updateRayCast(); })
        .Field("islook2d", &CC::islook2d)
        .Field("needCallBackLuaInGuide", &CC::needCallBackLuaInGuide)
        .Field("isBackup", &CC::isBackup)
        .Field("backupDistance", &CC::m_backupDistance)
        .Field("backupVerticalAngle", &CC::m_backupVerticalAngle)
        .Field("backupHorizontalAngle", &CC::m_backupHorizontalAngle)
        .Field("backupVecOffset", &CC::backupVecOffset)
        .Field("backupFieldOfView", &CC::backupFieldOfView)
        .Field("ShouldUpdate", &CC::m_bShouldUpdate)
        .Property(
            "CenterOffset", [](const CC& camera) { return camera.CenterOffset(); },
            [](CC& camera, engine::Vector3 offset) { camera.SetCenterOffset(offset); })
        .Field("MinCameraDis", Float(&CC::m_fMinCameraDis))
        .Field("MaxCameraDis", Float(&CC::m_fMaxCameraDis))
        .Field("MinVerticalAngle", Float(&CC::m_fMinVerticalAngle))
        .Field("MaxVerticalAngle", Float(&CC::m_fMaxVerticalAngle))
        .Field("CurrentCameraDistance", Float(&CC::m_fCurrentCameraDistance))
        .Field("CurrentVerticalAngle", Float(&CC::m_fCurrentVerticalAngle))
        .Field("CurrentHorizontalAngle", Float(&CC::m_fCurrentHorizontalAngle))
        .Field("MinFieldOfView", Float(&CC::m_fMinFieldOfView))
        .Field("MaxFieldOfView", Float(&CC::m_fMaxFieldOfView))
        .Field("FieldOfView", Float(&CC::m_fFieldOfView))
        .Field("HorizontalRotationSpeed", Float(&CC::m_fHorizontalRotationSpeed))
        .Field("VerticalRotationSpeed", Float(&CC::m_fVerticalRotationSpeed));
}

}  // namespace kv
