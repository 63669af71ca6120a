#pragma once

namespace kv {

// Every script function that the client calls by its dotted name, listed once: the name, when it is called, with
// what, and what its result means. PANEL stands for the table named like a panel. A function that the scripts do
// not define is skipped with one log line. The reference docs/messages.md is generated from these entries.
#define KV_CALLED_SCRIPT_FUNCTIONS(X)                                                                                  \
    X("GameManager.OnInitOK",                                                                                          \
      "once, when the scripts have started: after \"Logic/Network\" and \"Logic/GameManager\" ran and "                \
      "`Network.Start`",                                                                                               \
      "none", "ignored; the game starts here (opens its screens and server connections)")                              \
    X("GameManager.OnApplicationFocus", "when the window gains or loses the focus", "focused (boolean)", "ignored")    \
    X("GameManager.OnDestroy", "when the application quits", "none", "ignored")                                        \
    X("Network.Start", "once, when the scripts have started, before `GameManager.OnInitOK`", "none", "ignored")        \
    X("Network.OnSocket", "each frame, once for every socket event queued since the last, in the order of arrival",    \
      "event (number: a server frame's 2-byte command, or 100001 login connected, 100002 connection failed, 100003 "   \
      "closed by the server, 100004 game connected), buffer (`ByteBuffer` over the body; empty for the connection "    \
      "events)",                                                                                                       \
      "ignored")                                                                                                       \
    X("Network.Unload", "when the game manager goes, before the script state closes", "none", "ignored")               \
    X("Network.OnDestroy", "when the network manager goes", "none",                                                    \
      "ignored; an error is logged and the socket closes all the same")                                                \
    X("LuaInterfaceManager.OnMessage",                                                                                 \
      "for a one-argument notice: \"SET_QUALITY_LEVEL\", \"CLOSE_ALL_TIPS\", \"CLOSE_SELECT_MEDICINE\", "              \
      "\"SET_SCREEN_WEATHER_STATUS\", \"QUIT_GAME\", and \"VIRTURAL_STICK_CONTROL\" / "                                \
      "\"VIRTURAL_STICK_CONTROL_STOP\" when a drag of the virtual stick starts and ends",                              \
      "name (text)", "ignored")                                                                                        \
    X("LuaInterfaceManager.OnMessage2",                                                                                \
      "for a two-argument notice: \"SET_VISIBLE_OTHER_PLAYER\" (\"1\" hidden, \"0\" shown), "                          \
      "\"SDK_REQUEST_ORDER_RETURN\" (goods id), \"IOS_CIRCLEPANEL_STATE\" (show flag)",                                \
      "name (text), data (text)", "ignored")                                                                           \
    X("BattleMgr.SkillBeginCallBack", "when an entity starts a skill (not a cut-scene player)",                        \
      "kind, number (the two integers of the entity's key \"KIND_NUMBER\"), skill id", "ignored")                      \
    X("BattleMgr.SkillOverCallBack", "when an entity's skill ends", "kind, number (of the entity's key), skill id",    \
      "ignored")                                                                                                       \
    X("BattleMgr.SkillCallBack", "at each damage check of a skill",                                                    \
      "kind, number (of the caster's key), skill id, the action's data text",                                          \
      "targets (a table of scene objects) and the distance (integer); without both no hit plays")                      \
    X("BattleMgr.SkillActionPlaySkill", "when a skill action chains another skill",                                    \
      "kind, number (of the caster's key), skill id", "ignored")                                                       \
    X("BattleMgr.PowerSkillCreateTimeLine", "when a skill action of the main player opens a timed input",              \
      "value (integer), time (seconds, 0.1 without one)", "ignored")                                                   \
    X("BattleMgr.FireRandomSkillEffect", "when a skill action fires effects at random",                                \
      "caster's key, skill id, and the action's two data texts", "ignored")                                            \
    X("BattleMgr.GetMonsterCurrentTarget", "when a monster fires a follow-target bullet", "monster number",            \
      "the target's scene object, or nothing for a bullet without target")                                             \
    X("BattleMgr.GetPlayerCurrentTarget", "when a player fires a follow-target bullet or an explosion",                \
      "player number", "the target's scene object, or nothing")                                                        \
    X("BattleMgr.BulletHitTarget", "when a follow-target bullet hits",                                                 \
      "caster's key, target's key (or \"\"), skill id, the target's hit clip (or \"\")", "ignored")                    \
    X("BattleMgr.OnScaleCamera",                                                                                       \
      "after a pinch step of the follow camera, while CAMERA_NEED_CALLBACK_LUA_IN_GUIDE is on", "none", "ignored")     \
    X("BattleMgr.OnRotateCamera",                                                                                      \
      "when a turning drag of the follow camera starts, while CAMERA_NEED_CALLBACK_LUA_IN_GUIDE is on", "none",        \
      "ignored")                                                                                                       \
    X("EntityMgr.LetMainPlayerMoveTo",                                                                                 \
      "when the player taps the ground (a tap on an entity goes to its touch part instead)",                           \
      "point (vector on the ground)", "ignored; the scripts usually send ENTITY_AUTO_MOVETO")                          \
    X("EntityMgr.EntitySkillEffectPlaying", "when a skill effect of an entity that is casting appears",                \
      "entity's key, skill id, the effect's scene object", "ignored")                                                  \
    X("SceneCtrl.ResetCameraView", "before a zoom or turn shake of the follow camera, after its view was saved",       \
      "none", "ignored")                                                                                               \
    X("AudioManager.Play", "at a sound clip event (SET_ANIMATE_SOUND, SET_MOUNT_SOUND)",                               \
      "sound key, position (vector)", "ignored")                                                                       \
    X("AudioManager.PlaySkillFightSound", "when a skill action plays a sound",                                         \
      "the action's two sound texts, caster's position, caster's key, skill id", "ignored")                            \
    X("AudioManager.PlayFightSound", "when a hit sub-action plays a sound on its target",                              \
      "the two sound texts, target's position", "ignored")                                                             \
    X("CtrlManager.LinkTextClick", "when a link of a rich text is tapped", "the `RichText`, the link's id", "ignored") \
    X("UIManager.CloseAllTips", "when a touch lands outside every tips panel", "none", "ignored")                      \
    X("Helper.SetLoadUIMode", "from the frame-rate overlay's test panel", "mode (0, 1 or 2)", "ignored")               \
    X("Helper.SetPerFrameLoadCount", "from the frame-rate overlay's test panel", "count (number)", "ignored")          \
    X("Helper.GetPerFrameLoadCount", "after the overlay set the count", "none", "the count now in use (number)")       \
    X("SDKManager.UseSDK", "when the channel SDK is ready", "true", "ignored")                                         \
    X("SDKManager.PlatformLoginFinishCall", "when the channel has logged the player in", "uid, token", "ignored")      \
    X("SDKManager.LoginCall",                                                                                          \
      "for LOGIN_TO_SERVER and channels that log in at once: the login to hand to the login server",                   \
      "uid, token and, for some channels, the channel id", "ignored")                                                  \
    X("SDKManager.LogoutCall", "when the channel has logged the player out", "none", "ignored")                        \
    X("SDKManager.PaySuccessCall", "when a payment went through", "the game's order id (SDK_SET_GAME_ORDERID)",        \
      "ignored")                                                                                                       \
    X("SDKManager.GetPayCallBkURL", "when a payment needs the game's callback address", "none", "the address (text)")  \
    X("SDKManager.GetQZSDKPayCallBkURL", "as GetPayCallBkURL, for the channel that has its own", "none",               \
      "the address (text)")                                                                                            \
    X("SDKManager.GetIAPID", "when a store payment needs its product", "goods id (number)",                            \
      "the store's product id (text)")                                                                                 \
    X("SDKManager.GetKoreaStatCode", "when an analytics event needs its code", "event id (number)", "the code (text)") \
    X("SDKManager.GetChargeIDByIAPID", "when a store purchase comes back", "store product id",                         \
      "the goods id (number)")                                                                                         \
    X("PANEL.Awake", "when the typed loader has made a panel; PANEL is the panel's name, without \"(Clone)\"",         \
      "the panel's scene object", "ignored")                                                                           \
    X("PANEL.OnClick", "on clicks that the panel's script registered (`LuaBehaviour` AddClick and its kin)",           \
      "the clicked scene object, or nothing", "ignored")                                                               \
    X("UpdateBeat.Call", "each frame", "the `UpdateBeat` table, delta time, unscaled delta time (seconds)",            \
      "ignored; the scripts' `UpdateBeat:Add` listeners run here")                                                     \
    X("LateUpdateBeat.Call", "each frame after the updates", "the table, delta time, unscaled delta time", "ignored")  \
    X("FixedUpdateBeat.Call", "each fixed step", "the table, fixed delta time twice", "ignored")

}  // namespace kv
