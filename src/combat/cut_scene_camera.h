#pragma once

#include "combat/camera_orbit.h"
#include "engine/core/easing.h"
#include "script/lua_handles.h"

#include <cstdint>

namespace kv {

/// The camera of a scripted cut scene. The scripts make it the scene camera, bind it to a target it then orbits
/// each frame (with optional smoothing), shake it by preset with a callback when a shake ends, and move its orbit
/// values; at the end they hand the view back. Unbound, it stays where it is.
class CgCameraController final : public OrbitCameraEntity {
public:
    CgCameraController() : OrbitCameraEntity(52, {0, 0, 0}) {}

    void Init() override;
    void EntityUpdate() override;
    void OnMessageExt(const Message& message) override;
    void OnDestroy() override;

    void Calculate() override;
    /// Plays a preset; a number out of range does nothing.
    void Shake(int32_t dataIndex) { ShakeByPreset(dataIndex, false); }

    bool _bindObject = false;
    bool useDelay = false;
    int32_t _method = static_cast<int32_t>(engine::EaseType::linear);
    engine::EasingFunction easingMethod = nullptr;
    float _duration = 0.2f;

private:
    void OnBind(const Message& message);
    void OnUseDelay(const Message& message);
    /// Starts a smoothed move and takes its first step.
    void readyData(const engine::Vector3& from, const engine::Vector3& to);
    void updatePosition();

    engine::Vector3 _srcPos{0, 0, 0};
    engine::Vector3 _toPos{0, 0, 0};
    float _amountDelta = 1;
    float _flactor = 0;
    bool _start = false;
    script::LuaFunction _luaShakeOverCallback;
};

}  // namespace kv
