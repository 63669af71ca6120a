#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

// The vocabulary of the entity world: every verb that scripts send to the entity registry and that entities,
// controllers, parts and cameras send each other, listed once. Each entry is the enumerator and the name's text;
// every name equals its enumerator except ENTITY_RESET_RENDER_QUALITY.
#define KV_ENTITY_MESSAGES(X)                                                               \
    X(ENTITY_RESET_RENDER_QUALITY, "ENTITY_SET_RENDER_QUALITY")                             \
    X(CREATE_ROLE_MODEL, "CREATE_ROLE_MODEL")                                               \
    X(CREATE_MAIN_PLAYER, "CREATE_MAIN_PLAYER")                                             \
    X(CREATE_OTHER_PLAYER, "CREATE_OTHER_PLAYER")                                           \
    X(CREATE_MONSTER, "CREATE_MONSTER")                                                     \
    X(CREATE_NPC, "CREATE_NPC")                                                             \
    X(CREATE_COLLECT, "CREATE_COLLECT")                                                     \
    X(CREATE_PET, "CREATE_PET")                                                             \
    X(CREATE_UI_MODEL, "CREATE_UI_MODEL")                                                   \
    X(SET_MAIN_PLAYER, "SET_MAIN_PLAYER")                                                   \
    X(REMOVE_ENTITY, "REMOVE_ENTITY")                                                       \
    X(CREATE_ASTAR, "CREATE_ASTAR")                                                         \
    X(CREATE_MAIN_CAMERA, "CREATE_MAIN_CAMERA")                                             \
    X(CREATE_CG_CAMERA, "CREATE_CG_CAMERA")                                                 \
    X(CG_END, "CG_END")                                                                     \
    X(CHANGE_CAMERA_TARGET, "CHANGE_CAMERA_TARGET")                                         \
    X(CHANGE_MAIN_CAMERA_CLIPLANCE, "CHANGE_MAIN_CAMERA_CLIPLANCE")                         \
    X(CG_CAMERA_CHANGE_MASK, "CG_CAMERA_CHANGE_MASK")                                       \
    X(CAMERA_SHAKE_DATA_INIT, "CAMERA_SHAKE_DATA_INIT")                                     \
    X(CAMERA_NEED_CALLBACK_LUA_IN_GUIDE, "CAMERA_NEED_CALLBACK_LUA_IN_GUIDE")               \
    X(ENTITY_TEST_CHANGE_SHADER, "ENTITY_TEST_CHANGE_SHADER")                               \
    X(ENTITY_SET_ACTIVE, "ENTITY_SET_ACTIVE")                                               \
    X(CAMERA_SHAKE_BY_SKILLEVENT, "CAMERA_SHAKE_BY_SKILLEVENT")                             \
    X(CAMERA_SET_VIEW_PARAMETER, "CAMERA_SET_VIEW_PARAMETER")                               \
    X(CAMERA_SET_CAN_OPERATE, "CAMERA_SET_CAN_OPERATE")                                     \
    X(CAMERA_SET_AUTO_ROTATE, "CAMERA_SET_AUTO_ROTATE")                                     \
    X(ENTITY_RESET_BLOOM, "ENTITY_RESET_BLOOM")                                             \
    X(CG_CAMERA_SHAKE_BY_ID, "CG_CAMERA_SHAKE_BY_ID")                                       \
    X(CG_CAMERA_BIND, "CG_CAMERA_BIND")                                                     \
    X(CG_CAMERA_VALUE_TO, "CG_CAMERA_VALUE_TO")                                             \
    X(CG_CAMERA_VALUE_OFFSET, "CG_CAMERA_VALUE_OFFSET")                                     \
    X(ADD_SHAKE_CAMERA_LUA_CALLBACK, "ADD_SHAKE_CAMERA_LUA_CALLBACK")                       \
    X(CAMERA_BACKUP_DATA, "CAMERA_BACKUP_DATA")                                             \
    X(CAMERA_RECOVER_DATA, "CAMERA_RECOVER_DATA")                                           \
    X(CAMERA_SET_USE_DELAY, "CAMERA_SET_USE_DELAY")                                         \
    X(VIRTURAL_STICK_CONTROL, "VIRTURAL_STICK_CONTROL")                                     \
    X(ENTITY_RUN_DIR_SET, "ENTITY_RUN_DIR_SET")                                             \
    X(MAIN_PLAYER_CASTING_SKILL, "MAIN_PLAYER_CASTING_SKILL")                               \
    X(MAIN_PLAYER_LOST_CONTROL, "MAIN_PLAYER_LOST_CONTROL")                                 \
    X(MAIN_PLAYER_GET_CONTROL, "MAIN_PLAYER_GET_CONTROL")                                   \
    X(MAIN_PLAYER_ADD_AUDIO_LISTENER, "MAIN_PLAYER_ADD_AUDIO_LISTENER")                     \
    X(ENTITY_ADD_ANIMATE_PART, "ENTITY_ADD_ANIMATE_PART")                                   \
    X(ENTITY_ADD_SKILL_PART, "ENTITY_ADD_SKILL_PART")                                       \
    X(ENTITY_ADD_MOVE_PART, "ENTITY_ADD_MOVE_PART")                                         \
    X(ENTITY_ADD_FINDPATH_PART, "ENTITY_ADD_FINDPATH_PART")                                 \
    X(ENTITY_ADD_GHOST_PART, "ENTITY_ADD_GHOST_PART")                                       \
    X(ENTITY_ADD_FOLLOW_PART, "ENTITY_ADD_FOLLOW_PART")                                     \
    X(ENTITY_ADD_RENDER_PART, "ENTITY_ADD_RENDER_PART")                                     \
    X(ENTITY_ADD_TRIGGER_PART, "ENTITY_ADD_TRIGGER_PART")                                   \
    X(ENTITY_ADD_CAN_BEING_TOUCH_PART, "ENTITY_ADD_CAN_BEING_TOUCH_PART")                   \
    X(ENTITY_ADD_HUD_NAME, "ENTITY_ADD_HUD_NAME")                                           \
    X(ENTITY_ADD_HUD_TALK_PART, "ENTITY_ADD_HUD_TALK_PART")                                 \
    X(ENTITY_ADD_BILLBOARD_PART, "ENTITY_ADD_BILLBOARD_PART")                               \
    X(ENTITY_ADD_CHECK_VISIBLE_PART, "ENTITY_ADD_CHECK_VISIBLE_PART")                       \
    X(ENTITY_ADD_FINISH_CALLBACK_LUAFUNC, "ENTITY_ADD_FINISH_CALLBACK_LUAFUNC")             \
    X(ENTITY_SET_DEFAULT_ANIMATION_NAME, "ENTITY_SET_DEFAULT_ANIMATION_NAME")               \
    X(ENTITY_RESET_RENDER, "ENTITY_RESET_RENDER")                                           \
    X(ENTITY_SET_DROP_ITEM_IMG, "ENTITY_SET_DROP_ITEM_IMG")                                 \
    X(ENTITY_OTER_PLAYER_TEAM_STATE, "ENTITY_OTER_PLAYER_TEAM_STATE")                       \
    X(ENTITY_BEING_HIT, "ENTITY_BEING_HIT")                                                 \
    X(ENTITY_DEAD, "ENTITY_DEAD")                                                           \
    X(ENTITY_REALIVE, "ENTITY_REALIVE")                                                     \
    X(STOP_CASTING_SKILL, "STOP_CASTING_SKILL")                                             \
    X(MAIN_PLAYER_UNLOCK_MOVING, "MAIN_PLAYER_UNLOCK_MOVING")                               \
    X(PLAY_ANIMATION_FINISH, "PLAY_ANIMATION_FINISH")                                       \
    X(CHECK_CONTINUE_SKILL, "CHECK_CONTINUE_SKILL")                                         \
    X(ENTITY_RENDERPART_FAKE_SHADOW_MODE, "ENTITY_RENDERPART_FAKE_SHADOW_MODE")             \
    X(ENTITY_RENDERPART_REAL_SHADOW_MODE, "ENTITY_RENDERPART_REAL_SHADOW_MODE")             \
    X(ENTITY_MOVE_TO, "ENTITY_MOVE_TO")                                                     \
    X(ENTITY_JUMP_TO, "ENTITY_JUMP_TO")                                                     \
    X(ENTITY_JUMP_TO2, "ENTITY_JUMP_TO2")                                                   \
    X(MOVE_PART_STOP_MOVING, "MOVE_PART_STOP_MOVING")                                       \
    X(ENTITY_LOOKAT_TARGET, "ENTITY_LOOKAT_TARGET")                                         \
    X(ENITTY_CHANGE_MOVING_SPEED, "ENITTY_CHANGE_MOVING_SPEED")                             \
    X(ENTITY_MOVE_RUSH_TO_TARGET, "ENTITY_MOVE_RUSH_TO_TARGET")                             \
    X(ENTITY_HIT_BACK_TO_TARGET, "ENTITY_HIT_BACK_TO_TARGET")                               \
    X(ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK, "ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK")             \
    X(ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK, "ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK")             \
    X(ENTITY_MOVE_ADD_BITBACKOVER_CALLLBACK, "ENTITY_MOVE_ADD_BITBACKOVER_CALLLBACK")       \
    X(ENTITY_MOVING_CALLBACK, "ENTITY_MOVING_CALLBACK")                                     \
    X(ENTITY_JUMPING_CALLBACK, "ENTITY_JUMPING_CALLBACK")                                   \
    X(ENTITY_RUSHING_CALLBACK, "ENTITY_RUSHING_CALLBACK")                                   \
    X(ENTITY_CHANGE_SPEED, "ENTITY_CHANGE_SPEED")                                           \
    X(ENTITY_SET_POSITION, "ENTITY_SET_POSITION")                                           \
    X(ENTITY_MOVE_CALLBACK, "ENTITY_MOVE_CALLBACK")                                         \
    X(ENTITY_MOVE_OVER_CALLBACK, "ENTITY_MOVE_OVER_CALLBACK")                               \
    X(ENTITY_CANCEL_RUN_ANIMATE_START, "ENTITY_CANCEL_RUN_ANIMATE_START")                   \
    X(ENTITY_CANCEL_RUN_ANIMATE_STOP, "ENTITY_CANCEL_RUN_ANIMATE_STOP")                     \
    X(ENTITY_AUTO_MOVETO, "ENTITY_AUTO_MOVETO")                                             \
    X(ENTITY_CANCEL_AUTO_MOVETO, "ENTITY_CANCEL_AUTO_MOVETO")                               \
    X(ENTITY_COMPLETE_FINDPATH, "ENTITY_COMPLETE_FINDPATH")                                 \
    X(FOLLOW_PART_CHANGE_TARGET, "FOLLOW_PART_CHANGE_TARGET")                               \
    X(FOLLOW_PART_CHANGE_RELATIVE_POS, "FOLLOW_PART_CHANGE_RELATIVE_POS")                   \
    X(PLAY_ANIMATION, "PLAY_ANIMATION")                                                     \
    X(PLAY_SKILL_ANIMATION, "PLAY_SKILL_ANIMATION")                                         \
    X(ANIMATE_STOP_CURRENT_ANIMATION, "ANIMATE_STOP_CURRENT_ANIMATION")                     \
    X(STOP_ANIMATION, "STOP_ANIMATION")                                                     \
    X(PLAY_REST_ANIMATION, "PLAY_REST_ANIMATION")                                           \
    X(ADD_ANIMATION_FINISH_CALLBACK, "ADD_ANIMATION_FINISH_CALLBACK")                       \
    X(Set_ANIMATE, "Set_ANIMATE")                                                           \
    X(SET_MOUNT_ANIMATE, "SET_MOUNT_ANIMATE")                                               \
    X(SET_MOUNT_SOUND, "SET_MOUNT_SOUND")                                                   \
    X(SET_ANIMATE_SOUND, "SET_ANIMATE_SOUND")                                               \
    X(ANIMATE_AUTO_CHANGE_IDLE, "ANIMATE_AUTO_CHANGE_IDLE")                                 \
    X(ADD_ANIMATE_CALLBACK_BY_ACTION, "ADD_ANIMATE_CALLBACK_BY_ACTION")                     \
    X(ANIMATION_ENABLE_STATUS, "ANIMATION_ENABLE_STATUS")                                   \
    X(ADD_ANIMATE_CALLBACK, "ADD_ANIMATE_CALLBACK")                                         \
    X(ENTITY_ADD_SKILL, "ENTITY_ADD_SKILL")                                                 \
    X(ENTITY_CAST_SKILL, "ENTITY_CAST_SKILL")                                               \
    X(ENTITY_SKILL_EVENT, "ENTITY_SKILL_EVENT")                                             \
    X(ENTITY_RENDERPART_FADE_IN, "ENTITY_RENDERPART_FADE_IN")                               \
    X(ENTITY_RENDERPART_FADE_OUT, "ENTITY_RENDERPART_FADE_OUT")                             \
    X(ENTITY_RENDERPART_UPDATE_VISIBLE_EFFECT, "ENTITY_RENDERPART_UPDATE_VISIBLE_EFFECT")   \
    X(ENTITY_UPDATE_RENDERER_PART, "ENTITY_UPDATE_RENDERER_PART")                           \
    X(ENTITY_SET_MOUNT_EFFECT_SHADER, "ENTITY_SET_MOUNT_EFFECT_SHADER")                     \
    X(ENTITY_SET_FAKE_SHADOW_SIZE, "ENTITY_SET_FAKE_SHADOW_SIZE")                           \
    X(ENTITY_SET_CAN_BE_QTE, "ENTITY_SET_CAN_BE_QTE")                                       \
    X(ENTITY_UPDATE_FAKE_SHADOW, "ENTITY_UPDATE_FAKE_SHADOW")                               \
    X(ENTITY_CREATE_GHOST, "ENTITY_CREATE_GHOST")                                           \
    X(ENTITY_UPDATE_GHOST_PART, "ENTITY_UPDATE_GHOST_PART")                                 \
    X(ENTITY_SET_HUD_NAME, "ENTITY_SET_HUD_NAME")                                           \
    X(ENTITY_CHANGE_HUD, "ENTITY_CHANGE_HUD")                                               \
    X(ENTITY_ADD_HUD_BEGIN_HIT, "ENTITY_ADD_HUD_BEGIN_HIT")                                 \
    X(ENTITY_ADD_HUD_ATTACK_INFO, "ENTITY_ADD_HUD_ATTACK_INFO")                             \
    X(ENTITY_ADD_HUD_CRIT_INFO, "ENTITY_ADD_HUD_CRIT_INFO")                                 \
    X(ENTITY_ADD_HUD_SKILL_INFO, "ENTITY_ADD_HUD_SKILL_INFO")                               \
    X(ENTITY_ADD_HUD_CONTINUE_KILL_INFO, "ENTITY_ADD_HUD_CONTINUE_KILL_INFO")               \
    X(ENTITY_UPDATE_HP_BLOODBAR, "ENTITY_UPDATE_HP_BLOODBAR")                               \
    X(ENTITY_SET_HUD_DISPLAY, "ENTITY_SET_HUD_DISPLAY")                                     \
    X(ENTITY_SET_HUD_COLLECT_DISPLAY, "ENTITY_SET_HUD_COLLECT_DISPLAY")                     \
    X(ENTITY_CLEAR_HUD_ATTACK_INFO, "ENTITY_CLEAR_HUD_ATTACK_INFO")                         \
    X(ENTITY_SET_HUD_HEIGHT, "ENTITY_SET_HUD_HEIGHT")                                       \
    X(ENTITY_SET_HUD_TALK_CONTENT, "ENTITY_SET_HUD_TALK_CONTENT")                           \
    X(ENTITY_REMOVE_TALK_HUD, "ENTITY_REMOVE_TALK_HUD")                                     \
    X(ENTITY_TRIGGERPART_TRIGGER_ENTER, "ENTITY_TRIGGERPART_TRIGGER_ENTER")                 \
    X(ENTITY_BEING_TOUCH, "ENTITY_BEING_TOUCH")                                             \
    X(ENTITY_CHECK_VISIBLE_PART_REFRESH_EFFECT, "ENTITY_CHECK_VISIBLE_PART_REFRESH_EFFECT") \
    X(VIRTURAL_STICK_CONTROL_STOP, "VIRTURAL_STICK_CONTROL_STOP")                           \
    X(IOS_CIRCLEPANEL_STATE, "IOS_CIRCLEPANEL_STATE")                                       \
    X(TEST_MEPTY, "TEST_MEPTY")                                                             \
    X(ANIMATION_STATE, "ANIMATION_STATE")                                                   \
    X(IOS_RECHARGE_SUCCESS, "IOS_RECHARGE_SUCCESS")

/// A verb of the entity vocabulary; Unknown for a name outside it. Handlers switch on it.
enum class EntityMsg : uint8_t {
#define KV_ENTITY_MESSAGE_ENUMERATOR(id, text) id,
    KV_ENTITY_MESSAGES(KV_ENTITY_MESSAGE_ENUMERATOR)
#undef KV_ENTITY_MESSAGE_ENUMERATOR
        Unknown
};

/// The number of names in the vocabulary.
inline constexpr size_t kEntityMessageCount = static_cast<size_t>(EntityMsg::Unknown);

/// The verb a name stands for, matched exactly (letter case included); Unknown for any other name.
EntityMsg LookupEntityMessage(std::string_view name);

/// The text of a verb; the empty text for Unknown.
std::string_view EntityMessageText(EntityMsg message);

}  // namespace kv
