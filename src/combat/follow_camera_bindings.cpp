/*
 * Publishes CameraController to the scripts on top of MonoEntity. Methods go through small lambdas
 * that forward to the C++ members, while fields are bound by member pointer, so a script's write
 * lands straight in the camera with no clamping and no new placement. Such a write shows once
 * Calculate runs, which a script gets by calling it or by setting ShouldUpdate for the next frame.
 * Float serves the fields that the orbit base declares: a pointer to such a member has the base's
 * type, and passing it through Float makes it a pointer to a CameraController member.
 */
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

// The names in quotes are what scripts use, and several differ from the C++ ones: OnEnable runs
// OnActivated, ShouldUpdate is m_bShouldUpdate and backupDistance is m_backupDistance. Init and
// SetCameraConfig are each registered twice, with different arguments. The limits are not applied
// when a script writes a field: a CurrentCameraDistance of 20 with MaxCameraDis 14 stays 20 until,
// for example, a pinch of 10 pixels takes it to 19 and then clamps it to 14.
void BindFollowCamera(script::State& state) {
    state.ModuleAt("ZuravodadO")
        .Class<CC, MonoEntity>("CameraController")
        .Doc(
            "The follow camera of the object given with \"CREATE_MAIN_CAMERA\": it orbits its target at a distance and "
            "angles the scripts set.")
        .Method("Init", [](CC& camera, engine::Transform* target) { camera.Init(target); })
        .Doc("Starts following a target transform (or the one set before).")
        .Method("Init", [](CC& camera) { camera.Init(); })
        .Method("OnEnable", [](CC& camera) { camera.OnActivated(); })
        .Doc("Ends a shake left from before the camera was disabled.")
        .Method("OnMessageExt", [](CC& camera, const Message& message) { camera.OnMessageExt(message); })
        .Doc("Carries out a camera message.")
        .Method("ChangeTarget", [](CC& camera, engine::Transform* target) { camera.ChangeTarget(target); })
        .Doc("Follows another transform.")
        .Method("Calculate", [](CC& camera) { camera.Calculate(); })
        .Doc("Places the camera on its orbit now and turns it to its target.")
        .Method("Shake", [](CC& camera, int32_t index) { camera.Shake(index); })
        .Doc("Plays a shake preset by its place among those of \"CAMERA_SHAKE_DATA_INIT\", from 0.")
        .Method("StartShake",
                [](CC& camera, std::string magnitude, float duration, int32_t type, int32_t method, int32_t param) {
                    // The type comes as a plain number and is cast as it is, so the scripts'
                    // numbers must match the values of ShakeType. The duration is in seconds here,
                    // while a skill action carries milliseconds: 0.5 here equals 500 there.
                    camera.StartShake(magnitude, duration, static_cast<ShakeType>(type), method, param);
                })
        .Doc("Shakes by a magnitude (as text) for so many seconds, with a shake type, an ease and a parameter.")
        .Method("resetBackupCameraConfig", [](CC& camera) { camera.resetBackupCameraConfig(); })
        .Doc("Goes back to the saved view.")
        .Method("SetCameraConfig",
                [](CC& camera, float distance, float vertical, float horizontal, engine::Vector3 offset) {
                    // This form belongs to the orbit base. It can be called on the camera only
                    // because the class brings it in with a using declaration; the camera's own
                    // SetCameraConfig would hide it otherwise.
                    camera.SetCameraConfig(distance, vertical, horizontal, offset);
                })
        .Doc(
            "Sets the orbit: distance, vertical and horizontal angles and offset; or field of view, distance, largest "
            "distance and the two angles.")
        .Method("SetCameraConfig",
                [](CC& camera, float fieldOfView, float distance, float maxDistance, float vertical, float horizontal) {
                    // The first number is the field of view here, not the distance as in the form
                    // above. The order is that of CAMERA_SET_VIEW_PARAMETER, and the camera is
                    // placed at once. With 60, 8, 12, 40, 0 a current distance of 5 becomes 8 and
                    // the largest distance becomes 12.
                    camera.SetCameraConfig(fieldOfView, distance, maxDistance, vertical, horizontal);
                })
        .Method("_updateRayCast", [](CC& camera) { camera._updateRayCast(); })
        .Doc(
            "Turns a tap on the world, off the interface, into a touch of the entity hit or a walk to the ground "
            "point.")
        .Field("islook2d", &CC::islook2d)
        .Doc("Whether touch drags leave the vertical angle alone.")
        .Field("needCallBackLuaInGuide", &CC::needCallBackLuaInGuide)
        .Doc("Whether a turning drag calls BattleMgr.OnRotateCamera.")
        .Field("isBackup", &CC::isBackup)
        .Doc("Whether a view is saved.")
        .Field("backupDistance", &CC::m_backupDistance)
        .Doc("The saved view's distance.")
        .Field("backupVerticalAngle", &CC::m_backupVerticalAngle)
        .Doc("The saved view's vertical angle.")
        .Field("backupHorizontalAngle", &CC::m_backupHorizontalAngle)
        .Doc("The saved view's horizontal angle.")
        .Field("backupVecOffset", &CC::backupVecOffset)
        .Doc("The saved view's offset.")
        .Field("backupFieldOfView", &CC::backupFieldOfView)
        .Doc("The saved view's field of view.")
        .Field("ShouldUpdate", &CC::m_bShouldUpdate)
        .Doc("Whether the orbit is placed again at the next frame; it clears once done.")
        .Property(
            "CenterOffset", [](const CC& camera) { return camera.CenterOffset(); },
            [](CC& camera, engine::Vector3 offset) { camera.SetCenterOffset(offset); })
        .Doc("The offset of the point it looks at from the target.")
        .Field("MinCameraDis", Float(&CC::m_fMinCameraDis))
        .Doc("The nearest distance from the target.")
        .Field("MaxCameraDis", Float(&CC::m_fMaxCameraDis))
        .Doc("The farthest distance from the target.")
        .Field("MinVerticalAngle", Float(&CC::m_fMinVerticalAngle))
        .Doc("The lowest vertical angle.")
        .Field("MaxVerticalAngle", Float(&CC::m_fMaxVerticalAngle))
        .Doc("The highest vertical angle.")
        .Field("CurrentCameraDistance", Float(&CC::m_fCurrentCameraDistance))
        .Doc("The distance from the target now.")
        .Field("CurrentVerticalAngle", Float(&CC::m_fCurrentVerticalAngle))
        .Doc("The angle above the target now, in degrees.")
        .Field("CurrentHorizontalAngle", Float(&CC::m_fCurrentHorizontalAngle))
        .Doc("The angle around the target now, in degrees.")
        .Field("MinFieldOfView", Float(&CC::m_fMinFieldOfView))
        .Doc("The narrowest view angle.")
        .Field("MaxFieldOfView", Float(&CC::m_fMaxFieldOfView))
        .Doc("The widest view angle.")
        .Field("FieldOfView", Float(&CC::m_fFieldOfView))
        .Doc("The view angle, in degrees.")
        .Field("HorizontalRotationSpeed", Float(&CC::m_fHorizontalRotationSpeed))
        .Doc("How fast a drag turns it around.")
        .Field("VerticalRotationSpeed", Float(&CC::m_fVerticalRotationSpeed))
        .Doc("How fast a drag turns it up and down.");
}

}  // namespace kv
