// The follow camera's handling of fingers and its own turning: pinch and drag, the tap on the world, and the
// slow swing back behind the target.
#include "combat/follow_camera.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "entities/entity_manager.h"
#include "entities/entity_message_name.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace kv {
namespace {

using engine::Touch;
using engine::TouchPhase;

constexpr float kTapSlop = 10;           // pixels a tap may slide and still count
constexpr float kReferenceWidth = 1920;  // the screen width the drag speeds are tuned for

engine::Input& Input() { return engine::Engine::Current().input(); }
float ScreenWidth() { return static_cast<float>(engine::Engine::Current().device().screenWidth()); }

float Wrap360(float degrees) {
    // One correction is enough for an angle less than a full turn out of range: -10 gives 350 and
    // 370 gives 10. Exactly 360 stays.
    if (degrees < 0) degrees += 360;
    if (degrees > 360) degrees -= 360;
    return degrees;
}

}  // namespace

void CameraController::mobileControl() {
    auto& input = Input();
    if (input.touchCount() > 0 && !InterfaceTouchFlag::Instance().TouchOnUI()) {
        // Cleared in each frame that has a touch off the interface, so the turn goes on only if
        // PickUpTurningDrag finds a moving finger again.
        _bCameraRotation = false;
        if (auto* player = entityManager() ? entityManager()->MainPlayer() : nullptr) {
            // While the player moves, two moving fingers do not zoom; only a turning drag is
            // looked for, and the scripts are not told of it.
            if (player->IsMoving()) {
                PickUpTurningDrag();
            } else {
                curScaleCount = curScaleIndex1 = curScaleIndex2 = 0;
                _fAdjustDistance = 0;
                const auto& touches = input.touches();
                // The first moving touch goes to curScaleIndex1 and each later one overwrites
                // curScaleIndex2: with 0, 1 and 3 moving, the pinch uses 0 and 3.
                for (size_t i = 0; i < touches.size(); ++i) {
                    if (touches[i].phase != TouchPhase::Moved) continue;
                    (curScaleCount == 0 ? curScaleIndex1 : curScaleIndex2) = static_cast<int32_t>(i);
                    ++curScaleCount;
                }
                if (curScaleCount >= 2)
                    PinchStep();
                else if (PickUpTurningDrag() && needCallBackLuaInGuide)
                    CallScript("BattleMgr.OnRotateCamera");
            }
        }
    }
    TurnStep();
}

