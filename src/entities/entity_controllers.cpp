/*
 * Decides, for each kind of entity, which messages reach its move part or skill part and which are
 * dropped. Each OnMessageExt looks up the verb, offers it to HandleCommon and turns to its own
 * choice only when that declines. The main player and the role model each keep a lock flag that
 * holds movement back. The flag is set and cleared by messages on the same path as the moves, so
 * the order of arrival decides what gets through.
 */
#include "entities/entity_controllers.h"

#include "assets/music_manager.h"
#include "assets/scene_audio_manager.h"
#include "base/text.h"
#include "engine/audio/audio_listener.h"
#include "entities/entity_message_name.h"
#include "framework/core/app_const.h"

#include <climits>

namespace kv {
namespace {

using M = EntityMsg;

// A message without a name becomes Unknown, which no controller here lists, so it ends without
// effect.
EntityMsg VerbOf(const Message& message) {
    return message.Name() ? LookupEntityMessage(*message.Name()) : EntityMsg::Unknown;
}

/// The skill part learns that a clip ended.
void ContinueCheck(MonoEntity& entity) {
    // Sent on every tick while nothing plays, so it is made once.
    static const Message continueCheck{std::string("CHECK_CONTINUE_SKILL")};
    entity.SendMessageToPart(PartName::Skill, continueCheck);
}

/// Real shadows at the highest render quality, fake ones at the two below.
void ApplyShadowMode(MonoEntity& entity) {
    // The quality is read anew for each message, so a changed setting takes effect only once
    // ENTITY_RESET_RENDER_QUALITY arrives. Values other than 0, 1 and 2 send nothing.
    const int32_t quality = AppConst::Instance().RenderQuality;
    if (quality == 2)
        entity.SendMessageToPart(PartName::SkinRender, Message(std::string("ENTITY_RENDERPART_REAL_SHADOW_MODE")));
    else if (quality == 0 || quality == 1)
        entity.SendMessageToPart(PartName::SkinRender, Message(std::string("ENTITY_RENDERPART_FAKE_SHADOW_MODE")));
}

/// The player hears the world from where it stands: it takes over the music manager's listener, and the scene's
/// ambience is heard up to the body's distance (5 without one, 10 for one that is no whole number).
void HearFromThePlayer(MonoEntity& entity, const Message& message) {
    auto& object = entity.sceneObject();
    // Added only when missing, so a repeated message does not stack a second listener on the
    // object.
    if (!object.GetComponent<engine::AudioListener>()) object.AddComponent<engine::AudioListener>();
    if (auto* music = MusicManager::Current()) music->SetAudioListener(false);
    int64_t distance = 5;
    if (!message.Body().IsNil()) {
        auto parsed = text::ParseInt(BodyText(message.Body()));
        // The range is checked before the narrowing cast below: 3000000000 fits the parsed 64-bit
        // value but not an int, so it becomes 10 as well.
        distance = parsed && *parsed >= INT32_MIN && *parsed <= INT32_MAX ? *parsed : 10;
    }
    if (auto* ambience = SceneAudioManager::Instance()) ambience->SetMaxDistance(static_cast<int>(distance));
}

/// What every controller does with the same verb; false for a verb it leaves to its own table.
bool HandleCommon(MonoEntity& entity, EntityMsg verb) {
    // Each caller returns on true, so a case for either of these verbs in a controller's own
    // switch would never run.
    switch (verb) {
        case M::PLAY_ANIMATION_FINISH: ContinueCheck(entity); return true;
        case M::ENTITY_RESET_RENDER_QUALITY: ApplyShadowMode(entity); return true;
        default: return false;
    }
}

}  // namespace

void MainPlayerController::OnMessageExt(const Message& message) {
    const EntityMsg verb = VerbOf(message);
    if (HandleCommon(*this, verb)) return;
    switch (verb) {
        case M::MAIN_PLAYER_LOST_CONTROL: bControlLock = true; break;
        case M::MAIN_PLAYER_GET_CONTROL: bControlLock = false; break;
        case M::ENTITY_MOVE_TO:
        case M::VIRTURAL_STICK_CONTROL:
            // A move order that arrives under the lock is dropped, not kept: after
            // MAIN_PLAYER_GET_CONTROL the player needs a new one.
            if (!bControlLock) SendMessageToPart(PartName::Move, message);
            break;
        // These pass whether or not the lock is set, so a locked player can still be stopped or
        // made to jump.
        case M::ENTITY_JUMP_TO:
        case M::ENTITY_JUMP_TO2:
        case M::MOVE_PART_STOP_MOVING:
        case M::ENTITY_RUN_DIR_SET: SendMessageToPart(PartName::Move, message); break;
        case M::STOP_CASTING_SKILL:
        case M::MAIN_PLAYER_CASTING_SKILL: SendMessageToPart(PartName::Skill, message); break;
        case M::MAIN_PLAYER_ADD_AUDIO_LISTENER: HearFromThePlayer(*this, message); break;
        default: break;
    }
}

// There is no lock here: the lost and regained control verbs fall to the default, and so does
// ENTITY_RUN_DIR_SET.
void OtherPlayerController::OnMessageExt(const Message& message) {
    const EntityMsg verb = VerbOf(message);
    if (HandleCommon(*this, verb)) return;
    switch (verb) {
        case M::STOP_CASTING_SKILL:
        case M::MAIN_PLAYER_CASTING_SKILL: SendMessageToPart(PartName::Skill, message); break;
        case M::ENTITY_MOVE_TO:
        case M::ENTITY_JUMP_TO:
        case M::ENTITY_JUMP_TO2:
        case M::MOVE_PART_STOP_MOVING:
        case M::VIRTURAL_STICK_CONTROL: SendMessageToPart(PartName::Move, message); break;
        default: break;
    }
}

// Of the part verbs only the end of a cast is passed on; this method forwards no movement.
void MonsterController::OnMessageExt(const Message& message) {
    const EntityMsg verb = VerbOf(message);
    if (HandleCommon(*this, verb)) return;
    if (verb == M::STOP_CASTING_SKILL) SendMessageToPart(PartName::Skill, message);
}

void RoleModelController::OnMessageExt(const Message& message) {
    const EntityMsg verb = VerbOf(message);
    if (HandleCommon(*this, verb)) return;
    switch (verb) {
        case M::MAIN_PLAYER_LOST_CONTROL: bMovingLock = true; break;
        case M::MAIN_PLAYER_GET_CONTROL:
        // Either verb opens the lock, and STOP_CASTING_SKILL below is a third way out.
        case M::MAIN_PLAYER_UNLOCK_MOVING: bMovingLock = false; break;
        case M::ENTITY_MOVE_TO:
        case M::ENTITY_JUMP_TO:
        case M::ENTITY_JUMP_TO2:
        case M::MOVE_PART_STOP_MOVING:
        case M::VIRTURAL_STICK_CONTROL:
            // Unlike the main player's lock, this one also holds back jumps and stops; only
            // ENTITY_RUN_DIR_SET gets past it.
            if (!bMovingLock) SendMessageToPart(PartName::Move, message);
            break;
        case M::ENTITY_RUN_DIR_SET: SendMessageToPart(PartName::Move, message); break;
        case M::STOP_CASTING_SKILL:
            // Opened before the skill part hears of the stop, so a move order sent in reaction to
            // it already gets through.
            bMovingLock = false;
            SendMessageToPart(PartName::Skill, message);
            break;
        case M::MAIN_PLAYER_CASTING_SKILL: SendMessageToPart(PartName::Skill, message); break;
        default: break;
    }
}

}  // namespace kv
