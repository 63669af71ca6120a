/*
 * Keeps the camera's orbit values and places the camera from them. Messages, scripts and touches
 * change the distance and angles; Calculate then sends the resulting relative position to the
 * follow part, which Init with a target adds, and turns the camera to its target. EntityUpdate
 * runs the frame in a fixed order: touch input, placement if m_bShouldUpdate is set, the shake,
 * the tap, then automatic turning.
 */
#include "combat/follow_camera.h"

#include "assets/render_layers.h"
#include "base/text.h"
#include "combat/float_text.h"
#include "combat/skill_info.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "entities/entity_manager.h"
#include "entities/entity_message_name.h"
#include "framework/core/app_const.h"

#include <algorithm>

namespace kv {
namespace {

/// The camera component of the scene camera in use, or null.
engine::Camera* SceneCamera(MonoEntity& entity) {
    auto* manager = entity.entityManager();
    auto* object = manager ? manager->MainCamera() : nullptr;
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

void CameraController::Init(engine::Ref<engine::Transform> followTarget) {
    // A second call changes nothing, not even the target; ChangeTarget is the way to follow
    // another.
    if (GetPart(static_cast<int32_t>(PartName::Follow))) return;
    AddFollowPart(3, followTarget, {0, 8.8f, -7});
    _trFollowTarget = followTarget;
    _mTrans = &transform();
    m_bShouldUpdate = true;
    // Layers this game does not name are left out of the mask.
    hitMask = 0;
    // Each layer sets one bit: layers 8 and 10 would give 256 + 1024 = 1280. _updateRayCast passes
    // the mask to its ray.
    for (const char* layer : {"Terrain", "Entity", "MainEntity", "MainEntityInteractive"})
        if (int number = RenderLayers::NameToLayer(layer); number >= 0) hitMask |= 1u << number;
}

void CameraController::Init() {
    OrbitCameraEntity::Init();
    if (!_mTrans) _mTrans = &transform();
    initRenderEffect();
}

void CameraController::OnActivated() {
    CleanShake();
    OrbitCameraEntity::OnActivated();
}

void CameraController::Calculate() {
    m_relativePosMessage.SetBody(UpdateRelativePosition());
    SendMessageToPart(PartName::Follow, m_relativePosMessage);
    LookAtTarget();
}

void CameraController::ChangeTarget(engine::Ref<engine::Transform> followTarget) {
    _trFollowTarget = followTarget;
    if (auto* target = followTarget.get())
        SendMessageToPart(PartName::Follow, Message(std::string("FOLLOW_PART_CHANGE_TARGET"), &target->sceneObject()));
    Calculate();
}

void CameraController::SetCameraConfig(float fieldOfView, float distance, float max_distance, float vertical,
                                       float horizontal) {
    m_fFieldOfView = fieldOfView;
    if (auto* camera = SceneCamera(*this)) {
        camera->fieldOfView = fieldOfView;
        camera->farClipPlane = 100;
    }
    // A current distance inside the given range is kept and one outside moves to the nearer end:
    // with 8 and 12, 5 becomes 8, 15 becomes 12 and 10 stays.
    if (m_fCurrentCameraDistance < distance)
        m_fCurrentCameraDistance = distance;
    else if (m_fCurrentCameraDistance > max_distance)
        m_fCurrentCameraDistance = max_distance;
    m_fCurrentVerticalAngle = vertical;
    m_fCurrentHorizontalAngle = horizontal;
    m_fMaxCameraDis = std::max(max_distance, distance);
    // The lower distance limit and both angle limits can only widen here, so that the values just
    // given lie inside them and the next pinch or drag does not clamp them away. With a lower
    // angle limit of 10, a vertical angle of 5 moves the limit to 5.
    m_fMinCameraDis = std::min(m_fMinCameraDis, distance);
    m_fMaxVerticalAngle = std::max(m_fMaxVerticalAngle, vertical);
    m_fMinVerticalAngle = std::min(m_fMinVerticalAngle, vertical);
    Calculate();
}

bool CameraController::canBackup(ShakeType type) {
    return type == ShakeType::ZoomIn || type == ShakeType::ZoomOut || type == ShakeType::HorizontalAngle ||
           type == ShakeType::VerticalAngle;
}

void CameraController::BeforeShakeInit(ShakeType type) {
    if (!canBackup(type)) return;
    // Saving comes before the script call, so the stored view is the one from before the scripts
    // reset it.
    backupCameraConfig();
    CallScript("SceneCtrl.ResetCameraView");
}

void CameraController::backupCameraConfig() {
    // The first save holds until isBackup is cleared. If distance 10 is saved and a second shake
    // begins at 6, recovery still goes back to 10.
    if (isBackup) return;
    m_backupDistance = m_fCurrentCameraDistance;
    m_backupVerticalAngle = m_fCurrentVerticalAngle;
    m_backupHorizontalAngle = m_fCurrentHorizontalAngle;
    backupVecOffset = m_vecOffset;
    if (auto* camera = sceneObject().GetComponent<engine::Camera>()) backupFieldOfView = camera->fieldOfView;
    isBackup = true;
}

void CameraController::recoverCameraConfig() {
    m_fCurrentCameraDistance = m_backupDistance;
    m_fCurrentVerticalAngle = m_backupVerticalAngle;
    m_fCurrentHorizontalAngle = m_backupHorizontalAngle;
    m_vecOffset = backupVecOffset;
    if (auto* camera = sceneObject().GetComponent<engine::Camera>()) camera->fieldOfView = backupFieldOfView;
    isBackup = false;
    Calculate();
}

void CameraController::initRenderEffect() {
    // 1 adds the effect or turns it on, 0 turns it off but keeps the component, and other values
    // leave it as it is. The numbers are set only when the component is added, so later changes to
    // them last through switching off and on.
    const int32_t bloom = AppConst::Instance().Bloom;
    auto* effect = sceneObject().GetComponent<engine::Bloom>();
    if (bloom == 1) {
        if (!effect) {
            effect = &sceneObject().AddComponent<engine::Bloom>();
            effect->threshold = 0.239f;
            effect->intensity = 0.18f;
            effect->blurSize = 1.98f;
        }
        if (!effect->enabled()) effect->SetEnabled(true);
    } else if (bloom == 0 && effect) {
        effect->SetEnabled(false);
    }
}

void CameraController::EntityUpdate() {
    auto& flag = InterfaceTouchFlag::Instance();
    if (flag.refresh) flag.refresh();
    if (_canOperateCamera) {
        if (engine::Engine::Current().device().mobile()) mobileControl();
        // mobileControl sets the flag, so a drag is placed in the same frame. A placement made
        // here also cancels automatic turning until a new message asks for it.
        if (m_bShouldUpdate) {
            Calculate();
            m_bShouldUpdate = false;
            needAutoRotate = false;
        }
    }
    StepShake();
    _updateRayCast();
    if (needAutoRotate) AutoRotateCamera();
}

// ---- messages ----

void CameraController::OnMessageExt(const Message& message) {
    if (HandleValueMessage(message) || !message.Name()) return;
    switch (LookupEntityMessage(*message.Name())) {
        case EntityMsg::CAMERA_SHAKE_BY_SKILLEVENT: OnShakeBySkillEvent(message); break;
        case EntityMsg::CAMERA_SET_VIEW_PARAMETER: OnSetViewParameter(message); break;
        case EntityMsg::CAMERA_SET_CAN_OPERATE: _canOperateCamera = message.Body().ToString() == "1"; break;
        case EntityMsg::ENTITY_RESET_BLOOM: initRenderEffect(); break;
        case EntityMsg::CAMERA_SET_AUTO_ROTATE: OnSetAutoRotate(message); break;
        case EntityMsg::CG_CAMERA_BIND: OnBind(message); break;
        case EntityMsg::CAMERA_BACKUP_DATA: backupCameraConfig(); break;
        case EntityMsg::CAMERA_RECOVER_DATA:
            CleanShake();
            recoverCameraConfig();
            isBackup = false;
            break;
        default: break;
    }
}

void CameraController::OnShakeBySkillEvent(const Message& message) {
    const auto& body = message.Body();
    if (body.kind() == script::Value::Kind::Number || body.kind() == script::Value::Kind::Int64) {
        if (auto preset = body.WholeInt32()) Shake(*preset);
        return;
    }
    auto* native = body.Get<script::NativeObject>();
    auto action = native ? native->As<SkillActionData>() : nullptr;
    if (!action) return;
    auto type = text::ParseInt(action->m_strData.value_or(""));
    auto ease = text::ParseInt(action->m_strData2);
    if (!type || !ease) return;
    const std::string magnitude = action->m_strData1.value_or("").empty() ? "0" : *action->m_strData1;
    // The action's duration is in milliseconds: 500 becomes 0.5 seconds. Casting before the
    // division keeps the fraction.
    StartShake(magnitude, static_cast<float>(action->m_fDuration) / 1000, static_cast<ShakeType>(*type),
               static_cast<int32_t>(*ease), 0);
}

void CameraController::OnSetViewParameter(const Message& message) {
    const auto* body = message.Body().Get<std::string>();
    if (!body) return;
    const auto fields = text::Split(*body);
    if (fields.size() < 5) return;
    float values[5];
    for (size_t i = 0; i < 5; ++i) {
        auto number = FloatOf(fields[i]);
        // Nothing is applied until all five values have parsed, so a bad text leaves the view
        // unchanged.
        if (!number) return;
        values[i] = *number;
    }
    SetCameraConfig(values[0], values[1], values[2], values[3], values[4]);
}

void CameraController::OnSetAutoRotate(const Message& message) {
    const auto fields = text::Split(message.Type().value_or(""));
    if (fields.size() < 4) {
        needAutoRotate = false;
        return;
    }
    float values[4];
    for (size_t i = 0; i < 4; ++i) {
        auto number = FloatOf(fields[i]);
        if (!number) {
            needAutoRotate = false;
            return;
        }
        values[i] = *number;
    }
    // The first field is the switch: 1, 45, 60, 90 allows turning at 90 degrees a second while the
    // camera is between 45 and 60 degrees off, and 0 in front stops it but still stores the rest.
    needAutoRotate = values[0] > 0;
    autoRotateDeltaMinAngle = values[1];
    autoRotateDeltaMaxAngle = values[2];
    autoRotateSpeed = values[3];
}

void CameraController::OnBind(const Message& message) {
    auto* target = BodyObject(message);
    if (!target) {
        _trFollowTarget = nullptr;
        return;
    }
    ChangeTarget(&target->transform());
    // ChangeTarget has already placed the camera once; it is placed again only when ApplyBindOrbit
    // returns true for the message's type.
    if (ApplyBindOrbit(message.Type())) Calculate();
}

}  // namespace kv
