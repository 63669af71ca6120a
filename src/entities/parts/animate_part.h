#pragma once

#include "engine/animation/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "entities/part.h"
#include "framework/core/message.h"
#include "script/lua_handles.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// What the animation part needs of a skill record to place one clip event per action: the skill's id and each
/// action's time from the clip's start, in action order.
struct SkillClipEvents {
    int32_t skillId = 0;
    std::vector<float> triggerTimes;
};

/// How the animation part reaches what the skill and effect layer above it defines. That layer fills these in;
/// without them a skill record is not recognised and sound events are not placed.
struct AnimationHooks {
    static AnimationHooks& Instance();

    /// The events of a skill record carried as a message body, or nothing when the body is no skill record.
    std::function<std::optional<SkillClipEvents>(const MessageBody& body)> skillEvents;
    /// Puts a sound event on a clip of the clip player on the object (adding what plays it when missing).
    std::function<void(engine::SceneObject& clipObject, std::string_view clip, std::string_view soundKey, float time)>
        addSoundEvent;
};

/// Plays an entity's clips. Everything that wants a clip played sends it a verb; it decides nothing by itself
/// except the return to the idle clip when a clip has ended. It also tells the entity and a script function when a
/// clip finishes, and places the sound and skill-action events on clips.
class AnimatePart final : public Part {
public:
    AnimatePart(engine::ClipPlayer& animation, MonoEntity& entity);

    /// The finish check: a clip that ended is reported, and the next or the idle clip started.
    void OnUpdate() override;
    /// The clip player becomes the first one on the entity's object or below it.
    void ResetPart() override;
    void OnMessage(const Message& message) override;
    void OnRemove() override;

    bool AutoChangeToIdle() const { return _autoChangeToIdle; }
    void SetAutoChangeToIdle(bool value) { _autoChangeToIdle = value; }
    bool dead() const { return _bDead; }
    bool playingSkillAnim() const { return isPlayingSkillAnim; }
    const std::string& currentName() const { return _strCurAniamtionName; }
    engine::ClipPlayer* animation() const { return m_animation.get(); }

    /// Adds the relay of clip events to the entity on the object when it has none.
    static void EnsureRelay(engine::SceneObject& object, MonoEntity& entity);

private:
    void Play(const std::string& name, engine::PlayMode mode = engine::PlayMode::StopSameLayer);
    void Stop();
    void PlaySkillAnimation(const std::string& name);
    void PlayAnimation(const std::string& name);
    void StopCurrent(const std::string& name);
    void Die();
    void SetAnimate(const Message& message);
    void SetMountAnimate(const Message& message);
    void SetMountSound(const Message& message);
    void SetAnimateSound(const Message& message);
    void AddSkillEvents(const Message& message);
    void AddCallback(const Message& message);
    void SendToWalkers(const Message& message);
    bool Loops(const std::string& name) const;
    void PlayOnMount(const char* clip);

    engine::Ref<engine::ClipPlayer> m_animation;
    engine::Ref<engine::ClipPlayer> m_mountAnimation;
    bool _bDead = false;
    std::string _strCurAniamtionName;
    std::shared_ptr<engine::ClipState> _curAnimationState;
    bool isPlayingSkillAnim = false;
    bool _autoChangeToIdle = true;
    script::LuaFunction _luaPlayAnimationOver;
    Message entityCancelRunAnimateStopMsg{std::string("ENTITY_CANCEL_RUN_ANIMATE_STOP")};
    Message entityCancelRunAnimateStartMsg{std::string("ENTITY_CANCEL_RUN_ANIMATE_START")};
    Message m_finishMsg{std::string("PLAY_ANIMATION_FINISH")};
    std::shared_ptr<engine::ClipState> _lastAnimationState;
    std::string _lastAnimationName;
    std::string tempAnimationName;
};

/// Sits on the object of an entity's clip player when that is not the entity's own object, and hands the
/// skill-action clip events to the entity's skill part.
class EntityAnimationHelper final : public engine::Component {
public:
    static void Describe(engine::ComponentTypeBuilder<EntityAnimationHelper>& type);

    void callSkillEventTrigger(std::string_view args);

    engine::Ref<MonoEntity> myEntity;
};

}  // namespace kv
