/*
 * Keeps the vocabulary of application messages in two row lists and turns them into C++ names by
 * macro expansion. The command list is expanded twice, once into the enumerators of
 * InterfaceCommand and once into the texts of kCommands, so the number of an enumerator is also
 * the index of its text. The second list becomes named string constants for messages that are not
 * commands. Each expansion defines a small row macro, hands it to the list and undefines it again,
 * keeping the first argument of a row and dropping the descriptive ones. A text received at run
 * time is matched to an enumerator through Command.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kv {

// The application commands of the command router, in the order of its command table. Each entry is the command,
// its body, what it does, what it calls back in the scripts, and an example; docs/messages.md is generated from them.
#define KV_INTERFACE_COMMANDS(X)                                                                                       \
    X(LOAD_LOGIN_FINISH, "none", "starts the game centre and the channel SDK, once",                                   \
      "the channel's answer `SDKManager.UseSDK(true)`", "Message.New(\"LOAD_LOGIN_FINISH\")")                          \
    X(LOGIN_TO_PLATFORM, "none", "asks the channel SDK to log the player in",                                          \
      "`SDKManager.PlatformLoginFinishCall(uid, token)` when the channel has logged in",                               \
      "Message.New(\"LOGIN_TO_PLATFORM\")")                                                                            \
    X(LOGIN_TO_SERVER, "none",                                                                                         \
      "hands the channel's login to the scripts for the login server (logs in first when there is no token yet)",      \
      "`SDKManager.LoginCall(uid, token, channel)`", "Message.New(\"LOGIN_TO_SERVER\")")                               \
    X(ENTER_GAME_SUCCESS, "none",                                                                                      \
      "tells the channel SDK that the role entered the game (a channel may then finish purchases left open)", "",      \
      "Message.New(\"ENTER_GAME_SUCCESS\")")                                                                           \
    X(LOGIN_ACCOUNT_INFO, "text: the account", "starts crash reporting for the account", "",                           \
      "Message.New(\"LOGIN_ACCOUNT_INFO\", account)")                                                                  \
    X(LOGIN_CLEAR_TOKEN, "none", "forgets the channel's login token", "", "Message.New(\"LOGIN_CLEAR_TOKEN\")")        \
    X(CLEAR_IOS_RECHARGE_IPA, "none", "forgets the store purchase kept for a retry (its identifier and receipt)", "",  \
      "Message.New(\"CLEAR_IOS_RECHARGE_IPA\")")                                                                       \
    X(INIT_QUALITY_LEVEL, "none",                                                                                      \
      "applies the stored quality (`SETTING_QUALITY`: 0 low, 1 normal, 2 high; normal for anything else) as "          \
      "SET_QUALITY_LEVEL does",                                                                                        \
      "as SET_QUALITY_LEVEL", "Message.New(\"INIT_QUALITY_LEVEL\")")                                                   \
    X(SET_QUALITY_LEVEL, "text: \"low\", \"normal\" or \"high\"",                                                      \
      "sets the engine's quality level (0, 2 or 5), `AppConst.RenderQuality` (0, 1, 2) and the resolution (low "       \
      "lowers the longer side to 1136 pixels), stores it, and updates the entities' shadows and the terrain; another " \
      "text changes nothing but is still stored and reported",                                                         \
      "`LuaInterfaceManager.OnMessage(\"SET_QUALITY_LEVEL\")`", "Message.New(\"SET_QUALITY_LEVEL\", \"high\")")        \
    X(PLAY_CG, "text: the movie's path inside `AppConst.STREAMING_ASSETS_PATH` (a Theora file)",                       \
      "plays the movie full screen over black, fitted with its aspect kept; a touch ends it", "",                      \
      "Message.New(\"PLAY_CG\", \"movie/intro.ogv\")")                                                                 \
    X(SET_UI_LOW_ROOT_ACTIVESTATUS, "boolean",                                                                         \
      "shows or hides the interface layers LowRoot and SceneRoot (the name plates among them)", "",                    \
      "Message.New(\"SET_UI_LOW_ROOT_ACTIVESTATUS\", false)")                                                          \
    X(SET_LUA_MEMORY_COUNT, "number: the scripts' memory figure",                                                      \
      "hands the figure to the script-memory overlay, which shows it beside the previous one", "",                     \
      "Message.New(\"SET_LUA_MEMORY_COUNT\", collectgarbage(\"count\"))")                                              \
    X(QUIT_GAME_SURE, "none", "quits the application", "", "Message.New(\"QUIT_GAME_SURE\")")                          \
    X(HIDE_OTHER_PLAYER, "boolean", "sets `AppConst.HideOtherPlayer`", "", "Message.New(\"HIDE_OTHER_PLAYER\", true)") \
    X(SET_BLOOM, "boolean",                                                                                            \
      "sets `AppConst.Bloom`, stores it as `SETTING_BLOOM` and sends ENTITY_RESET_BLOOM to the follow camera; the "    \
      "client sends it at start with the stored value",                                                                \
      "", "Message.New(\"SET_BLOOM\", true)")                                                                          \
    X(SET_AUTO_RENDER, "boolean",                                                                                      \
      "switches automatic quality by frame rate (stored); off turns every effect it had dropped back on: scene "       \
      "effects and sounds, other players' effects, weather, four-bone skinning, fog",                                  \
      "", "Message.New(\"SET_AUTO_RENDER\", false)")                                                                   \
    X(SET_DEBUG, "boolean", "sets `AppConst.CanDebug`, which opens or closes the gated log (`Util.Log`)", "",          \
      "Message.New(\"SET_DEBUG\", true)")                                                                              \
    X(SET_PLAY_OTHERPLAYER_EFFECT, "boolean",                                                                          \
      "sets `AppConst.IsBlockOtherPlayerEffect`: true hides other players' skill effects", "",                         \
      "Message.New(\"SET_PLAY_OTHERPLAYER_EFFECT\", true)")                                                            \
    X(CHANGE_OPTIMIZATION_STATUS, "boolean",                                                                           \
      "sets `AppConst.OptimizationStatus`, shows all scenery again, and starts (true) or stops frame-rate sampling",   \
      "", "Message.New(\"CHANGE_OPTIMIZATION_STATUS\", true)")                                                         \
    X(ADD_FIX_ROTATION_COMPONENT, "scene object",                                                                      \
      "adds a `FixRotation` component, which keeps the object's rotation fixed in the world", "",                      \
      "Message.New(\"ADD_FIX_ROTATION_COMPONENT\", flag)")                                                             \
    X(SDK_REQUEST_ORIDERID, "text: the goods id", "asks the order server for an order of the goods",                   \
      "`LuaInterfaceManager.OnMessage2(\"SDK_REQUEST_ORDER_RETURN\", goodsId)` when the order is answered",            \
      "Message.New(\"SDK_REQUEST_ORIDERID\", \"6\")")                                                                  \
    X(SDK_SET_GAME_ORDERID, "text: the game's order id", "sets the order id that a payment reports", "",               \
      "Message.New(\"SDK_SET_GAME_ORDERID\", orderId)")                                                                \
    X(SDK_SET_ORDER_EXTENSION_INFO, "text: a JSON object whose \"data\" object may hold \"extension\"",                \
      "takes the JSON text of \"extension\" as the order's extension information", "",                                 \
      "Message.New(\"SDK_SET_ORDER_EXTENSION_INFO\", '{\"data\":{\"extension\":\"x\"}}')")                             \
    X(SDK_CREATE_ROLE, "fields: level, vip level",                                                                     \
      "reports the new role (with the `AppConst` identities and the time now) to the channel, then forgets the token", \
      "", "Message.New(\"SDK_CREATE_ROLE\", \"1|0\")")                                                                 \
    X(SDK_ROLE_ENTER_GAME, "fields: level, vip level, creation time (seconds since 1970)",                             \
      "reports the role's entry to the channel and keeps the creation time for level-ups, then forgets the token", "", \
      "Message.New(\"SDK_ROLE_ENTER_GAME\", \"10|2|1735000000\")")                                                     \
    X(SDK_ROLE_LEVEL_UP, "fields: level, vip level",                                                                   \
      "reports the level-up to the channel, with the kept creation time", "",                                          \
      "Message.New(\"SDK_ROLE_LEVEL_UP\", \"11|2\")")                                                                  \
    X(SDK_JUMP_TO_PAY,                                                                                                 \
      "fields: product id, name, description, unit, quantity, total amount, pay amount (whole numbers; amounts in "    \
      "hundredths), role level, vip level, custom info, callback address, currency balance",                           \
      "starts the channel's payment; fewer than 12 fields or an amount that is no integer pays nothing and is an "     \
      "error",                                                                                                         \
      "`SDKManager.PaySuccessCall(orderId)` when the payment went through",                                            \
      "Message.New(\"SDK_JUMP_TO_PAY\", \"6|Gems|60 gems|gem|1|600|600|10|0||http://game/pay|0\")")                    \
    X(SDK_SHOW_USERCENTER, "none", "opens the channel's user centre", "", "Message.New(\"SDK_SHOW_USERCENTER\")")      \
    X(SDK_SET_IP, "text: an address", "hands the address to the channel SDK", "",                                      \
      "Message.New(\"SDK_SET_IP\", \"10.0.0.2\")")                                                                     \
    X(SDK_CHANGE_ACCOUNT, "none", "logs the player out of the channel, for another account",                           \
      "`SDKManager.LogoutCall()` when the channel has logged out", "Message.New(\"SDK_CHANGE_ACCOUNT\")")              \
    X(CLOSE_ALL_TIPS, "none", "passes the notice on to the scripts; the client sends it after a drag on the screen",   \
      "`LuaInterfaceManager.OnMessage(\"CLOSE_ALL_TIPS\")`", "Message.New(\"CLOSE_ALL_TIPS\")")                        \
    X(CLOSE_SELECT_MEDICINE, "none",                                                                                   \
      "passes the notice on to the scripts; the medicine selection sends it when touched outside",                     \
      "`LuaInterfaceManager.OnMessage(\"CLOSE_SELECT_MEDICINE\")`", "Message.New(\"CLOSE_SELECT_MEDICINE\")")          \
    X(SET_UI_TOUCH, "boolean",                                                                                         \
      "switches the interface's input handling on or off: while off, the interface takes no touches at all", "",       \
      "Message.New(\"SET_UI_TOUCH\", false)")                                                                          \
    X(SET_GAME_MANAGER_AUDIO_LISTENER, "none", "the game manager hears again in place of the main player", "",         \
      "Message.New(\"SET_GAME_MANAGER_AUDIO_LISTENER\")")                                                              \
    X(AUDIO_LISTNER_CHANGE, "scene object", "the object hears: its audio listener is enabled, or one is added", "",    \
      "Message.New(\"AUDIO_LISTNER_CHANGE\", camera)")                                                                 \
    X(AUDIO_LISTNER_REMOVE, "scene object", "disables the object's audio listener", "",                                \
      "Message.New(\"AUDIO_LISTNER_REMOVE\", camera)")                                                                 \
    X(SET_BGM, "none",                                                                                                 \
      "switches the scene's ambience by the stored setting `SettingCloseBackGroundMusic` (1 silences it)", "",         \
      "Message.New(\"SET_BGM\")")                                                                                      \
    X(HIDE_GAMEOBJECT_EFFECT, "scene object; anything else is an error", "hides the object's particle effects", "",    \
      "Message.New(\"HIDE_GAMEOBJECT_EFFECT\", model)")

// The names of the application's vocabulary that the router does not handle: notices to the scripts and names that
// only the scripts use, each with its role.
#define KV_INTERFACE_OTHER_NAMES(X)                                                                                    \
    X(QUIT_GAME, "`LuaInterfaceManager.OnMessage` receives it when the channel's exit dialog ends the game")           \
    X(SET_SCREEN_WEATHER_STATUS, "`LuaInterfaceManager.OnMessage` receives it when the stored weather switch changed") \
    X(SET_VISIBLE_OTHER_PLAYER,                                                                                        \
      "`LuaInterfaceManager.OnMessage2` receives it with \"1\" (hidden) or \"0\" (shown) when the other-players "      \
      "switch changed")                                                                                                \
    X(SDK_REQUEST_ORDER_RETURN,                                                                                        \
      "`LuaInterfaceManager.OnMessage2` receives it with the goods id when an order request was answered")             \
    X(ADD_AI_TO_TEST, "a name for the scripts' own use; the client neither sends nor handles it")                      \
    X(GAMECENTER_LOGIN_CALLBACK, "a name for the scripts' own use; the client neither sends nor handles it")           \
    X(CHANGE_ENTITY_SHADER, "a name for the scripts' own use; the client neither sends nor handles it")                \
    X(SDK_CHECK_CAN_SHOW_USERCENTER, "a name for the scripts' own use; the client neither sends nor handles it")       \
    X(SHOW_GAMEOBJECT_EFFECT, "a name for the scripts' own use; the client neither sends nor handles it")

/// The application commands of the command router, in the order of its command table.
enum class InterfaceCommand {
// The row macro takes the first argument as the enumerator and swallows the rest through the
// variadic part, so rows may carry any number of descriptive texts. The comma after each
// enumerator is allowed after the last one too. No enumerator has an explicit value:
// LOAD_LOGIN_FINISH is 0, SET_BLOOM, the fifteenth row, is 14, and HIDE_GAMEOBJECT_EFFECT is 37.
// Inserting or moving a row therefore renumbers the rows behind it, which matters to anything that
// keeps the number instead of the name.
#define KV_INTERFACE_COMMAND_ENUMERATOR(id, ...) id,
    // The dropped texts still matter as the description of each body. Where a body has fields,
    // they are joined by "|" and told apart by position alone, so an empty field must keep its
    // separator. The SDK_JUMP_TO_PAY example has nothing between two bars for the custom info, and
    // that gap is its tenth field: with it the text reaches the required 12, without it the count
    // is 11 and the callback address would sit in the wrong place. Its two amounts of 600 are in
    // hundredths, so they mean 6.00. A new row needs its name first, and a comma outside quotes
    // starts a new argument.
    KV_INTERFACE_COMMANDS(KV_INTERFACE_COMMAND_ENUMERATOR)
#undef KV_INTERFACE_COMMAND_ENUMERATOR
};

/// The names of the application's messages: the 38 commands of the router, in table order, and the notices and
/// names the router does not handle.
struct InterfaceMessageName {
    // The size is written by hand and must follow the list. With a 39th row the initializer has
    // too many elements and the build stops; with only 37 rows it still compiles and leaves an
    // empty text in the last place, so lower the number when a row goes. The # operator makes the
    // text from the row's name exactly as spelled, so kCommands[14] is "SET_BLOOM". That spelling
    // is what senders must use: after renaming a row such as AUDIO_LISTNER_CHANGE, a script that
    // sends the old text still runs, but its message no longer names a command.
    static constexpr std::array<std::string_view, 38> kCommands = {
#define KV_INTERFACE_COMMAND_TEXT(id, ...) #id,
        KV_INTERFACE_COMMANDS(KV_INTERFACE_COMMAND_TEXT)
#undef KV_INTERFACE_COMMAND_TEXT
    };
// Here a row becomes a whole declaration, for example a constant QUIT_GAME holding "QUIT_GAME", so
// the name and its text cannot drift apart. The semicolon belongs to the macro, since each row has
// to end its own declaration, and the line that expands the list needs none. Being constexpr
// static members, the constants need no definition in a source file, and their views point at
// string literals, which live as long as the program.
#define KV_INTERFACE_OTHER_NAME(id, ...) static constexpr std::string_view id = #id;
    // Only this second list yields named members: InterfaceMessageName::QUIT_GAME exists, while a
    // command such as SET_BLOOM is reached as an InterfaceCommand enumerator or as an element of
    // kCommands. Repeating a name within this list declares the same member twice and does not
    // compile. A name present in both lists does compile, because the enumerators have their own
    // scope, so keeping the lists apart is up to whoever edits them. To turn one of these names
    // into a command, move its row to the other list, give it the descriptive texts used there and
    // raise the array size by one.
    KV_INTERFACE_OTHER_NAMES(KV_INTERFACE_OTHER_NAME)
#undef KV_INTERFACE_OTHER_NAME

    /// The command of a name; nothing for a name that is no command.
    static std::optional<InterfaceCommand> Command(std::string_view name);
};

}  // namespace kv
