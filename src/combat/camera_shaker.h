#pragma once

#include "combat/shake_base_data.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kv {

/// How a camera runs its one shake at a time; both scene cameras hold one. Starting a shake ends the running one,
/// each frame moves it until it reports done, and Clean ends it early.
class CameraShaker {
public:
    /// The camera the value shakes drive; it owns this shaker.
    explicit CameraShaker(ICameraConfig& camera) : m_camera(camera) {}

    /// Ends the current shake and starts a new one; an unknown kind or a bad value text leaves no shake.
    /// follow is the camera's follow target, null when it has none.
    void StartShake(engine::Transform& own, engine::Transform* follow, std::string_view magnitude, float duration,
                    ShakeType type, int32_t easeType, int32_t param);
    /// Starts the preset of a number. Out of range it starts nothing and returns false, after the line "out of
    /// count" and the preset count when logOutOfRange is set.
    bool Shake(engine::Transform& own, engine::Transform* follow, int32_t dataIndex, bool logOutOfRange);
    /// One frame of the current shake; a finished one is ended and dropped. Nothing without the camera's transform.
    void Update(engine::Transform* own);
    /// Ends the current shake at once.
    void Clean(engine::Transform& own);

    /// The running shake, or null.
    ShakeBaseData* current() const { return m_current.get(); }

    /// Runs when a new shake has been made and before it is set up; a camera may save its view here.
    std::function<void(ShakeType)> beforeInit;

private:
    ICameraConfig& m_camera;
    std::unique_ptr<ShakeBaseData> m_current;
};

}  // namespace kv
