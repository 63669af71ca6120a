/*
 * Places an object at its target's position plus a stored offset on each update, while messages
 * replace either the target or the offset in between.
 */
#include "entities/parts/follow_part.h"

#include "entities/entity_message_name.h"
#include "entities/message_body.h"

namespace kv {

FollowPart::FollowPart(engine::SceneObject& go, engine::Ref<engine::Transform> target, float,
                       engine::Vector3 relativePos, MonoEntity& entity)
    : m_trTarget(std::move(target)), m_trMy(&go.transform()), m_vec3RelativePos(relativePos) {
    SetEntity(entity);
}

void FollowPart::OnUpdate() {
    auto* target = m_trTarget.get();
    m_trMy->SetPosition(target ? target->position() + m_vec3RelativePos : engine::Vector3(0.0f));
}

void FollowPart::OnMessage(const Message& message) {
    if (!message.Name()) return;
    switch (LookupEntityMessage(*message.Name())) {
        case EntityMsg::FOLLOW_PART_CHANGE_RELATIVE_POS:
            m_vec3RelativePos = BodyVector(message);
            // Applies the new offset at once; without a target it is only stored for later.
            if (auto* target = m_trTarget.get()) m_trMy->SetPosition(target->position() + m_vec3RelativePos);
            break;
        // Nothing moves here: the next OnUpdate reads the new target.
        case EntityMsg::FOLLOW_PART_CHANGE_TARGET: m_trTarget = BodySceneObject(message).transform(); break;
        default: break;
    }
}

}  // namespace kv
