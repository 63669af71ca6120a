#pragma once

#include "engine/core/math.h"

namespace kv {

/// The view a camera saved before a zoom or a turn, to which a turn-back shake returns it. The follow camera keeps
/// one; the cut-scene camera does not.
class SavedCameraView {
public:
    virtual ~SavedCameraView() = default;
    virtual float backupDistance() const = 0;
    virtual float backupHorizontalAngle() const = 0;
    virtual float backupVerticalAngle() const = 0;
    /// Lets the view be saved again.
    virtual void resetBackupCameraConfig() = 0;
};

/// The orbit values of a camera, which the camera-value shakes read and write. The setters only store: nothing
/// moves until Calculate re-places the camera from the four values.
class ICameraConfig {
public:
    virtual ~ICameraConfig() = default;

    /// Distance from the look-at point, in scene units.
    virtual float CurrentCameraDistance() const = 0;
    virtual void SetCurrentCameraDistance(float distance) = 0;
    /// Elevation above the target's horizontal plane, in degrees.
    virtual float CurrentVerticalAngle() const = 0;
    virtual void SetCurrentVerticalAngle(float degrees) = 0;
    /// Azimuth around the target, in degrees.
    virtual float CurrentHorizontalAngle() const = 0;
    virtual void SetCurrentHorizontalAngle(float degrees) = 0;
    /// From the target's position to the point the camera looks at.
    virtual engine::Vector3 CenterOffset() const = 0;
    virtual void SetCenterOffset(const engine::Vector3& offset) = 0;

    /// Re-places the camera from the four values.
    virtual void Calculate() = 0;

    /// The camera's saved view, or null when it keeps none.
    virtual SavedCameraView* savedView() { return nullptr; }
};

}  // namespace kv
