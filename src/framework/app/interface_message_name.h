#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kv {

/// The application commands of the command router, in the order of its command table.
enum class InterfaceCommand {
    LOAD_LOGIN_FINISH,
    LOGIN_TO_PLATFORM,
    LOGIN_TO_SERVER,
    ENTER_GAME_SUCCESS,
    LOGIN_ACCOUNT_INFO,
    LOGIN_CLEAR_TOKEN,
    CLEAR_IOS_RECHARGE_IPA,
    INIT_QUALITY_LEVEL,
    SET_QUALITY_LEVEL,
    PLAY_CG,
    SET_UI_LOW_ROOT_ACTIVESTATUS,
    SET_LUA_MEMORY_COUNT,
    QUIT_GAME_SURE,
    HIDE_OTHER_PLAYER,
    SET_BLOOM,
    SET_AUTO_RENDER,
    SET_DEBUG,
    SET_PLAY_OTHERPLAYER_EFFECT,
    CHANGE_OPTIMIZATION_STATUS,
    ADD_FIX_ROTATION_COMPONENT,
    SDK_REQUEST_ORIDERID,
    SDK_SET_GAME_ORDERID,
    SDK_SET_ORDER_EXTENSION_INFO,
    SDK_CREATE_ROLE,
    SDK_ROLE_ENTER_GAME,
    SDK_ROLE_LEVEL_UP,
    SDK_JUMP_TO_PAY,
    SDK_SHOW_USERCENTER,
    SDK_SET_IP,
    SDK_CHANGE_ACCOUNT,
    CLOSE_ALL_TIPS,
    CLOSE_SELECT_MEDICINE,
    SET_UI_TOUCH,
    SET_GAME_MANAGER_AUDIO_LISTENER,
    AUDIO_LISTNER_CHANGE,
    AUDIO_LISTNER_REMOVE,
    SET_BGM,
    HIDE_GAMEOBJECT_EFFECT,
};

/// The names of the application's messages: the 38 commands of the router, in table order, and the notices and
/// names the router does not handle.
struct InterfaceMessageName {
    static constexpr std::array<std::string_view, 38> kCommands = {
        "LOAD_LOGIN_FINISH",
        "LOGIN_TO_PLATFORM",
        "LOGIN_TO_SERVER",
        "ENTER_GAME_SUCCESS",
        "LOGIN_ACCOUNT_INFO",
        "LOGIN_CLEAR_TOKEN",
        "CLEAR_IOS_RECHARGE_IPA",
        "INIT_QUALITY_LEVEL",
        "SET_QUALITY_LEVEL",
        "PLAY_CG",
        "SET_UI_LOW_ROOT_ACTIVESTATUS",
        "SET_LUA_MEMORY_COUNT",
        "QUIT_GAME_SURE",
        "HIDE_OTHER_PLAYER",
        "SET_BLOOM",
        "SET_AUTO_RENDER",
        "SET_DEBUG",
        "SET_PLAY_OTHERPLAYER_EFFECT",
        "CHANGE_OPTIMIZATION_STATUS",
        "ADD_FIX_ROTATION_COMPONENT",
        "SDK_REQUEST_ORIDERID",
        "SDK_SET_GAME_ORDERID",
        "SDK_SET_ORDER_EXTENSION_INFO",
        "SDK_CREATE_ROLE",
        "SDK_ROLE_ENTER_GAME",
        "SDK_ROLE_LEVEL_UP",
        "SDK_JUMP_TO_PAY",
        "SDK_SHOW_USERCENTER",
        "SDK_SET_IP",
        "SDK_CHANGE_ACCOUNT",
        "CLOSE_ALL_TIPS",
        "CLOSE_SELECT_MEDICINE",
        "SET_UI_TOUCH",
        "SET_GAME_MANAGER_AUDIO_LISTENER",
        "AUDIO_LISTNER_CHANGE",
        "AUDIO_LISTNER_REMOVE",
        "SET_BGM",
        "HIDE_GAMEOBJECT_EFFECT",
    };
    // Notices to the scripts, and names that only the scripts use.
    static constexpr std::string_view QUIT_GAME = "QUIT_GAME";
    static constexpr std::string_view SET_SCREEN_WEATHER_STATUS = "SET_SCREEN_WEATHER_STATUS";
    static constexpr std::string_view SET_VISIBLE_OTHER_PLAYER = "SET_VISIBLE_OTHER_PLAYER";
    static constexpr std::string_view SDK_REQUEST_ORDER_RETURN = "SDK_REQUEST_ORDER_RETURN";
    static constexpr std::string_view ADD_AI_TO_TEST = "ADD_AI_TO_TEST";
    static constexpr std::string_view GAMECENTER_LOGIN_CALLBACK = "GAMECENTER_LOGIN_CALLBACK";
    static constexpr std::string_view CHANGE_ENTITY_SHADER = "CHANGE_ENTITY_SHADER";
    static constexpr std::string_view SDK_CHECK_CAN_SHOW_USERCENTER = "SDK_CHECK_CAN_SHOW_USERCENTER";
    static constexpr std::string_view SHOW_GAMEOBJECT_EFFECT = "SHOW_GAMEOBJECT_EFFECT";

    /// The command of a name; nothing for a name that is no command.
    static std::optional<InterfaceCommand> Command(std::string_view name);
};

}  // namespace kv
