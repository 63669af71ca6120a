#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <vector>

namespace kv::engine {
class LineRenderer;
class ParticleSystem;
class TrailRenderer;
}  // namespace kv::engine

namespace kv {

/// Stretches the line effects on its object and below between the effect and a target: the start follows the
/// effect every frame, the end is written once when the target is given.
class LineEffectControler final : public engine::Component {
public:
    static constexpr std::string_view kName = "LineEffectControler";

    /// The end at the target's position raised by height. A missing target, or an effect without line renderers,
    /// is logged and deactivates the effect.
    void SetTarget(engine::Ref<engine::Transform> target, float height);
    void SetTargetPos(engine::Vector3 pos);
    void SetRendererPos(int index, engine::Vector3 pos);
    void OnUpdate() override;

    engine::Ref<engine::Transform> selfTrans;
    engine::Ref<engine::Transform> targetTrans;
    std::vector<engine::Ref<engine::LineRenderer>> renderer;

private:
    /// The line renderers on the object and below it; false, after logging and deactivating, when there are none.
    bool CollectLines();
    bool m_targeted = false;
};

/// Keeps its object turned towards a target, after all per-frame work, while the target lives.
class ELooker final : public engine::Component {
public:
    static constexpr std::string_view kName = "ELooker";

    void SetTarget(engine::SceneObject* target);
    void OnLateUpdate() override;

    engine::Ref<engine::Transform> mLookTarget;
    engine::Ref<engine::Transform> mTrans;
};

/// Keeps its object's world rotation as it was when it first became active; it still moves with its parent.
class FixRotation final : public engine::Component {
public:
    static constexpr std::string_view kName = "FixRotation";

    void OnStart() override;
    void OnUpdate() override;

    engine::Quaternion originRotation{1, 0, 0, 0};
    engine::Ref<engine::Transform> cachedTrans;
};

/// Puts the trail renderer of its object into the sorting layer "Default", order 1.
class TrailRendererSortingOrder final : public engine::Component {
public:
    static constexpr std::string_view kName = "TrailRendererSortingOrder";

    void OnStart() override;

    engine::Ref<engine::TrailRenderer> renderer;
};

/// Watches the particle systems that were active under its object when it first became active, and deactivates
/// the object (or, with destroy set, destroys it) in the first frame in which none that still lives plays.
class ParticleEndWatcher : public engine::Component {
public:
    void OnStart() override;
    void OnUpdate() override;

    std::vector<engine::Ref<engine::ParticleSystem>> particles;

protected:
    explicit ParticleEndWatcher(bool destroy) : m_destroy(destroy) {}

private:
    bool m_destroy;
};

class DeactiveGoWhenParticleOver final : public ParticleEndWatcher {
public:
    static constexpr std::string_view kName = "DeactiveGoWhenParticleOver";
    DeactiveGoWhenParticleOver() : ParticleEndWatcher(false) {}
};

class DestoryParticleWhenOver final : public ParticleEndWatcher {
public:
    static constexpr std::string_view kName = "DestoryParticleWhenOver";
    DestoryParticleWhenOver() : ParticleEndWatcher(true) {}
};

}  // namespace kv
