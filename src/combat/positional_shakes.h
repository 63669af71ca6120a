#pragma once

#include "combat/shake_base_data.h"
#include "engine/core/ref.h"

namespace kv {

/// Random jitter around the camera's position for the whole duration.
class RandomShake final : public ShakeBaseData {
public:
    RandomShake(float magnitude, float duration, int32_t easeType);

    void resetPosition(engine::Transform& target) override;
    void onInit(engine::Transform* follower, engine::Transform& looker) override;
    bool onUpdate(engine::Transform& target) override;

private:
    engine::Vector3 m_vecSrcPosition{0, 0, 0};
};

/// A push to a far point and back, each leg in half the duration: towards the follow target (ZoomInOut), away
/// from it (ZoomOutIn) or along the scene's negative depth axis (Forward).
class BackAndForthShake final : public ShakeBaseData {
public:
    BackAndForthShake(float magnitude, float duration, ShakeType type, int32_t easeType);

    void resetPosition(engine::Transform& target) override;
    /// The kinds that push along the line to the follow target do not start without one.
    void onInit(engine::Transform* follower, engine::Transform& looker) override;
    bool onUpdate(engine::Transform& target) override;

private:
    engine::Vector3 FarPoint(const engine::Vector3& base) const;
    void TakeLeg(const engine::Vector3& base);

    ShakeProgress m_progress;
    engine::Vector3 m_vecFromPos{0, 0, 0};
    engine::Vector3 m_vecToPos{0, 0, 0};
    bool m_bBack = false;
    engine::Ref<engine::Transform> follower;
    engine::Vector3 m_vecSrc{0, 0, 0};
};

/// A swing to one side and to the other along the camera's own right (Horizontal) or up (Vertical) axis, then a
/// rest; the whole run takes half the duration.
class LeftAndRightShake final : public ShakeBaseData {
public:
    LeftAndRightShake(float magnitude, float duration, ShakeType type, int32_t easeType);

    void resetPosition(engine::Transform& target) override;
    void onInit(engine::Transform* follower, engine::Transform& looker) override;
    bool onUpdate(engine::Transform& target) override;

private:
    void TakeTargets(const engine::Transform& camera);

    engine::Vector3 m_vecFromPos{0, 0, 0};
    ShakeProgress m_progress;
    engine::Vector3 m_vecSrc{0, 0, 0};
    engine::Vector3 m_vecPos1{0, 0, 0};
    engine::Vector3 m_vecPos2{0, 0, 0};
};

}  // namespace kv
