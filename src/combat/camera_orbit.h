#pragma once

#include "combat/camera_config.h"
#include "combat/camera_shaker.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "entities/mono_entity.h"
#include "script/value.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// What the follow camera and the cut-scene camera share: an entity that orbits a target at a distance, an
/// elevation and an azimuth, looks at the target's position plus an offset, and runs one shake at a time.
/// Each camera places itself from the orbit (Calculate) in its own way; the relative position is worked out here.
class OrbitCameraEntity : public MonoEntity, public ICameraConfig {
public:
    float CurrentCameraDistance() const override { return m_fCurrentCameraDistance; }
    void SetCurrentCameraDistance(float distance) override { m_fCurrentCameraDistance = distance; }
    float CurrentVerticalAngle() const override { return m_fCurrentVerticalAngle; }
    void SetCurrentVerticalAngle(float degrees) override { m_fCurrentVerticalAngle = degrees; }
    float CurrentHorizontalAngle() const override { return m_fCurrentHorizontalAngle; }
    void SetCurrentHorizontalAngle(float degrees) override { m_fCurrentHorizontalAngle = degrees; }
    engine::Vector3 CenterOffset() const override { return m_vecOffset; }
    void SetCenterOffset(const engine::Vector3& offset) override { m_vecOffset = offset; }

    /// Ends the running shake and starts a new one; an unknown kind or a bad value text leaves no shake.
    void StartShake(std::string_view magnitude, float duration, ShakeType type, int32_t method, int32_t param);
    /// Sets the orbit and the offset, then re-places the camera.
    void SetCameraConfig(float distance, float vertical, float horizontal, const engine::Vector3& offset);

    /// The running shake, or null.
    ShakeBaseData* curShakeData() const { return m_shaker.current(); }
    engine::Transform* followTarget() const { return _trFollowTarget.get(); }

    float m_fCurrentCameraDistance = 10;
    float m_fCurrentVerticalAngle;
    float m_fCurrentHorizontalAngle = 145;
    engine::Vector3 m_vecOffset;
    float _distcHorizontal = 0;
    float _distcVertical = 0;
    engine::Vector3 curRelativePos{0, 0, 0};

    /// Calls a script function by its dotted name, ignoring its results; a script error is logged and the
    /// camera's frame goes on.
    static void CallScript(std::string_view function, std::span<const script::Value> args = {});

    /// The body when it is a live scene object; null for anything else, a component included.
    static engine::SceneObject* BodyObject(const Message& message);

protected:
    OrbitCameraEntity(float verticalAngle, const engine::Vector3& offset);

    /// The camera's place relative to its target from the orbit values; also kept in curRelativePos.
    engine::Vector3 UpdateRelativePosition();
    /// Turns the camera to look at the target's position plus the offset; nothing without a target.
    void LookAtTarget();
    /// A hook between making a new shake and setting it up, for the follow camera's saved view.
    virtual void BeforeShakeInit(ShakeType) {}

    /// Starts the preset of a number; out of range it logs the preset count when asked to.
    void ShakeByPreset(int32_t dataIndex, bool logOutOfRange);
    /// One frame of the running shake; true while it runs on after this frame.
    bool StepShake();
    /// Ends the running shake at once.
    void CleanShake();

    /// "CG_CAMERA_VALUE_OFFSET" and "CG_CAMERA_VALUE_TO": a move of the orbit values by an offset or to values.
    /// True when the message was one of the two.
    bool HandleValueMessage(const Message& message);
    /// The orbit that a bind message's Type text gives: distance, vertical and horizontal angle, then offset y, or
    /// offset x, y and z. Applied when the text holds four or at least six numbers; true when applied.
    bool ApplyBindOrbit(const std::optional<std::string>& orbit);

    engine::Ref<engine::Transform> _trFollowTarget;
    engine::Ref<engine::Transform> _mTrans;

private:
    void StartValueOffset(const std::vector<std::string>& fields);
    void StartValueTo(const std::vector<std::string>& fields);

    CameraShaker m_shaker{*this};
};

}  // namespace kv