bool CameraController::PickUpTurningDrag() {
    const auto& touches = Input().touches();
    const float half = ScreenWidth() * 0.5f;
    for (size_t i = 0; i < touches.size(); ++i) {
        if (touches[i].phase == TouchPhase::Moved && touches[i].position.x > half) {
            _bCameraRotation = true;
            // This is a place in the current touch list, not a finger's identity, so TurnStep
            // checks it against the list's size before using it.
            _iCurMoveTouchIndex = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

void CameraController::PinchStep() {
    const auto& touches = Input().touches();
    const Touch& first = touches[static_cast<size_t>(curScaleIndex1)];
    const Touch& second = touches[static_cast<size_t>(curScaleIndex2)];
    // On equal x the second touch counts as the right one.
    const bool firstIsRight = first.position.x > second.position.x;
    const Touch& right = firstIsRight ? first : second;
    const Touch& left = firstIsRight ? second : first;
    // Positive when the fingers move apart. Right +10 and left -10 pixels give 20, and 20 * -0.1
    // brings the camera 2 units nearer: 12 becomes 10.
    const float diff = right.deltaPosition.x - left.deltaPosition.x;
    _fAdjustDistance = diff;
    // std::clamp requires that the lower limit does not exceed the upper one, so code that sets
    // these two fields must keep them in order.
    m_fCurrentCameraDistance =
        std::clamp(m_fCurrentCameraDistance + diff * -0.1f * _fDeviceSmoothValue, m_fMinCameraDis, m_fMaxCameraDis);
    m_bShouldUpdate = true;
    if (needCallBackLuaInGuide) CallScript("BattleMgr.OnScaleCamera");
}

void CameraController::TurnStep() {
    const auto& touches = Input().touches();
    if (!_bCameraRotation || _iCurMoveTouchIndex < 0 || touches.size() <= static_cast<size_t>(_iCurMoveTouchIndex))
        return;
    const Touch& touch = touches[static_cast<size_t>(_iCurMoveTouchIndex)];
    const float scale = ScreenWidth() / kReferenceWidth;
    // On a screen 960 pixels wide the scale is 0.5: a drag of 20 pixels to the right at speed 3
    // takes off 30 degrees, so 10 becomes -20 and wraps to 340.
    m_fCurrentHorizontalAngle = Wrap360(
        m_fCurrentHorizontalAngle - scale * touch.deltaPosition.x * m_fHorizontalRotationSpeed * _fDeviceSmoothValue);
    if (!islook2d) {
        m_fCurrentVerticalAngle -= scale * touch.deltaPosition.y * m_fVerticalRotationSpeed * _fDeviceSmoothValue;
        if (m_fCurrentVerticalAngle > m_fMaxVerticalAngle) m_fCurrentVerticalAngle = m_fMaxVerticalAngle;
        if (m_fCurrentVerticalAngle < m_fMinVerticalAngle) m_fCurrentVerticalAngle = m_fMinVerticalAngle;
    }
    m_bShouldUpdate = true;
}

void CameraController::_updateRayCast() {
    auto& input = Input();
    const engine::Vector2 pointer(input.mousePosition());
    // Stored even when the press falls on the interface; TouchOnUI is asked only at the release.
    if (input.GetMouseButtonDown(0)) keyDownPos = pointer;
    if (!input.GetMouseButtonUp(0) || InterfaceTouchFlag::Instance().TouchOnUI()) return;
    if (glm::length(pointer - keyDownPos) > kTapSlop) return;
    auto* manager = entityManager();
    auto* cameraObject = manager ? manager->MainCamera() : nullptr;
    auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(input.mousePosition());
    auto hit = engine::PhysicsWorld::Current().Raycast(ray.origin, ray.direction,
                                                       camera->farClipPlane - camera->nearClipPlane, hitMask);
    if (!hit) return;
    auto* object = hit->object.get();
    if (auto* entity = object ? object->GetComponent<MonoEntity>() : nullptr) {
        // The entity's part calls the scripts; an error there ends the touch, not the camera's frame.
        try {
            entity->OnMessage(Message(std::string(EntityMessageText(EntityMsg::ENTITY_BEING_TOUCH))));
        } catch (const Error& error) {
            log::Error("ENTITY_BEING_TOUCH: {}", error.what());
        }
        // A touched entity ends the tap here, so the player is not also sent walking to that
        // point.
        return;
    }
    const script::Value point[] = {hit->point};
    CallScript("EntityMgr.LetMainPlayerMoveTo", point);
}

void CameraController::AutoRotateCamera() {
    if (auto* target = _trFollowTarget.get()) {
        const float mn = autoRotateDeltaMinAngle, mx = autoRotateDeltaMaxAngle;
        const float step = autoRotateSpeed * engine::Engine::Current().time().deltaTime();
        float yaw = std::fmod(target->eulerAngles().y, 360.0f);
        if (yaw < 0) yaw += 360;
        // The yaw is below 360 and the camera's angle normally at most 360, so one subtraction
        // brings the sum back into range.
        float r = yaw + m_fCurrentHorizontalAngle;
        if (r > 360) r -= 360;
        float turned = r;
        // The first two bands lie between mn and mx degrees above 270 and below 269. With mn 45,
        // mx 60 and a step of 1.5, 320 goes to 318.5 and 220 to 221.5, while 300 is close enough
        // to stay. The defaults, 50 for both, leave these bands empty.
        if (270 + mn < r && r < 270 + mx)
            turned = std::max(r - step, 270.0f);
        else if (269 - mx < r && r < 269 - mn)
            turned = std::min(r + step, 269.0f);
        else if ((r > mn - 90 && mn > 90 && r <= mx - 90) || (r > 0 && mx > 90 && r <= mx - 90))
            turned = r - step;  // the upper band, after r wrapped past 360
        // The change is carried over to the camera's own angle: yaw 100 and horizontal 220 give r
        // 320, turned 318.5 and so horizontal 218.5.
        float horizontal = m_fCurrentHorizontalAngle + (turned - r);
        if (horizontal > 360)
            horizontal -= 360;
        else if (horizontal < 0)
            horizontal += 360;
        m_fCurrentHorizontalAngle = horizontal;
    }
    // EntityUpdate has passed its own placement step by the time it calls this, so the new angle
    // is placed here.
    Calculate();
}

}  // namespace kv
