#pragma once

#include "combat/camera_config.h"
#include "engine/core/easing.h"
#include "engine/core/transform.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace kv {

/// The kinds of camera shake. Kinds 0 to 5 move the camera itself; kinds 6 to 12 tween its orbit values.
enum class ShakeType : int32_t {
    Random = 0,
    ZoomInOut = 1,
    Forward = 2,
    ZoomOutIn = 3,
    Horizontal = 4,
    Vertical = 5,
    TurnBack = 6,
    ZoomIn = 7,
    ZoomOut = 8,
    HorizontalAngle = 9,
    VerticalAngle = 10,
    ChangeValue = 11,
    ValueTo = 12,
};

/// The progress of one leg of a shake: a factor that grows by the frame time over the leg time, clamped to 0..1
/// and passed through the easing curve. Comparisons against the leg's end read the unclamped factor.
struct ShakeProgress {
    float m_fAmountDelta = 0;
    float m_fFactor = 0;

    /// A leg time of 0 or less ends the leg on the first frame longer than a millisecond.
    void Begin(float legSeconds);
    /// Advances by the frame time and returns the eased progress t.
    float Advance(engine::EasingFunction easing);
};

/// One short, timed motion of a camera, run by the camera that owns it (see CameraShaker): set up with onInit and
/// initWithOtherData, moved by onUpdate until it reports done, ended at any time by resetPosition. Used once.
class ShakeBaseData {
public:
    ShakeBaseData(float magnitude, float duration, ShakeType type, int32_t easeType);
    virtual ~ShakeBaseData() = default;

    /// The shake of a kind, or null for an unknown kind or a value text that is no number. param is the horizontal
    /// wrap method of ValueTo.
    static std::unique_ptr<ShakeBaseData> createShakeData(std::string_view magnitude, float duration, ShakeType type,
                                                          int32_t easeType, int32_t param);

    /// Hands the shake the camera it drives; the camera-value kinds read their start values here.
    virtual void initWithOtherData(ICameraConfig& camera);
    /// Ends the shake at once, leaving the camera in the shake's end state.
    virtual void resetPosition(engine::Transform& target) = 0;
    /// Sets the shake up: follower is the camera's follow target (null when it has none), looker the camera itself.
    virtual void onInit(engine::Transform* follower, engine::Transform& looker) = 0;
    /// One frame of motion of the camera's transform; true when finished.
    virtual bool onUpdate(engine::Transform& target) = 0;

    bool m_bDone = false;
    ShakeType type;
    engine::EasingFunction easingMethod;
    float m_fDuration;
    float m_fMagnitude;
    bool m_bStart = false;

    /// Seconds of scaled game time since the previous frame.
    static float FrameTime();
};

}  // namespace kv
