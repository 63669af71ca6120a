/*
 * Plays an entity's clips in answer to messages and notices when they end. OnMessage picks a
 * handler by verb, and the handlers start clips through Play, which records the current and the
 * previous clip. OnUpdate sees that the player has gone quiet, tells the entity and the script,
 * and then starts the clip the script named or the idle clip. The handle to the player can be
 * empty, so it is fetched and tested before use. Starting or leaving the run clip is also reported
 * to the Move and FindPath parts.
 */
#include "entities/parts/animate_part.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "entities/entity_message_name.h"
#include "entities/message_body.h"
#include "entities/mono_entity.h"
#include "framework/core/util_log.h"

#include <fmt/format.h>

namespace kv {
namespace {

using engine::PlayMode;
constexpr std::string_view kSkillEventHandler = "callSkillEventTrigger";

const std::string* TextBody(const Message& message) { return message.Body().Get<std::string>(); }

// Default means that the next level decides: first the state, then the player, then the clip
// itself. A state on Default under a player set to Loop therefore loops, whatever the clip says.
engine::WrapMode EffectiveWrap(const engine::ClipPlayer& player, const engine::ClipState& state) {
    if (state.wrapMode != engine::WrapMode::Default) return state.wrapMode;
    if (player.wrapMode != engine::WrapMode::Default) return player.wrapMode;
    return state.clip()->wrapMode();
}

}  // namespace

AnimationHooks& AnimationHooks::Instance() { return engine::Engine::Current().Service<AnimationHooks>(); }

AnimatePart::AnimatePart(engine::ClipPlayer& animation, MonoEntity& entity) : m_animation(&animation) {
    SetEntity(entity);
    animation.cullingType = engine::ClipCulling::AlwaysAnimate;
}

void AnimatePart::EnsureRelay(engine::SceneObject& object, MonoEntity& entity) {
    if (&object == &entity.sceneObject()) return;  // the entity itself receives its clips' events
    // An existing relay is pointed at the new entity, so repeated calls do not pile up components.
    auto* relay = object.GetComponent<EntityAnimationHelper>();
    if (!relay) relay = &object.AddComponent<EntityAnimationHelper>();
    relay->myEntity = &entity;
}

void AnimatePart::ResetPart() {
    // OnUpdate also comes here in each frame that finds the handle empty, so a player that appears
    // later is picked up.
    m_animation = m_MyEntity->sceneObject().GetComponentInChildren<engine::ClipPlayer>(true);
}

// ---- playing ----

void AnimatePart::Play(const std::string& name, PlayMode mode) {
    // Callers must already know that the player exists, as it is not tested here. The old name is
    // saved before it is overwritten, which lets the handlers compare the clip they left with the
    // one they started.
    auto* player = m_animation.get();
    _lastAnimationName = _strCurAniamtionName;
    player->Play(name, mode);
    _strCurAniamtionName = name;
    _curAnimationState = player->GetState(name);
}

void AnimatePart::Stop() {
    _lastAnimationName = _strCurAniamtionName;
    if (auto* player = m_animation.get()) player->Stop();
    _strCurAniamtionName.clear();
    _curAnimationState.reset();
    isPlayingSkillAnim = false;
}

bool AnimatePart::Loops(const std::string& name) const {
    auto state = m_animation->GetState(name);
    return state && EffectiveWrap(*m_animation, *state) == engine::WrapMode::Loop;
}

void AnimatePart::SendToWalkers(const Message& message) {
    MonoEntity& entity = *m_MyEntity;
    entity.SendMessageToPart(PartName::Move, message);
    entity.SendMessageToPart(PartName::FindPath, message);
}

void AnimatePart::PlayOnMount(const char* clip) {
    auto* mount = m_mountAnimation.get();
    // A clip that is already running is left alone, so repeated run or idle requests do not
    // restart the mount's animation.
    if (mount && !mount->IsPlaying(clip)) mount->Play(clip);
}

void AnimatePart::PlaySkillAnimation(const std::string& name) {
    tempAnimationName = name;
    // Set before the checks below, so it holds even when the clip is then refused. It keeps hit
    // clips out of PlayAnimation until OnUpdate finds the player quiet or a stop clears it.
    isPlayingSkillAnim = true;
    MonoEntity& entity = *m_MyEntity;
    // The test looks for the death name anywhere in the clip name: if the death clip is "Death",
    // then "Death01" may still play on a dead entity.
    if (_bDead && name.find(entity.DeathAnimationName) == std::string::npos) return;
    auto* player = m_animation.get();
    if (!player || !player->HasClip(name)) return;
    Play(name);
    // Play has just moved the former clip into _lastAnimationName, so this asks whether the skill
    // interrupted a run.
    if (_lastAnimationName.find(entity.RunAnimationName) != std::string::npos)
        SendToWalkers(entityCancelRunAnimateStopMsg);
}

void AnimatePart::PlayAnimation(const std::string& name) {
    tempAnimationName = name;
    // Must be taken before Play replaces the current state, because the loop rule below judges the
    // clip that was running until now.
    _lastAnimationState = _curAnimationState;
    MonoEntity& entity = *m_MyEntity;
    if (_bDead && name.find(entity.DeathAnimationName) == std::string::npos) return;
    auto* player = m_animation.get();
    if (!player) return;
    if (name == entity.HitAnimationName) {
        if (isPlayingSkillAnim || _strCurAniamtionName.find("bitFly") != std::string::npos) return;
        // The player is stopped directly and not through Stop(), which would clear the current
        // name before Play can record it as the previous one.
        player->Stop();
    }
    if (!player->HasClip(name)) return;
    if (Loops(name)) {
        // A looping clip may start when there is no current state and no skill is running, when
        // the current clip loops too, or on a pet. Idle can thus change to run, but a run request
        // during a one-shot attack is dropped and does not cut the attack short.
        const bool allowed =
            (!_lastAnimationState && !isPlayingSkillAnim) ||
            (_lastAnimationState && EffectiveWrap(*player, *_lastAnimationState) == engine::WrapMode::Loop) ||
            entity.IsPet();
        if (!allowed) return;
    }
    Play(name, PlayMode::StopAll);
    if (_strCurAniamtionName == entity.IdleAnimationName) PlayOnMount("Idle");
    // Run followed by run takes this branch again and repeats the start message; the stop message
    // goes out only when another clip replaces the run.
    if (_strCurAniamtionName == entity.RunAnimationName) {
        PlayOnMount("RunFront");
        SendToWalkers(entityCancelRunAnimateStartMsg);
    } else if (_lastAnimationName == entity.RunAnimationName) {
        SendToWalkers(entityCancelRunAnimateStopMsg);
    }
}

void AnimatePart::StopCurrent(const std::string& name) {
    auto* player = m_animation.get();
    // The named clip replaces the current one at once, without the death and loop checks of
    // PlayAnimation. If the player lacks that clip, everything stops instead.
    if (player && player->HasClip(name)) {
        Play(name, PlayMode::StopAll);
        isPlayingSkillAnim = false;
    } else {
        Stop();
    }
}

void AnimatePart::Die() {
    // Set before the player is looked up, so that a player attached later still refuses the clips
    // of the living.
    _bDead = true;
    MonoEntity& entity = *m_MyEntity;
    auto* player = m_animation.get();
    if (!player) return;
    if (!player->HasClip(entity.DeathAnimationName)) {
        log::Error("场景对象 {} 缺少死亡动画 {}", entity.sceneObject().name(), entity.DeathAnimationName);
        return;
    }
    Play(entity.DeathAnimationName, PlayMode::StopAll);
}

// ---- the finish check ----

void AnimatePart::OnUpdate() {
    auto* player = m_animation.get();
    if (!player) {
        ResetPart();
        return;
    }
    MonoEntity& entity = *m_MyEntity;
    // The code below runs in every visible frame in which nothing plays, not just in the first one
    // after a clip. The finish message is then sent each time, while the script is called only if
    // there was a clip name to report.
    if (!entity._bVisible || player->IsPlaying()) return;
    _curAnimationState.reset();
    isPlayingSkillAnim = false;
    const std::string finished = std::move(_strCurAniamtionName);
    // Cleared before the message goes out, because its receivers may start a new clip whose name
    // must then stay.
    _strCurAniamtionName.clear();
    entity.OnMessage(m_finishMsg);
    // The message may have led to the removal of this part, and a removed part must not start
    // another clip.
    if (removed) return;
    std::string next;
    if (_luaPlayAnimationOver && !finished.empty()) {
        const script::LuaFunction callback = _luaPlayAnimationOver;  // the script may replace it
        auto results = callback(finished);
        if (removed) return;
        if (results && !results->empty())
            if (auto* name = results->front().Get<std::string>()) next = *name;
    }
    // Fetched again, since the message or the script may have replaced or dropped the player in
    // the meantime.
    player = m_animation.get();
    if (!player) return;
    if (!next.empty() && player->HasClip(next)) {
        Play(next);
        return;
    }
    // With the state and the skill flag reset above, a looping idle passes the loop rule. If a
    // receiver has started a one-shot clip by now, the same rule refuses idle and the new clip
    // goes on.
    if (!_bDead && _strCurAniamtionName != "Death01" && _autoChangeToIdle) PlayAnimation(entity.IdleAnimationName);
}

// ---- events on clips ----

void AnimatePart::AddSkillEvents(const Message& message) {
    auto& read = AnimationHooks::Instance().skillEvents;
    // An unset hook ends the same way as a body that yields no skill.
    auto skill = read ? read(message.Body()) : std::nullopt;
    if (!skill) {
        Util::LogWarning("skillinfo data is null");
        return;
    }
    auto* player = m_animation.get();
    const std::string clipName = message.Type().value_or("");
    auto clip = player ? player->GetClip(clipName) : nullptr;
    if (!clip) return;
    const auto existing = clip->Events();
    for (size_t i = 0; i < skill->triggerTimes.size(); ++i) {
        // The text names the skill and the index of the time, such as "1001|1" for the second time
        // of skill 1001. It doubles as a key, so a repeated message adds no second event, and an
        // event already placed keeps its old time.
        const std::string text = fmt::format("{}|{}", skill->skillId, i);
        const bool placed = std::any_of(existing.begin(), existing.end(), [&text](const engine::ClipEvent& event) {
            return !event.stringParameter.empty() && event.stringParameter == text;
        });
        if (placed) continue;
        engine::ClipEvent event;
        event.time = skill->triggerTimes[i];
        event.functionName = kSkillEventHandler;
        event.stringParameter = text;
        clip->AddEvent(std::move(event));
    }
}

void AnimatePart::AddCallback(const Message& message) {
    auto* player = m_animation.get();
    auto* event = message.Body().Get<script::NativeObject>();
    auto ready = event ? event->As<engine::ClipEvent>() : nullptr;
    auto clip = player && ready ? player->GetClip(message.Type().value_or("")) : nullptr;
    if (clip) clip->AddEvent(*ready);
}

void AnimatePart::SetAnimate(const Message& message) {
    if (message.Body().IsNil()) {
        // The handle stays empty only until the next OnUpdate, which searches the entity's
        // children again through ResetPart.
        m_animation.reset();
        return;
    }
    engine::SceneObject& object = BodySceneObject(message);
    auto* player = object.GetComponent<engine::ClipPlayer>();
    m_animation = player;
    if (player) player->cullingType = engine::ClipCulling::AlwaysAnimate;
    auto* relay = object.GetComponent<EntityAnimationHelper>();
    if (!relay) relay = &object.AddComponent<EntityAnimationHelper>();
    relay->myEntity = m_MyEntity;
}

void AnimatePart::SetMountAnimate(const Message& message) {
    m_mountAnimation = message.Body().IsNil() ? nullptr : BodySceneObject(message).GetComponent<engine::ClipPlayer>();
}

void AnimatePart::SetMountSound(const Message& message) {
    const std::string* key = TextBody(message);
    auto* mount = m_mountAnimation.get();
    auto& add = AnimationHooks::Instance().addSoundEvent;
    if (key && mount && add) add(mount->sceneObject(), "RunFront", *key, 0);
}

void AnimatePart::SetAnimateSound(const Message& message) {
    const std::string* body = TextBody(message);
    // The body holds clip, sound and time: "Run|step|0.5" puts the sound "step" at 0.5 on the clip
    // "Run". Fields after the third are ignored.
    const auto fields = body ? text::Split(*body, '|') : std::vector<std::string>{};
    if (fields.size() < 3) {
        Util::LogError("SET_ANIMATE_SOUND设置动画音效参数错误 entity=" + m_MyEntity->sceneObject().name());
        return;
    }
    auto time = text::ParseNumber(fields[2]);
    if (!time) {
        Util::LogError("SET_ANIMATE_SOUND设置动画音效参数错误 entity=" + m_MyEntity->sceneObject().name());
        return;
    }
    auto* player = m_animation.get();
    auto& add = AnimationHooks::Instance().addSoundEvent;
    if (player && add) add(player->sceneObject(), fields[0], fields[1], static_cast<float>(*time));
}

// ---- the verbs ----

void AnimatePart::OnMessage(const Message& message) {
    using M = EntityMsg;
    if (!message.Name()) return;
    const std::string* name = TextBody(message);
    // A body that is not text gives an empty name here, and the handlers that take no name ignore
    // it.
    const std::string clip = name ? *name : std::string();
    switch (LookupEntityMessage(*message.Name())) {
        case M::PLAY_SKILL_ANIMATION: PlaySkillAnimation(clip); break;
        case M::ANIMATE_STOP_CURRENT_ANIMATION: StopCurrent(clip); break;
        case M::PLAY_REST_ANIMATION: PlayAnimation(m_MyEntity->RestAnimationName); break;
        case M::PLAY_ANIMATION: PlayAnimation(clip); break;
        case M::STOP_ANIMATION:
            if (m_animation) Stop();
            break;
        case M::ADD_ANIMATE_CALLBACK: AddCallback(message); break;
        case M::ANIMATE_AUTO_CHANGE_IDLE:
            if (auto* flag = message.Body().Get<bool>()) _autoChangeToIdle = *flag;
            break;
        case M::ADD_ANIMATE_CALLBACK_BY_ACTION: AddSkillEvents(message); break;
        case M::ENTITY_DEAD: Die(); break;
        case M::ENTITY_REALIVE:
            _bDead = false;
            // Played directly, because PlayAnimation would find the one-shot death clip still
            // current and could refuse a looping idle.
            if (m_animation) Play(m_MyEntity->IdleAnimationName);
            break;
        case M::ADD_ANIMATION_FINISH_CALLBACK: {
            auto* function = message.Body().Get<script::LuaFunction>();
            // A body that is not a function removes the callback.
            _luaPlayAnimationOver = function ? *function : script::LuaFunction();
            break;
        }
        case M::Set_ANIMATE: SetAnimate(message); break;
        case M::SET_MOUNT_ANIMATE: SetMountAnimate(message); break;
        case M::SET_MOUNT_SOUND: SetMountSound(message); break;
        case M::SET_ANIMATE_SOUND: SetAnimateSound(message); break;
        case M::ANIMATION_ENABLE_STATUS:
            if (auto* player = m_animation.get(); player && message.Body().Get<bool>())
                player->SetEnabled(*message.Body().Get<bool>());
            break;
        default: break;
    }
}

void AnimatePart::OnRemove() {
    // The base class sets the removed flag, which OnUpdate tests when the removal happens inside
    // its message or script call.
    Part::OnRemove();
    _luaPlayAnimationOver.Release();
    _luaPlayAnimationOver = {};
}

// ---- the relay ----

void EntityAnimationHelper::Describe(engine::ComponentTypeBuilder<EntityAnimationHelper>& type) {
    // AddSkillEvents writes the same constant into its events, so the name an event calls and the
    // name registered here stay in step.
    type.Handler(std::string(kSkillEventHandler), &EntityAnimationHelper::callSkillEventTrigger);
}

void EntityAnimationHelper::callSkillEventTrigger(std::string_view args) {
    // Events that arrive after the entity is gone are dropped.
    if (auto* entity = myEntity.get()) entity->callSkillEventTrigger(args);
}

}  // namespace kv
