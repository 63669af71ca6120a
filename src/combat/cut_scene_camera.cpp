/*
 * Places the camera at its target's position plus an orbit offset and turns it to the target,
 * either directly or by an eased step. Messages set the binding, the smoothing and the shake
 * callback; EntityUpdate then does the work each frame. A running shake takes precedence, and
 * following resumes in the frame in which it ends.
 */
#include "combat/cut_scene_camera.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "combat/float_text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "entities/entity_message_name.h"
#include "script/value.h"

#include <algorithm>
#include <cmath>

namespace kv {

void CgCameraController::Init() {
    OrbitCameraEntity::Init();
    _mTrans = &transform();
}

void CgCameraController::OnDestroy() {
    OrbitCameraEntity::OnDestroy();
    _luaShakeOverCallback = {};
}

void CgCameraController::Calculate() {
    const engine::Vector3 relative = UpdateRelativePosition();
    auto* target = _trFollowTarget.get();
    auto* own = _mTrans.get();
    if (!target || !own) return;
    const engine::Vector3 orbit = target->position() + relative;
    // With the delay on, the move restarts each frame from where the camera now is, so the camera
    // trails the target by covering a share of the remaining way. At 0.2 s and a frame of 0.02 s
    // the share is 5 × 0.02 = 0.1 with linear easing.
    if (useDelay)
        readyData(own->position(), orbit);
    else
        own->SetPosition(orbit);
    LookAtTarget();
}

void CgCameraController::readyData(const engine::Vector3& from, const engine::Vector3& to) {
    if (!easingMethod) easingMethod = engine::EasingFor(_method);
    // The rate is progress per second. Without a positive duration it is 1000, so a frame longer
    // than a millisecond completes the move.
    _amountDelta = _duration > 0 ? std::fabs(1 / _duration) : 1000;
    _flactor = 0;
    _srcPos = from;
    _toPos = to;
    _start = true;
    // Comes last because the step reads all the fields set above.
    updatePosition();
}

void CgCameraController::updatePosition() {
    auto* own = _mTrans.get();
    if (!_start || !own) return;
    _flactor += _amountDelta * engine::Engine::Current().time().deltaTime();
    const float clamped = std::clamp(_flactor, 0.0f, 1.0f);
    const float t = easingMethod ? easingMethod(0, 1, clamped) : clamped;
    own->SetPosition(_srcPos * (1 - t) + _toPos * t);
    // Past the end the goal is written as it is, so the final place does not depend on what the
    // easing returns for 1.
    if (_flactor > 1) {
        own->SetPosition(_toPos);
        _start = false;
    }
}

void CgCameraController::EntityUpdate() {
    if (curShakeData() && _mTrans) {
        if (StepShake()) return;  // nothing re-places the camera while a shake runs
        // The call goes through a copy, since the script may replace or clear the held callback
        // while it runs. The callback is not cleared here and stays for later shakes. A script
        // error is logged, and the camera is still placed below.
        if (auto callback = _luaShakeOverCallback) {
            try {
                callback();
            } catch (const Error& error) {
                log::Error("the shake callback of the cut-scene camera: {}", error.what());
            }
        }
    }
    if (_bindObject && _trFollowTarget) Calculate();
}

void CgCameraController::OnMessageExt(const Message& message) {
    // The value messages shared with the base class are tried first; one handled there goes no
    // further.
    if (HandleValueMessage(message) || !message.Name()) return;
    switch (LookupEntityMessage(*message.Name())) {
        case EntityMsg::CG_CAMERA_SHAKE_BY_ID: {
            const auto& body = message.Body();
            std::optional<int32_t> preset = body.WholeInt32();
            // A text body must hold a number that fits 32 bits, so the cast cannot wrap:
            // "3000000000" gives no preset and starts no shake.
            if (const auto* textBody = body.Get<std::string>())
                if (auto number = text::ParseInt(*textBody); number && *number >= INT32_MIN && *number <= INT32_MAX)
                    preset = static_cast<int32_t>(*number);
            if (preset) Shake(*preset);
            break;
        }
        case EntityMsg::CG_CAMERA_BIND: OnBind(message); break;
        case EntityMsg::ADD_SHAKE_CAMERA_LUA_CALLBACK: {
            const auto* function = message.Body().Get<script::LuaFunction>();
            // A body without a function removes the callback.
            _luaShakeOverCallback = function ? *function : script::LuaFunction();
            break;
        }
        case EntityMsg::CAMERA_SET_USE_DELAY: OnUseDelay(message); break;
        default: break;
    }
}

void CgCameraController::OnBind(const Message& message) {
    auto* target = BodyObject(message);
    if (!target) {
        _bindObject = false;
        _trFollowTarget = nullptr;
        return;
    }
    _bindObject = true;
    _trFollowTarget = &target->transform();
    // The target must be set before this point, because Calculate returns early without one.
    if (ApplyBindOrbit(message.Type())) Calculate();
}

void CgCameraController::OnUseDelay(const Message& message) {
    const auto* body = message.Body().Get<std::string>();
    const auto fields = body ? text::Split(*body) : std::vector<std::string>{};
    if (fields.size() < 2) {
        useDelay = false;
        return;
    }
    if (fields[0] == "1") useDelay = true;
    // A body "1|0.5" turns smoothing on with half a second; a second field that is no number keeps
    // the former duration.
    if (auto duration = FloatOf(fields[1])) _duration = *duration;
    if (!easingMethod) easingMethod = engine::EasingFor(_method);
}

}  // namespace kv
