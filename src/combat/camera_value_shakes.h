#pragma once

#include "combat/shake_base_data.h"

#include <array>
#include <memory>
#include <string_view>

namespace kv {

/// Tweens one orbit value of the camera: the distance by the magnitude (ZoomIn closer, ZoomOut farther) or an angle
/// to the magnitude in degrees (HorizontalAngle, VerticalAngle). Its end does not undo the change.
class ConfigDataShake final : public ShakeBaseData {
public:
    ConfigDataShake(float magnitude, float duration, ShakeType type, int32_t easeType);

    void initWithOtherData(ICameraConfig& camera) override;
    void resetPosition(engine::Transform& target) override;
    void onInit(engine::Transform* follower, engine::Transform& looker) override;
    bool onUpdate(engine::Transform& target) override;

private:
    void _updateValue();
    void Write(float value);

    ShakeProgress m_progress;
    float m_fFromValue = 0;
    float m_fToValue = 0;
    ICameraConfig* _cameraConfig = nullptr;  // the camera that owns this shake
};

/// Tweens distance, horizontal angle and vertical angle together, in that order in its arrays; the kinds differ
/// in where they head.
class OrbitValuesShake : public ShakeBaseData {
public:
    using Values = std::array<float, 3>;

    void resetPosition(engine::Transform& target) override;
    void onInit(engine::Transform* follower, engine::Transform& looker) override;
    bool onUpdate(engine::Transform& target) override;

protected:
    OrbitValuesShake(float duration, ShakeType type, int32_t easeType);
    /// Keeps the camera and reads the start values.
    void TakeStart(ICameraConfig& camera);
    /// Writes the values at progress t (1: the end values exactly).
    virtual void WriteAt(float t);
    /// Leaves the camera at the end values.
    void Finish();

    ShakeProgress m_progress;
    Values m_arrayFromValue{};
    Values m_arrayToValue{};
    ICameraConfig* _cameraConfig = nullptr;  // the camera that owns this shake
};

/// Returns the follow camera to the view it saved; refused, with an error line, by a camera that keeps none.
class TurnBackData final : public OrbitValuesShake {
public:
    TurnBackData(float duration, int32_t easeType);
    void initWithOtherData(ICameraConfig& camera) override;
};

/// Changes the three values by the amounts of a text "distance|horizontal|vertical".
class ChangeValueOffsetShake final : public OrbitValuesShake {
public:
    /// Null when the text has fewer than three numbers.
    static std::unique_ptr<ChangeValueOffsetShake> Make(std::string_view changes, float duration, int32_t easeType);
    void initWithOtherData(ICameraConfig& camera) override;

private:
    ChangeValueOffsetShake(const Values& changes, float duration, int32_t easeType);
};

/// Turns the three values, and the look-at offset, to those of a text "distance|horizontal|vertical" with an
/// optional "|x|y|z" offset; the horizontal turn goes the way its wrap method picks.
class ChangeValueToShake final : public OrbitValuesShake {
public:
    /// Null when the text has fewer than three numbers, or six fields of which one is no number.
    static std::unique_ptr<ChangeValueToShake> Make(std::string_view values, float duration, int32_t easeType,
                                                    int32_t wrapMethod);
    void initWithOtherData(ICameraConfig& camera) override;

    engine::Vector3 fromOffset{0, 0.8f, 0};
    engine::Vector3 toOffset{0, 0.8f, 0};
    int32_t horizontal_method;

private:
    ChangeValueToShake(const Values& ends, const engine::Vector3& offset, float duration, int32_t easeType,
                       int32_t wrapMethod);
    void WriteAt(float t) override;
};

}  // namespace kv
