#pragma once

#include "combat/skill_info.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "framework/core/delay_call_func_mgr.h"

#include <cstdint>

namespace kv {

/// Moves a skill's bullet, an effect taken from the object pool: towards a target that may move (aiming one unit
/// above its origin), or to a fixed point. On arrival it calls its hit callback with (hit list, target object or
/// its own object for a fixed point, caster object, skill id) and goes back to the pool; when its lifetime runs
/// out first, or its caster is gone when it arrives, it goes back without a hit. A bullet whose target is lost
/// flies straight on. It does nothing until launched, and a recycled bullet is launched afresh.
class FollowTargetBullet final : public engine::Component {
public:
    static constexpr std::string_view kName = "FollowTargetBullet";

    /// Launches towards a target (which may be none: then straight ahead).
    void Init(engine::Ref<engine::Transform> caster, engine::Ref<engine::Transform> target, float vel,
              CallbackFunc callBackFunc, SubActionList actionData, int32_t skillId, float lifeTime, float deltaY);
    /// Launches towards a fixed world point.
    void Init(engine::Ref<engine::Transform> caster, engine::Vector3 targetPos, float vel, CallbackFunc callBackFunc,
              SubActionList actionData, int32_t skillId, float lifeTime, float deltaY);
    /// Ends the flight without a hit, leaving the object where it is.
    void Stop() { m_launched = false; }
    bool launched() const { return m_launched; }

    void OnUpdate() override;

    engine::Ref<engine::Transform> casterTrans;
    engine::Ref<engine::Transform> targetTrans;
    engine::Vector3 targetPosition{0};
    bool toTargetPos = false;
    engine::Ref<engine::Transform> selfTrans;
    float speed = 0;
    float lifeTime = 5;
    float spawnTime = 0;
    CallbackFunc callBackFunc;
    SubActionList hitAction;
    int32_t skillId = 0;
    engine::Vector3 targetPoint{0};
    float moveDis = 0;

private:
    void Launch(engine::Ref<engine::Transform> caster, float vel, CallbackFunc callback, SubActionList actions,
                int32_t skill, float life, float deltaY);
    /// Ends the flight and hands the object back to its pool.
    void Return();

    bool m_launched = false;
};

}  // namespace kv
