#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "entities/part.h"

namespace kv {

/// Keeps an entity at a fixed offset from another transform: every frame it stands at the target's world position
/// plus the offset, in world axes, or at the world origin while the target is missing.
class FollowPart final : public Part {
public:
    /// The speed is accepted and plays no part: following has no smoothing.
    FollowPart(engine::SceneObject& go, engine::Ref<engine::Transform> target, float speed, engine::Vector3 relativePos,
               MonoEntity& entity);

    void OnUpdate() override;
    void OnMessage(const Message& message) override;

    engine::Transform* target() const { return m_trTarget.get(); }
    const engine::Vector3& relativePos() const { return m_vec3RelativePos; }

private:
    engine::Ref<engine::Transform> m_trTarget;
    engine::Transform* m_trMy;  // the scene object's, which outlives its entity's parts
    engine::Vector3 m_vec3RelativePos;
};

}  // namespace kv
