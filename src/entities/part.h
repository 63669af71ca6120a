#pragma once

#include "framework/core/message.h"

#include <cstdint>

namespace kv::engine {
class SceneObject;
}

namespace kv {

class MonoEntity;

/// The kinds of part; an entity holds at most one of each, keyed by the number.
enum class PartName : int32_t {
    Move = 0,
    Follow = 1,
    Animate = 2,
    Skill = 3,
    HUD = 4,
    Trigger = 5,
    FindPath = 6,
    SkinRender = 7,
    CanBeTouch = 8,
    Ghost = 9,
    HUDTalk = 10,
    Billboard = 11,
    CheckVisible = 12,
};

inline constexpr int32_t kPartNameCount = 13;

/// A small piece of an entity's behaviour. The entity creates it on request, ticks it every frame in the order the
/// parts were added and hands it the verbs of its kind. A part reaches its siblings only through its entity.
class Part {
public:
    Part() = default;
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    virtual ~Part() = default;

    /// Once a frame while the owner is active, in part order.
    virtual void OnUpdate() {}
    /// Once a frame after every update, in part order.
    virtual void OnLateUpdate() {}
    /// The owner was asked to add a kind it already holds, and this kind resets on that.
    virtual void ResetPart() {}
    /// A verb routed to this part's kind.
    virtual void OnMessage(const Message&) {}
    /// Called once, when the part or its owner is removed.
    virtual void OnRemove() { removed = true; }
    /// Whether the part is walking its entity somewhere; only the movement part ever is.
    virtual bool IsMoving() const { return false; }
    /// The skill that follows a skill by itself; only the skill part knows one, 0 is none.
    virtual int32_t GetNextAutoPlaySkillId(int32_t /*skillid*/) const { return 0; }
    /// The id of the skill being cast; only the skill part casts, 0 is none.
    virtual int32_t CastingSkillId() const { return 0; }
    /// The entity's model was replaced by this object; parts that follow the model look again.
    virtual void ResetRender(engine::SceneObject& /*model*/) {}

    void SetEntity(MonoEntity& entity) { m_MyEntity = &entity; }
    MonoEntity& entity() const { return *m_MyEntity; }
    /// Runs the owner's verb table on the message, which may reach a sibling part or the controller.
    void SendMessage(const Message& message);

    /// Set once the part is removed; work that finishes later checks it and drops its result.
    bool removed = false;

protected:
    MonoEntity* m_MyEntity = nullptr;  // the owner outlives its parts
};

}  // namespace kv
