#pragma once

#include "combat/camera_orbit.h"
#include "engine/core/math.h"
#include "entities/interface_touch_flag.h"

#include <cstdint>
#include <functional>

namespace kv {

/// The main camera of the game world: it orbits its follow target, normally the main player, and looks at it. Its
/// follow part puts it at the target's position plus the orbit's relative position each frame. On top of that it
/// takes pinches and drags, a tap on the world that the scripts turn into a move, slow automatic turning behind
/// the target, one shake at a time, a saved view it can return to, and the bloom image effect.
class CameraController final : public OrbitCameraEntity, public SavedCameraView {
public:
    CameraController() : OrbitCameraEntity(41, {0, 0.8f, 0}) {}

    /// Adds the follow part towards the target and takes its hit layers; a camera that already follows keeps its
    /// part.
    void Init(engine::Ref<engine::Transform> followTarget);
    void Init() override;
    /// Ends a shake left from before the camera was last disabled.
    void OnActivated() override;
    void EntityUpdate() override;
    void OnMessageExt(const Message& message) override;
    /// The desktop's control of the camera; the touch control serves every platform, so there is nothing here.
    void pcControl() {}

    void Calculate() override;
    void ChangeTarget(engine::Ref<engine::Transform> followTarget);
    /// The view configuration: field of view of the scene camera, the distance range, and the two angles.
    void SetCameraConfig(float fieldOfView, float distance, float max_distance, float vertical, float horizontal);
    using OrbitCameraEntity::SetCameraConfig;

    /// Plays a preset; out of range it writes "out of count" and the preset count.
    void Shake(int32_t dataIndex) { ShakeByPreset(dataIndex, true); }
    static bool canBackup(ShakeType type);

    // The saved view.
    void backupCameraConfig();
    void recoverCameraConfig();
    void resetBackupCameraConfig() override { isBackup = false; }
    SavedCameraView* savedView() override { return this; }
    float backupDistance() const override { return m_backupDistance; }
    float backupHorizontalAngle() const override { return m_backupHorizontalAngle; }
    float backupVerticalAngle() const override { return m_backupVerticalAngle; }

    /// The bloom image effect on the camera's object, after the stored bloom setting.
    void initRenderEffect();

    // Touch control, the tap on the world and automatic turning.
    void mobileControl();
    void _updateRayCast();
    void AutoRotateCamera();

    bool _bCameraRotation = false;
    int32_t _iCurMoveTouchIndex = 0;
    bool islook2d = true;
    float m_fMinCameraDis = 5;
    float m_fMaxCameraDis = 14;
    float m_fMinVerticalAngle = 10;
    float m_fMaxVerticalAngle = 89;
    float m_fMouseRollSpeed = 10;
    float m_fMinFieldOfView = 20;
    float m_fMaxFieldOfView = 60;
    float m_fFieldOfView = 60;
    float m_fHorizontalRotationSpeed = 3;
    float m_fVerticalRotationSpeed = 1;
    bool m_bShouldUpdate = true;
    bool needCallBackLuaInGuide = false;
    bool _canOperateCamera = true;
    float _fDeviceSmoothValue = 1;
    engine::Vector2 keyDownPos{0, 0};
    bool needAutoRotate = false;
    float autoRotateDeltaMaxAngle = 50;
    float autoRotateDeltaMinAngle = 50;
    float autoRotateSpeed = 90;
    bool isBackup = false;
    engine::Vector3 backupVecOffset{0, 0, 0};
    float backupFieldOfView = 0;
    int32_t curScaleCount = 0;
    int32_t curScaleIndex1 = 0;
    int32_t curScaleIndex2 = 0;
    float _fAdjustDistance = 0;
    uint32_t hitMask = 0xFFFFFFFFu;  // every layer until Init(target)

    // The saved orbit; read through the SavedCameraView calls above.
    float m_backupDistance = -1;
    float m_backupVerticalAngle = 0;
    float m_backupHorizontalAngle = 0;

private:
    void BeforeShakeInit(ShakeType type) override;
    void OnShakeBySkillEvent(const Message& message);
    void OnSetViewParameter(const Message& message);
    void OnSetAutoRotate(const Message& message);
    void OnBind(const Message& message);
    /// Picks up a drag on the right half of the screen; true when one was found.
    bool PickUpTurningDrag();
    void PinchStep();
    void TurnStep();

    // Kept so that placing the camera each frame allocates nothing.
    Message m_relativePosMessage{std::string("FOLLOW_PART_CHANGE_RELATIVE_POS")};
};

}  // namespace kv
