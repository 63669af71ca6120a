/*
 * Defines the message vocabulary as one macro list and derives the enumerators, their count and
 * the two lookups from it. A user passes a macro X, which is applied to each row in order; the
 * enum takes the first argument and the text table in the source file the second, so a row's
 * position ties the two together. Inserting or moving a row renumbers the verbs after it but
 * leaves their texts alone, so a verb is best stored or sent as text. Each row needs its seven
 * arguments, and each line of the list but the last its closing backslash.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

// The vocabulary of the entity world: every verb that scripts send to the entity registry and that entities,
// controllers, parts and cameras send each other, listed once. Each entry is the enumerator, the name's text (every
// name equals its enumerator except ENTITY_RESET_RENDER_QUALITY), and what a game's developer needs to send it: who
// takes it and what `Type` names, the body, what it does, what it calls back in the scripts, and an example. The
// reference docs/messages.md is generated from these entries.
#define KV_ENTITY_MESSAGES(X)                                                                                          \
    X(ENTITY_RESET_RENDER_QUALITY, "ENTITY_SET_RENDER_QUALITY",                                                        \
      "internal: the registry to every player, monster and NPC and the follow camera, after a quality change; the "    \
      "registry drops it from scripts",                                                                                \
      "none", "the controller switches the skin-render part to fake or real shadows for the current quality", "", "")  \
    X(CREATE_ROLE_MODEL, "CREATE_ROLE_MODEL", "registry; `Type`: the new entity's key", "scene object: the model",     \
      "makes the object a role-model entity under the key and the main player (the model of a role-selection screen)", \
      "", "Message.New(\"CREATE_ROLE_MODEL\", model, \"4_1\")")                                                        \
    X(CREATE_MAIN_PLAYER, "CREATE_MAIN_PLAYER", "registry; `Type`: the new entity's key, \"1_ROLEID\" for a player",   \
      "scene object: the model",                                                                                       \
      "makes the object the main player's entity under the key; scenery is culled around it", "",                      \
      "Message.New(\"CREATE_MAIN_PLAYER\", model, \"1_1001\")")                                                        \
    X(CREATE_OTHER_PLAYER, "CREATE_OTHER_PLAYER", "registry; `Type`: the new entity's key", "scene object: the model", \
      "makes the object another player's entity under the key", "",                                                    \
      "Message.New(\"CREATE_OTHER_PLAYER\", model, \"1_1002\")")                                                       \
    X(CREATE_MONSTER, "CREATE_MONSTER", "registry; `Type`: the new entity's key, \"2_ID\" for a monster",              \
      "scene object: the model", "makes the object a monster entity under the key; the key's prefix gives its kind",   \
      "", "Message.New(\"CREATE_MONSTER\", model, \"2_7\")")                                                           \
    X(CREATE_NPC, "CREATE_NPC", "registry; `Type`: the new entity's key", "scene object: the model",                   \
      "makes the object an NPC entity under the key", "", "Message.New(\"CREATE_NPC\", model, \"3_12\")")              \
    X(CREATE_COLLECT, "CREATE_COLLECT", "registry; `Type`: the new entity's key", "scene object: the model",           \
      "makes the object a collect-point entity under the key", "", "Message.New(\"CREATE_COLLECT\", model, \"7_3\")")  \
    X(CREATE_PET, "CREATE_PET", "registry; `Type`: the new entity's key", "scene object: the model",                   \
      "makes the object a pet entity under the key", "", "Message.New(\"CREATE_PET\", model, \"11_1\")")               \
    X(CREATE_UI_MODEL, "CREATE_UI_MODEL", "registry; `Type`: the new entity's key",                                    \
      "scene object: the model, as the typed loader's kind 12 gave it",                                                \
      "makes the object an entity shown in an interface panel", "",                                                    \
      "Message.New(\"CREATE_UI_MODEL\", model, \"12_1\")")                                                             \
    X(SET_MAIN_PLAYER, "SET_MAIN_PLAYER", "registry", "scene object that carries an entity",                           \
      "makes that entity the main player, which the main-player verbs reach", "",                                      \
      "Message.New(\"SET_MAIN_PLAYER\", model)")                                                                       \
    X(REMOVE_ENTITY, "REMOVE_ENTITY", "registry; `Type`: \"KEY\" or \"KEY|SECONDS\", or \"MainCamera\"", "none",       \
      "unregisters the entity and destroys its object; a monster removed with seconds keeps its object in the scene "  \
      "for the scripts to fade and return; \"MainCamera\" destroys the follow camera",                                 \
      "", "Message.New(\"REMOVE_ENTITY\", nil, \"2_7|1.5\")")                                                          \
    X(CREATE_ASTAR, "CREATE_ASTAR", "registry", "text: the navigation map's name",                                     \
      "reads `mapdata/NAME.bytes` of the bundle folder into the path finder's grid; a name that leaves that folder "   \
      "is refused with a log line",                                                                                    \
      "", "Message.New(\"CREATE_ASTAR\", \"meadow\")")                                                                 \
    X(CREATE_MAIN_CAMERA, "CREATE_MAIN_CAMERA", "registry; needs the main player", "scene object with a `Camera`",     \
      "makes it the follow camera behind the main player and the scene camera; an error when there is no main player " \
      "yet",                                                                                                           \
      "", "Message.New(\"CREATE_MAIN_CAMERA\", eye)")                                                                  \
    X(CREATE_CG_CAMERA, "CREATE_CG_CAMERA", "registry; `Type`: the camera's key", "scene object with a `Camera`",      \
      "makes it the cut-scene camera and the scene camera, keeps the previous one aside and hides the name plates",    \
      "", "Message.New(\"CREATE_CG_CAMERA\", camera, \"cg\")")                                                         \
    X(CG_END, "CG_END", "registry", "none",                                                                            \
      "ends the cut scene: the previous camera comes back and the name plates show again", "",                         \
      "Message.New(\"CG_END\")")                                                                                       \
    X(CHANGE_CAMERA_TARGET, "CHANGE_CAMERA_TARGET", "registry", "scene object: the new target",                        \
      "the follow camera follows that object; scenery is culled around its entity", "",                                \
      "Message.New(\"CHANGE_CAMERA_TARGET\", mount)")                                                                  \
    X(CHANGE_MAIN_CAMERA_CLIPLANCE, "CHANGE_MAIN_CAMERA_CLIPLANCE", "registry",                                        \
      "number: far clip distance, in world units", "sets the scene camera's far clip plane", "",                       \
      "Message.New(\"CHANGE_MAIN_CAMERA_CLIPLANCE\", 80)")                                                             \
    X(CG_CAMERA_CHANGE_MASK, "CG_CAMERA_CHANGE_MASK", "registry; `Type`: \"1\" adds, anything else removes",           \
      "fields: layer names", "adds the layers to the scene camera's culling mask or removes them", "",                 \
      "Message.New(\"CG_CAMERA_CHANGE_MASK\", \"Player|Monster\", \"1\")")                                             \
    X(CAMERA_SHAKE_DATA_INIT, "CAMERA_SHAKE_DATA_INIT", "registry",                                                    \
      "script table of `CameraShakeData` records (type, magnitude text, duration, ease)",                              \
      "fills the camera-shake presets once, in table order; shakes name a preset by its index from then on", "",       \
      "Message.New(\"CAMERA_SHAKE_DATA_INIT\", { CameraShakeData.New(0, \"0.18\", 0.3, 0) })")                         \
    X(CAMERA_NEED_CALLBACK_LUA_IN_GUIDE, "CAMERA_NEED_CALLBACK_LUA_IN_GUIDE", "registry, for the follow camera",       \
      "boolean", "while true, the follow camera reports touch control to the scripts (for a tutorial)",                \
      "`BattleMgr.OnScaleCamera()` after a pinch, `BattleMgr.OnRotateCamera()` when a turning drag starts",            \
      "Message.New(\"CAMERA_NEED_CALLBACK_LUA_IN_GUIDE\", true)")                                                      \
    X(ENTITY_TEST_CHANGE_SHADER, "ENTITY_TEST_CHANGE_SHADER", "unused: the registry sends it to every entity", "any",  \
      "none: the skin-render part accepts it without effect", "", "")                                                  \
    X(ENTITY_SET_ACTIVE, "ENTITY_SET_ACTIVE", "entity under `Type`, or the scene camera with `Type` \"MainCamera\"",   \
      "text: \"true\" or anything else",                                                                               \
      "\"true\" activates the entity's object, anything else deactivates it; for \"MainCamera\" the same for the "     \
      "current camera, and \"false\" also tells that a full-screen panel covers the world (automatic quality pauses, " \
      "fog goes off) until another body",                                                                              \
      "", "Message.New(\"ENTITY_SET_ACTIVE\", \"false\", \"2_7\")")                                                    \
    X(CAMERA_SHAKE_BY_SKILLEVENT, "CAMERA_SHAKE_BY_SKILLEVENT", "follow camera",                                       \
      "number: a shake preset's index, or a `SkillActionData` (magnitude `m_strData1`, duration `m_fDuration` in "     \
      "milliseconds, type `m_strData`, ease `m_strData2`)",                                                            \
      "plays that shake; the skill actions of the main player send it too", "",                                        \
      "Message.New(\"CAMERA_SHAKE_BY_SKILLEVENT\", 2)")                                                                \
    X(CAMERA_SET_VIEW_PARAMETER, "CAMERA_SET_VIEW_PARAMETER", "follow camera",                                         \
      "fields: field of view (degrees), distance, maximum distance (world units), vertical angle, horizontal angle "   \
      "(degrees)",                                                                                                     \
      "sets the follow camera's view; a body with fewer than five numbers is ignored", "",                             \
      "Message.New(\"CAMERA_SET_VIEW_PARAMETER\", \"45|8|12|30|270\")")                                                \
    X(CAMERA_SET_CAN_OPERATE, "CAMERA_SET_CAN_OPERATE", "follow camera",                                               \
      "any: its text \"1\" allows, anything else forbids",                                                             \
      "switches touch control of the follow camera (turning drags and pinches)", "",                                   \
      "Message.New(\"CAMERA_SET_CAN_OPERATE\", \"1\")")                                                                \
    X(CAMERA_SET_AUTO_ROTATE, "CAMERA_SET_AUTO_ROTATE",                                                                \
      "follow camera; `Type`: fields on flag, minimum angle, maximum angle (degrees), speed (degrees a second)",       \
      "none",                                                                                                          \
      "with the four fields and a flag above 0, the camera swings back behind the target while it is between the two " \
      "angles to either side; otherwise turning is off",                                                               \
      "", "Message.New(\"CAMERA_SET_AUTO_ROTATE\", nil, \"1|10|60|90\")")                                              \
    X(ENTITY_RESET_BLOOM, "ENTITY_RESET_BLOOM", "follow camera", "none",                                               \
      "applies the bloom setting to the follow camera; the command SET_BLOOM sends it", "",                            \
      "Message.New(\"ENTITY_RESET_BLOOM\")")                                                                           \
    X(CG_CAMERA_SHAKE_BY_ID, "CG_CAMERA_SHAKE_BY_ID", "current camera (the cut-scene camera takes it)",                \
      "number or text: a shake preset's index", "plays that shake preset; a text that is no integer does nothing",     \
      "the cut-scene camera's shake callback (ADD_SHAKE_CAMERA_LUA_CALLBACK) when the shake ends",                     \
      "Message.New(\"CG_CAMERA_SHAKE_BY_ID\", 3)")                                                                     \
    X(CG_CAMERA_BIND, "CG_CAMERA_BIND",                                                                                \
      "current camera; `Type`: fields distance, vertical angle, horizontal angle, then offset y or offset x, y, z",    \
      "scene object to follow, or anything else to follow nothing",                                                    \
      "binds the camera to the object and, with four or six numeric fields, sets its orbit at once", "",               \
      "Message.New(\"CG_CAMERA_BIND\", hero, \"10|30|145|1.5\")")                                                      \
    X(CG_CAMERA_VALUE_TO, "CG_CAMERA_VALUE_TO", "current camera",                                                      \
      "fields: distance, horizontal angle, vertical angle, offset x, y, z, duration (seconds), optionally the way to " \
      "turn (0, 1 or 2)",                                                                                              \
      "moves the camera's orbit linearly to those values over the duration", "",                                       \
      "Message.New(\"CG_CAMERA_VALUE_TO\", \"9|200|25|0|1.5|0|2\")")                                                   \
    X(CG_CAMERA_VALUE_OFFSET, "CG_CAMERA_VALUE_OFFSET", "current camera",                                              \
      "fields: distance change, horizontal change, vertical change, duration (seconds)",                               \
      "moves the camera's orbit linearly by those amounts over the duration", "",                                      \
      "Message.New(\"CG_CAMERA_VALUE_OFFSET\", \"-2|30|0|1\")")                                                        \
    X(ADD_SHAKE_CAMERA_LUA_CALLBACK, "ADD_SHAKE_CAMERA_LUA_CALLBACK",                                                  \
      "current camera (the cut-scene camera takes it)", "script function, or anything else to clear",                  \
      "holds the function", "the function, without arguments, each time a shake of the cut-scene camera ends",         \
      "Message.New(\"ADD_SHAKE_CAMERA_LUA_CALLBACK\", function() print(\"shaken\") end)")                              \
    X(CAMERA_BACKUP_DATA, "CAMERA_BACKUP_DATA", "current camera (the follow camera takes it)", "none",                 \
      "saves the follow camera's view", "", "Message.New(\"CAMERA_BACKUP_DATA\")")                                     \
    X(CAMERA_RECOVER_DATA, "CAMERA_RECOVER_DATA", "current camera (the follow camera takes it)", "none",               \
      "ends a running shake and restores the view saved by CAMERA_BACKUP_DATA", "",                                    \
      "Message.New(\"CAMERA_RECOVER_DATA\")")                                                                          \
    X(CAMERA_SET_USE_DELAY, "CAMERA_SET_USE_DELAY", "cut-scene camera",                                                \
      "fields: flag (\"1\" turns smoothing on), duration (seconds)",                                                   \
      "with two fields, \"1\" turns on the smoothed following and the duration sets its time; fewer fields turn it "   \
      "off",                                                                                                           \
      "", "Message.New(\"CAMERA_SET_USE_DELAY\", \"1|0.5\")")                                                          \
    X(VIRTURAL_STICK_CONTROL, "VIRTURAL_STICK_CONTROL", "main player, whatever the `Type`",                            \
      "vector: stick direction, x right and z ahead of the camera",                                                    \
      "walks the main player that way, unless its control is locked, it is dead, jumping, rushing or knocked back; "   \
      "the virtual stick sends it while dragged",                                                                      \
      "the movement part's moving callback (ENTITY_MOVING_CALLBACK) with x, z of the point walked to",                 \
      "Message.New(\"VIRTURAL_STICK_CONTROL\", Engine.Vector3.New(0, 0, 1))")                                          \
    X(ENTITY_RUN_DIR_SET, "ENTITY_RUN_DIR_SET", "main player, whatever the `Type`",                                    \
      "number: factor applied to the stick's direction", "sets the factor (-1 reverses the stick)", "",                \
      "Message.New(\"ENTITY_RUN_DIR_SET\", -1)")                                                                       \
    X(MAIN_PLAYER_CASTING_SKILL, "MAIN_PLAYER_CASTING_SKILL", "main player, whatever the `Type`",                      \
      "fields: skill id, xinfa id",                                                                                    \
      "casts the skill like ENTITY_CAST_SKILL, but not again while the same skill command runs",                       \
      "as ENTITY_CAST_SKILL", "Message.New(\"MAIN_PLAYER_CASTING_SKILL\", \"1001|0\")")                                \
    X(MAIN_PLAYER_LOST_CONTROL, "MAIN_PLAYER_LOST_CONTROL", "main player, whatever the `Type`", "none",                \
      "locks the main player's control: ENTITY_MOVE_TO and the stick are ignored until MAIN_PLAYER_GET_CONTROL (a "    \
      "role model also ignores jumps and stops)",                                                                      \
      "", "Message.New(\"MAIN_PLAYER_LOST_CONTROL\")")                                                                 \
    X(MAIN_PLAYER_GET_CONTROL, "MAIN_PLAYER_GET_CONTROL", "main player, whatever the `Type`", "none",                  \
      "unlocks the main player's control", "", "Message.New(\"MAIN_PLAYER_GET_CONTROL\")")                             \
    X(MAIN_PLAYER_ADD_AUDIO_LISTENER, "MAIN_PLAYER_ADD_AUDIO_LISTENER", "main player, whatever the `Type`",            \
      "optional text: the ambience's hearing distance in world units (5 without a body)",                              \
      "the main player becomes the audio listener in place of the game manager", "",                                   \
      "Message.New(\"MAIN_PLAYER_ADD_AUDIO_LISTENER\", \"8\")")                                                        \
    X(ENTITY_ADD_ANIMATE_PART, "ENTITY_ADD_ANIMATE_PART", "entity under `Type`",                                       \
      "optional boolean: return to idle after each clip (true without a body)",                                        \
      "adds the animation part over the model's clip player", "",                                                      \
      "Message.New(\"ENTITY_ADD_ANIMATE_PART\", true, key)")                                                           \
    X(ENTITY_ADD_SKILL_PART, "ENTITY_ADD_SKILL_PART", "entity under `Type`", "none", "adds the skill part", "",        \
      "Message.New(\"ENTITY_ADD_SKILL_PART\", nil, key)")                                                              \
    X(ENTITY_ADD_MOVE_PART, "ENTITY_ADD_MOVE_PART", "entity under `Type`", "number: speed, world units a second",      \
      "adds the movement part, which keeps the entity on the terrain", "",                                             \
      "Message.New(\"ENTITY_ADD_MOVE_PART\", 4, key)")                                                                 \
    X(ENTITY_ADD_FINDPATH_PART, "ENTITY_ADD_FINDPATH_PART", "entity under `Type`",                                     \
      "script table: \"speed\" (world units a second) and \"callback\" (function)",                                    \
      "adds the path-following part over the navigation map",                                                          \
      "\"callback\"(reason) when a walk ends: 0 arrived, 1 cancelled, 2 no path",                                      \
      "Message.New(\"ENTITY_ADD_FINDPATH_PART\", { speed = 4, callback = OnPathEnd }, key)")                           \
    X(ENTITY_ADD_GHOST_PART, "ENTITY_ADD_GHOST_PART", "entity under `Type`", "none",                                   \
      "adds the after-image part that skill actions use", "", "Message.New(\"ENTITY_ADD_GHOST_PART\", nil, key)")      \
    X(ENTITY_ADD_FOLLOW_PART, "ENTITY_ADD_FOLLOW_PART", "entity under `Type`", "scene object to follow",               \
      "adds the following part, which keeps the entity on the object", "",                                             \
      "Message.New(\"ENTITY_ADD_FOLLOW_PART\", owner, \"11_1\")")                                                      \
    X(ENTITY_ADD_RENDER_PART, "ENTITY_ADD_RENDER_PART", "entity under `Type`",                                         \
      "number: shader type (Transparent 1, AlphaTest 2, DiffuseAlphaTest 3, RimDiffuseAlphaTest 4, MainPlayer 5, "     \
      "SimpleRim 7), or none for 2",                                                                                   \
      "adds the skin-render part with shadows for the quality; a monster then fades in", "",                           \
      "Message.New(\"ENTITY_ADD_RENDER_PART\", 3, key)")                                                               \
    X(ENTITY_ADD_TRIGGER_PART, "ENTITY_ADD_TRIGGER_PART", "entity under `Type`", "script function",                    \
      "adds the trigger part", "the function with the entering collider's scene object",                               \
      "Message.New(\"ENTITY_ADD_TRIGGER_PART\", function(other) print(other.name) end, key)")                          \
    X(ENTITY_ADD_CAN_BEING_TOUCH_PART, "ENTITY_ADD_CAN_BEING_TOUCH_PART", "entity under `Type`", "script function",    \
      "adds the touch part: a tap on the entity reaches the function",                                                 \
      "the function, without arguments, when the entity is tapped",                                                    \
      "Message.New(\"ENTITY_ADD_CAN_BEING_TOUCH_PART\", OnTapped, key)")                                               \
    X(ENTITY_ADD_HUD_NAME, "ENTITY_ADD_HUD_NAME", "entity under `Type`",                                               \
      "script table: \"prefabName\" (a template of `ui/hud/hud`), \"entityType\" (\"collect\" for the collect-point "  \
      "layout), \"onAddHudPartDone\" (function)",                                                                      \
      "adds the name plate: the template is spawned from its pool under the name-plate layer and follows the entity",  \
      "\"onAddHudPartDone\"(plate, templateName); it may return a table of \"textHudName\" (Text), \"imageBloodBar\" " \
      "(Image), \"trTargetTransform\", \"vec3RelativePos\" (the offset), \"func_ClickCallback\" (called without "      \
      "arguments on a tap of the plate) and \"display\" (boolean)",                                                    \
      "Message.New(\"ENTITY_ADD_HUD_NAME\", { prefabName = \"MonsterPlate\", onAddHudPartDone = OnPlate }, key)")      \
    X(ENTITY_ADD_HUD_TALK_PART, "ENTITY_ADD_HUD_TALK_PART", "entity under `Type`",                                     \
      "optional text: the name of the child of the model's clip player that the bubble stands over (the entity "       \
      "without one)",                                                                                                  \
      "adds the speech-bubble part", "", "Message.New(\"ENTITY_ADD_HUD_TALK_PART\", \"Head\", key)")                   \
    X(ENTITY_ADD_BILLBOARD_PART, "ENTITY_ADD_BILLBOARD_PART", "entity under `Type`", "any (not read)",                 \
      "adds the part that turns the entity to face the camera", "",                                                    \
      "Message.New(\"ENTITY_ADD_BILLBOARD_PART\", nil, key)")                                                          \
    X(ENTITY_ADD_CHECK_VISIBLE_PART, "ENTITY_ADD_CHECK_VISIBLE_PART", "entity under `Type`", "none",                   \
      "adds the part that decides each frame whether the entity is near and on screen, so that other parts skip "      \
      "work; a name plate adds it by itself",                                                                          \
      "", "Message.New(\"ENTITY_ADD_CHECK_VISIBLE_PART\", nil, key)")                                                  \
    X(ENTITY_ADD_FINISH_CALLBACK_LUAFUNC, "ENTITY_ADD_FINISH_CALLBACK_LUAFUNC", "entity under `Type`",                 \
      "script function", "holds the function until the entity starts",                                                 \
      "the function, without arguments, once, when the entity starts",                                                 \
      "Message.New(\"ENTITY_ADD_FINISH_CALLBACK_LUAFUNC\", OnReady, key)")                                             \
    X(ENTITY_SET_DEFAULT_ANIMATION_NAME, "ENTITY_SET_DEFAULT_ANIMATION_NAME", "entity under `Type`",                   \
      "fields: idle, run, death, hit and rest clip names (at least two)",                                              \
      "sets the clips that the parts play for those states", "",                                                       \
      "Message.New(\"ENTITY_SET_DEFAULT_ANIMATION_NAME\", \"idle|run|die|hit|rest\", key)")                            \
    X(ENTITY_RESET_RENDER, "ENTITY_RESET_RENDER", "entity under `Type`", "scene object: the new model",                \
      "the name plate and speech bubble follow that object", "",                                                       \
      "Message.New(\"ENTITY_RESET_RENDER\", newModel, key)")                                                           \
    X(ENTITY_SET_DROP_ITEM_IMG, "ENTITY_SET_DROP_ITEM_IMG", "entity under `Type`",                                     \
      "script table: \"name\" (sprite) and \"bundleName\" (its atlas bundle); none does nothing",                      \
      "shows the sprite on the entity's drop-item image", "",                                                          \
      "Message.New(\"ENTITY_SET_DROP_ITEM_IMG\", { name = \"potion\", bundleName = \"ui/icons\" }, key)")              \
    X(ENTITY_OTER_PLAYER_TEAM_STATE, "ENTITY_OTER_PLAYER_TEAM_STATE", "entity under `Type`",                           \
      "boolean: a member of the main player's team", "marks the entity as a team member or not", "",                   \
      "Message.New(\"ENTITY_OTER_PLAYER_TEAM_STATE\", true, \"1_1002\")")                                              \
    X(ENTITY_BEING_HIT, "ENTITY_BEING_HIT", "entity under `Type`",                                                     \
      "optional text: the clip to play (the hit clip without one)",                                                    \
      "plays the clip and flashes the model (the main player does not flash)", "",                                     \
      "Message.New(\"ENTITY_BEING_HIT\", nil, \"2_7\")")                                                               \
    X(ENTITY_DEAD, "ENTITY_DEAD", "entity under `Type`", "any",                                                        \
      "marks the entity dead, hides its fake shadow and tells every part (the death clip plays)", "",                  \
      "Message.New(\"ENTITY_DEAD\", nil, \"2_7\")")                                                                    \
    X(ENTITY_REALIVE, "ENTITY_REALIVE", "entity under `Type`", "any",                                                  \
      "tells every part, then the entity is alive again", "", "Message.New(\"ENTITY_REALIVE\", nil, \"2_7\")")         \
    X(STOP_CASTING_SKILL, "STOP_CASTING_SKILL", "entity under `Type`, through its controller", "none",                 \
      "ends the skill being cast and returns to idle (or death); a role model also unlocks its moves", "",             \
      "Message.New(\"STOP_CASTING_SKILL\", nil, key)")                                                                 \
    X(MAIN_PLAYER_UNLOCK_MOVING, "MAIN_PLAYER_UNLOCK_MOVING", "entity under `Type`, through its controller", "none",   \
      "a role model's moves are unlocked; nothing for the others", "",                                                 \
      "Message.New(\"MAIN_PLAYER_UNLOCK_MOVING\", nil, \"4_1\")")                                                      \
    X(PLAY_ANIMATION_FINISH, "PLAY_ANIMATION_FINISH",                                                                  \
      "internal: the animation part to its entity when a clip ends; the registry drops it from scripts", "none",       \
      "the controller checks whether the skill goes on (CHECK_CONTINUE_SKILL)", "", "")                                \
    X(CHECK_CONTINUE_SKILL, "CHECK_CONTINUE_SKILL",                                                                    \
      "internal: the controller to the skill part; the registry drops it from scripts", "none",                        \
      "the skill part plays the next skill of the chain or ends the cast",                                             \
      "`BattleMgr.SkillOverCallBack` when the cast ends", "")                                                          \
    X(ENTITY_RENDERPART_FAKE_SHADOW_MODE, "ENTITY_RENDERPART_FAKE_SHADOW_MODE",                                        \
      "internal: the controller to the skin-render part", "none", "shows the fake shadow under the model", "", "")     \
    X(ENTITY_RENDERPART_REAL_SHADOW_MODE, "ENTITY_RENDERPART_REAL_SHADOW_MODE",                                        \
      "internal: the controller to the skin-render part", "none", "the model casts a real shadow", "", "")             \
    X(ENTITY_MOVE_TO, "ENTITY_MOVE_TO", "entity under `Type` (movement part; the main player's control lock applies)", \
      "vector: the target point", "walks straight to the point over the terrain; ignored while dead or jumping",       \
      "the moving callback with x, z of the target; the move-over callback when it arrives",                           \
      "Message.New(\"ENTITY_MOVE_TO\", Engine.Vector3.New(4, 0, 2), key)")                                             \
    X(ENTITY_JUMP_TO, "ENTITY_JUMP_TO", "entity under `Type` (movement part)", "vector: the landing point",            \
      "jumps to the point", "the jumping callback with the landing point; the jump-over callback on landing",          \
      "Message.New(\"ENTITY_JUMP_TO\", Engine.Vector3.New(6, 0, 2), key)")                                             \
    X(ENTITY_JUMP_TO2, "ENTITY_JUMP_TO2", "entity under `Type` (movement part)",                                       \
      "script table: \"position\" (vector), \"duration\" (seconds), \"fixGravity\" (factor of gravity)",               \
      "jumps to the position in that time along an arc of that gravity", "as ENTITY_JUMP_TO",                          \
      "Message.New(\"ENTITY_JUMP_TO2\", { position = to, duration = 0.8, fixGravity = 1 }, key)")                      \
    X(MOVE_PART_STOP_MOVING, "MOVE_PART_STOP_MOVING", "entity under `Type` (movement part)", "none",                   \
      "stops walking where the entity stands", "the move-over callback, when it was walking",                          \
      "Message.New(\"MOVE_PART_STOP_MOVING\", nil, key)")                                                              \
    X(ENTITY_LOOKAT_TARGET, "ENTITY_LOOKAT_TARGET", "entity under `Type` (movement part)", "scene object to face",     \
      "turns the entity to look at it (height included), unless it is dead", "",                                       \
      "Message.New(\"ENTITY_LOOKAT_TARGET\", target, key)")                                                            \
    X(ENITTY_CHANGE_MOVING_SPEED, "ENITTY_CHANGE_MOVING_SPEED", "entity under `Type` (movement part)",                 \
      "number: speed, world units a second", "sets the walking speed, also of the path-following part", "",            \
      "Message.New(\"ENITTY_CHANGE_MOVING_SPEED\", 6, key)")                                                           \
    X(ENTITY_MOVE_RUSH_TO_TARGET, "ENTITY_MOVE_RUSH_TO_TARGET", "entity under `Type` (movement part)",                 \
      "vector: the point to rush to", "rushes there at speed, unless the entity is dead",                              \
      "the rushing callback at each step", "Message.New(\"ENTITY_MOVE_RUSH_TO_TARGET\", point, key)")                  \
    X(ENTITY_HIT_BACK_TO_TARGET, "ENTITY_HIT_BACK_TO_TARGET", "entity under `Type` (movement part)",                   \
      "vector: the point it is knocked to", "knocks the entity back to the point",                                     \
      "the rushing callback at each step; the hit-back-over callback when it stops",                                   \
      "Message.New(\"ENTITY_HIT_BACK_TO_TARGET\", point, \"2_7\")")                                                    \
    X(ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK, "ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK", "entity under `Type` (movement part)", \
      "script function", "holds the move-over callback",                                                               \
      "the function, without arguments, when a walk stops: arrived, stopped, or at the end of a path",                 \
      "Message.New(\"ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK\", OnArrived, key)")                                           \
    X(ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK, "ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK", "entity under `Type` (movement part)", \
      "script function", "holds the jump-over callback", "the function, without arguments, on landing",                \
      "Message.New(\"ENTITY_MOVE_ADD_JUMPOVER_CALLLBACK\", OnLanded, key)")                                            \
    X(ENTITY_MOVE_ADD_BITBACKOVER_CALLLBACK, "ENTITY_MOVE_ADD_BITBACKOVER_CALLLBACK",                                  \
      "entity under `Type` (movement part)", "script function", "holds the hit-back-over callback",                    \
      "the function, without arguments, when a knock-back ends",                                                       \
      "Message.New(\"ENTITY_MOVE_ADD_BITBACKOVER_CALLLBACK\", OnKnocked, key)")                                        \
    X(ENTITY_MOVING_CALLBACK, "ENTITY_MOVING_CALLBACK", "entity under `Type` (movement part)",                         \
      "script function; anything else clears it", "holds the moving callback",                                         \
      "the function with x and z of the point walked to, at each move, stick step and path step",                      \
      "Message.New(\"ENTITY_MOVING_CALLBACK\", function(x, z) end, key)")                                              \
    X(ENTITY_JUMPING_CALLBACK, "ENTITY_JUMPING_CALLBACK", "entity under `Type` (movement part)",                       \
      "script function; anything else clears it", "holds the jumping callback",                                        \
      "the function with the landing point (vector) at each step of a jump",                                           \
      "Message.New(\"ENTITY_JUMPING_CALLBACK\", function(to) end, key)")                                               \
    X(ENTITY_RUSHING_CALLBACK, "ENTITY_RUSHING_CALLBACK", "entity under `Type` (movement part)",                       \
      "script function; anything else clears it", "holds the rushing callback",                                        \
      "the function with the target point (vector) at each step of a rush or a knock-back",                            \
      "Message.New(\"ENTITY_RUSHING_CALLBACK\", function(to) end, key)")                                               \
    X(ENTITY_CHANGE_SPEED, "ENTITY_CHANGE_SPEED", "entity under `Type`",                                               \
      "number or text: speed, world units a second",                                                                   \
      "sets the speed of the path-following part, then of the movement part", "",                                      \
      "Message.New(\"ENTITY_CHANGE_SPEED\", \"5\", key)")                                                              \
    X(ENTITY_SET_POSITION, "ENTITY_SET_POSITION",                                                                      \
      "internal: handed to the movement part directly; no table routes it",                                            \
      "array of two vectors: position, then target",                                                                   \
      "sets the local position to the first and the target to the second, without terrain or callbacks", "", "")       \
    X(ENTITY_MOVE_CALLBACK, "ENTITY_MOVE_CALLBACK", "internal: the path-following part to the movement part",          \
      "vector: the point reached", "reports the step to the moving callback", "the moving callback with x, z", "")     \
    X(ENTITY_MOVE_OVER_CALLBACK, "ENTITY_MOVE_OVER_CALLBACK",                                                          \
      "internal: the path-following part to the movement part", "none", "reports the end of a path",                   \
      "the move-over callback", "")                                                                                    \
    X(ENTITY_CANCEL_RUN_ANIMATE_START, "ENTITY_CANCEL_RUN_ANIMATE_START",                                              \
      "internal: the animation part to the movement and path-following parts when the run clip starts", "none",        \
      "they note that the run clip plays; no movement depends on it", "", "")                                          \
    X(ENTITY_CANCEL_RUN_ANIMATE_STOP, "ENTITY_CANCEL_RUN_ANIMATE_STOP",                                                \
      "internal: the animation part to the movement and path-following parts when the run clip is replaced", "none",   \
      "they note that the run clip no longer plays", "", "")                                                           \
    X(ENTITY_AUTO_MOVETO, "ENTITY_AUTO_MOVETO", "entity under `Type` (path-following part)",                           \
      "fields: x, z of the destination, in world units", "finds a path on the navigation map and walks it",            \
      "the path callback (ENTITY_COMPLETE_FINDPATH) with the path; the part's \"callback\" at the end",                \
      "Message.New(\"ENTITY_AUTO_MOVETO\", \"12.5|8\", key)")                                                          \
    X(ENTITY_CANCEL_AUTO_MOVETO, "ENTITY_CANCEL_AUTO_MOVETO", "entity under `Type` (path-following part)", "none",     \
      "stops the walk along the path; the virtual stick sends it to the main player",                                  \
      "the part's \"callback\" with 1", "Message.New(\"ENTITY_CANCEL_AUTO_MOVETO\", nil, key)")                        \
    X(ENTITY_COMPLETE_FINDPATH, "ENTITY_COMPLETE_FINDPATH", "entity under `Type` (path-following part)",               \
      "script function; anything else clears it", "holds the path callback",                                           \
      "the function with the path's points as text \"x|z|x|z...\" once a path is found, or without arguments when "    \
      "there is none",                                                                                                 \
      "Message.New(\"ENTITY_COMPLETE_FINDPATH\", function(points) end, key)")                                          \
    X(FOLLOW_PART_CHANGE_TARGET, "FOLLOW_PART_CHANGE_TARGET", "entity under `Type` (following part)",                  \
      "scene object to follow", "follows that object from now on; the follow camera sends it too", "",                 \
      "Message.New(\"FOLLOW_PART_CHANGE_TARGET\", rider, \"11_1\")")                                                   \
    X(FOLLOW_PART_CHANGE_RELATIVE_POS, "FOLLOW_PART_CHANGE_RELATIVE_POS",                                              \
      "internal: the follow camera to its following part", "vector: offset from the target", "sets the offset", "",    \
      "")                                                                                                              \
    X(PLAY_ANIMATION, "PLAY_ANIMATION", "entity under `Type` (animation part)", "text: clip name",                     \
      "plays the clip; back to idle after it when auto-idle is on",                                                    \
      "the animation-finish callback (ADD_ANIMATION_FINISH_CALLBACK) when it ends",                                    \
      "Message.New(\"PLAY_ANIMATION\", \"wave\", key)")                                                                \
    X(PLAY_SKILL_ANIMATION, "PLAY_SKILL_ANIMATION", "entity under `Type` (animation part)", "text: clip name",         \
      "plays the clip as a skill's: the hit clip and looping clips do not cut into it", "as PLAY_ANIMATION",           \
      "Message.New(\"PLAY_SKILL_ANIMATION\", \"attack01\", key)")                                                      \
    X(ANIMATE_STOP_CURRENT_ANIMATION, "ANIMATE_STOP_CURRENT_ANIMATION", "entity under `Type` (animation part)",        \
      "text: the clip to fall back to", "stops the current clip and plays that one", "",                               \
      "Message.New(\"ANIMATE_STOP_CURRENT_ANIMATION\", \"idle\", key)")                                                \
    X(STOP_ANIMATION, "STOP_ANIMATION", "entity under `Type` (animation part)", "none", "stops the current clip", "",  \
      "Message.New(\"STOP_ANIMATION\", nil, key)")                                                                     \
    X(PLAY_REST_ANIMATION, "PLAY_REST_ANIMATION", "entity under `Type` (animation part)", "none",                      \
      "plays the rest clip", "", "Message.New(\"PLAY_REST_ANIMATION\", nil, key)")                                     \
    X(ADD_ANIMATION_FINISH_CALLBACK, "ADD_ANIMATION_FINISH_CALLBACK", "entity under `Type` (animation part)",          \
      "script function, or none to clear", "holds the animation-finish callback",                                      \
      "the function with the finished clip's name; a clip name it returns plays next",                                 \
      "Message.New(\"ADD_ANIMATION_FINISH_CALLBACK\", function(clip) return \"idle\" end, key)")                       \
    X(Set_ANIMATE, "Set_ANIMATE", "entity under `Type` (animation part)",                                              \
      "scene object whose clip player becomes the entity's",                                                           \
      "the animation part plays that object's clips, even off screen", "",                                             \
      "Message.New(\"Set_ANIMATE\", newModel, key)")                                                                   \
    X(SET_MOUNT_ANIMATE, "SET_MOUNT_ANIMATE", "entity under `Type` (animation part)",                                  \
      "scene object of the mount, or none", "the mount plays the entity's clips with it, or no mount", "",             \
      "Message.New(\"SET_MOUNT_ANIMATE\", horse, key)")                                                                \
    X(SET_MOUNT_SOUND, "SET_MOUNT_SOUND", "entity under `Type` (animation part)", "text: a sound key",                 \
      "the mount's clip \"RunFront\" plays the sound as it starts",                                                    \
      "`AudioManager.Play` with the key and the position, at the clip event",                                          \
      "Message.New(\"SET_MOUNT_SOUND\", \"hooves\", key)")                                                             \
    X(SET_ANIMATE_SOUND, "SET_ANIMATE_SOUND", "entity under `Type` (animation part)",                                  \
      "fields: clip name, sound key, time in seconds",                                                                 \
      "adds a clip event that plays the sound at that time of the clip",                                               \
      "`AudioManager.Play` with the key and the position, at the clip event",                                          \
      "Message.New(\"SET_ANIMATE_SOUND\", \"run|step|0.3\", key)")                                                     \
    X(ANIMATE_AUTO_CHANGE_IDLE, "ANIMATE_AUTO_CHANGE_IDLE", "internal: the movement part to the animation part",       \
      "boolean", "switches the return to idle after a clip", "", "")                                                   \
    X(ADD_ANIMATE_CALLBACK_BY_ACTION, "ADD_ANIMATE_CALLBACK_BY_ACTION",                                                \
      "internal: the skill part to the animation part; `Type`: the clip name", "`SkillInfo`",                          \
      "adds the clip events of the skill's actions (ENTITY_SKILL_EVENT)", "", "")                                      \
    X(ANIMATION_ENABLE_STATUS, "ANIMATION_ENABLE_STATUS", "internal: the skin-render part to the animation part",      \
      "boolean", "switches the clip player on or off while the model is out of view", "", "")                          \
    X(ADD_ANIMATE_CALLBACK, "ADD_ANIMATE_CALLBACK",                                                                    \
      "unused: the animation part takes it, but nothing routes it there", "a clip event; `Type`: the clip name",       \
      "adds the event to the clip", "", "")                                                                            \
    X(ENTITY_ADD_SKILL, "ENTITY_ADD_SKILL", "entity under `Type` (skill part)", "`SkillInfo`",                         \
      "adds the skill and the clip events of its actions", "",                                                         \
      "Message.New(\"ENTITY_ADD_SKILL\", SkillInfo.New(record), key)")                                                 \
    X(ENTITY_CAST_SKILL, "ENTITY_CAST_SKILL", "entity under `Type` (skill part)",                                      \
      "fields: skill id, optional xinfa id", "stops moving, plays the skill's clip and its actions",                   \
      "`BattleMgr.SkillBeginCallBack` as it starts, `BattleMgr.SkillCallBack` at each damage check, "                  \
      "`BattleMgr.SkillOverCallBack` when it ends",                                                                    \
      "Message.New(\"ENTITY_CAST_SKILL\", \"1001\", key)")                                                             \
    X(ENTITY_SKILL_EVENT, "ENTITY_SKILL_EVENT",                                                                        \
      "internal: a skill clip's events to the skill part; the registry drops it from scripts",                         \
      "fields: skill id, action index", "plays the action", "", "")                                                    \
    X(ENTITY_RENDERPART_FADE_IN, "ENTITY_RENDERPART_FADE_IN", "entity under `Type` (skin-render part)", "none",        \
      "fades the model in and shows its particle effects (not for the main player)", "",                               \
      "Message.New(\"ENTITY_RENDERPART_FADE_IN\", nil, key)")                                                          \
    X(ENTITY_RENDERPART_FADE_OUT, "ENTITY_RENDERPART_FADE_OUT", "entity under `Type` (skin-render part)", "none",      \
      "hides the model's particle effects and fades it out (not for the main player)", "",                             \
      "Message.New(\"ENTITY_RENDERPART_FADE_OUT\", nil, key)")                                                         \
    X(ENTITY_RENDERPART_UPDATE_VISIBLE_EFFECT, "ENTITY_RENDERPART_UPDATE_VISIBLE_EFFECT",                              \
      "entity under `Type` (skin-render part)", "none",                                                                \
      "shows or hides the model's particles as it is in view or not", "",                                              \
      "Message.New(\"ENTITY_RENDERPART_UPDATE_VISIBLE_EFFECT\", nil, key)")                                            \
    X(ENTITY_UPDATE_RENDERER_PART, "ENTITY_UPDATE_RENDERER_PART", "entity under `Type` (skin-render part)", "none",    \
      "takes the model's renderers again and shows them, after its model changed", "",                                 \
      "Message.New(\"ENTITY_UPDATE_RENDERER_PART\", nil, key)")                                                        \
    X(ENTITY_SET_MOUNT_EFFECT_SHADER, "ENTITY_SET_MOUNT_EFFECT_SHADER", "entity under `Type` (skin-render part)",      \
      "scene object of the mount", "draws the mount with the entity's shader", "",                                     \
      "Message.New(\"ENTITY_SET_MOUNT_EFFECT_SHADER\", horse, key)")                                                   \
    X(ENTITY_SET_FAKE_SHADOW_SIZE, "ENTITY_SET_FAKE_SHADOW_SIZE", "entity under `Type` (skin-render part)",            \
      "number: uniform scale of the fake shadow", "scales the fake shadow", "",                                        \
      "Message.New(\"ENTITY_SET_FAKE_SHADOW_SIZE\", 1.5, key)")                                                        \
    X(ENTITY_SET_CAN_BE_QTE, "ENTITY_SET_CAN_BE_QTE",                                                                  \
      "unused: the entity under `Type` hands it to the skin-render part", "any", "none: accepted without effect", "",  \
      "")                                                                                                              \
    X(ENTITY_UPDATE_FAKE_SHADOW, "ENTITY_UPDATE_FAKE_SHADOW",                                                          \
      "internal: the movement part and the entity at death to the skin-render part", "boolean",                        \
      "shows or hides the fake shadow", "", "")                                                                        \
    X(ENTITY_CREATE_GHOST, "ENTITY_CREATE_GHOST", "entity under `Type` (ghost part); skill actions send it",           \
      "`SkillActionData`: `m_strData` the velocity \"x,y,z\" in the entity's axes, `m_strData1` the time parameters, " \
      "`m_strData2` the colour",                                                                                       \
      "starts after-images of the model", "", "Message.New(\"ENTITY_CREATE_GHOST\", actionData, key)")                 \
    X(ENTITY_UPDATE_GHOST_PART, "ENTITY_UPDATE_GHOST_PART", "entity under `Type` (ghost part)", "none",                \
      "equips the model's visible meshes again, after its model changed", "",                                          \
      "Message.New(\"ENTITY_UPDATE_GHOST_PART\", nil, key)")                                                           \
    X(ENTITY_SET_HUD_NAME, "ENTITY_SET_HUD_NAME", "entity under `Type` (name plate)", "text: the name shown",          \
      "sets the plate's name text (the \"textHudName\" that the set-up function returned)", "",                        \
      "Message.New(\"ENTITY_SET_HUD_NAME\", \"Wolf\", \"2_7\")")                                                       \
    X(ENTITY_CHANGE_HUD, "ENTITY_CHANGE_HUD", "entity under `Type` (name plate)",                                      \
      "text: another template of `ui/hud/hud`", "replaces the plate by that template",                                 \
      "\"onAddHudPartDone\" again, for the new plate", "Message.New(\"ENTITY_CHANGE_HUD\", \"BossPlate\", \"2_7\")")   \
    X(ENTITY_ADD_HUD_BEGIN_HIT, "ENTITY_ADD_HUD_BEGIN_HIT", "entity under `Type` (name plate)",                        \
      "fields: text, motion (an index into the scene's `HUDRoot` motions)",                                            \
      "a floating text of the template \"DamagePoint\" rises from the plate", "",                                      \
      "Message.New(\"ENTITY_ADD_HUD_BEGIN_HIT\", \"-120|0\", \"2_7\")")                                                \
    X(ENTITY_ADD_HUD_ATTACK_INFO, "ENTITY_ADD_HUD_ATTACK_INFO", "entity under `Type` (name plate)",                    \
      "fields: atlas bundle, sprite name, motion", "a floating image of the template \"DamagePoint2\"", "",            \
      "Message.New(\"ENTITY_ADD_HUD_ATTACK_INFO\", \"ui/hud/hud|miss|1\", \"2_7\")")                                   \
    X(ENTITY_ADD_HUD_CRIT_INFO, "ENTITY_ADD_HUD_CRIT_INFO", "entity under `Type` (name plate)",                        \
      "fields: atlas bundle, sprite name, damage, motion",                                                             \
      "a floating image with the number, of the template \"DamagePoint3\"", "",                                        \
      "Message.New(\"ENTITY_ADD_HUD_CRIT_INFO\", \"ui/hud/hud|crit|480|2\", \"2_7\")")                                 \
    X(ENTITY_ADD_HUD_SKILL_INFO, "ENTITY_ADD_HUD_SKILL_INFO", "entity under `Type` (name plate)",                      \
      "fields: skill name, motion", "a floating word of the template \"SkillwordItem\"", "",                           \
      "Message.New(\"ENTITY_ADD_HUD_SKILL_INFO\", \"Whirlwind|3\", key)")                                              \
    X(ENTITY_ADD_HUD_CONTINUE_KILL_INFO, "ENTITY_ADD_HUD_CONTINUE_KILL_INFO", "entity under `Type` (name plate)",      \
      "fields: atlas bundle, sprite name, number, motion",                                                             \
      "a floating image with the kill count, of the template \"DamagePoint4\"", "",                                    \
      "Message.New(\"ENTITY_ADD_HUD_CONTINUE_KILL_INFO\", \"ui/hud/hud|combo|5|4\", key)")                             \
    X(ENTITY_UPDATE_HP_BLOODBAR, "ENTITY_UPDATE_HP_BLOODBAR", "entity under `Type` (name plate)",                      \
      "number: fill of the blood bar, 0 to 1", "sets the fill of the plate's \"imageBloodBar\"", "",                   \
      "Message.New(\"ENTITY_UPDATE_HP_BLOODBAR\", 0.4, \"2_7\")")                                                      \
    X(ENTITY_SET_HUD_DISPLAY, "ENTITY_SET_HUD_DISPLAY", "entity under `Type` (name plate)", "boolean",                 \
      "shows or hides the plate", "", "Message.New(\"ENTITY_SET_HUD_DISPLAY\", false, \"2_7\")")                       \
    X(ENTITY_SET_HUD_COLLECT_DISPLAY, "ENTITY_SET_HUD_COLLECT_DISPLAY", "entity under `Type` (name plate)", "boolean", \
      "shows or hides the collect point's name (\"other\" of the collect layout)", "",                                 \
      "Message.New(\"ENTITY_SET_HUD_COLLECT_DISPLAY\", true, \"7_3\")")                                                \
    X(ENTITY_CLEAR_HUD_ATTACK_INFO, "ENTITY_CLEAR_HUD_ATTACK_INFO", "entity under `Type` (name plate)", "none",        \
      "removes the floating texts of the entity", "", "Message.New(\"ENTITY_CLEAR_HUD_ATTACK_INFO\", nil, \"2_7\")")   \
    X(ENTITY_SET_HUD_HEIGHT, "ENTITY_SET_HUD_HEIGHT", "entity under `Type` (name plate)",                              \
      "vector: the plate's offset from the entity, in world units", "moves the plate", "",                             \
      "Message.New(\"ENTITY_SET_HUD_HEIGHT\", Engine.Vector3.New(0, 2.2, 0), key)")                                    \
    X(ENTITY_SET_HUD_TALK_CONTENT, "ENTITY_SET_HUD_TALK_CONTENT", "entity under `Type` (speech bubble)",               \
      "script table: \"content\" (text), \"duration\" (seconds), optional \"offsetY\" (world units)",                  \
      "shows the bubble with the text for the duration", "",                                                           \
      "Message.New(\"ENTITY_SET_HUD_TALK_CONTENT\", { content = \"Hello\", duration = 3 }, key)")                      \
    X(ENTITY_REMOVE_TALK_HUD, "ENTITY_REMOVE_TALK_HUD", "entity under `Type` (speech bubble)", "none",                 \
      "removes the bubble shown now", "", "Message.New(\"ENTITY_REMOVE_TALK_HUD\", nil, key)")                         \
    X(ENTITY_TRIGGERPART_TRIGGER_ENTER, "ENTITY_TRIGGERPART_TRIGGER_ENTER",                                            \
      "internal: the entity's trigger to its trigger part", "scene object of the entering collider",                   \
      "relays it to the trigger part's function", "the ENTITY_ADD_TRIGGER_PART function with the object", "")          \
    X(ENTITY_BEING_TOUCH, "ENTITY_BEING_TOUCH",                                                                        \
      "internal: the follow camera's tap test to the tapped entity; the registry drops it from scripts", "none",       \
      "relays the tap to the touch part", "the ENTITY_ADD_CAN_BEING_TOUCH_PART function", "")                          \
    X(ENTITY_CHECK_VISIBLE_PART_REFRESH_EFFECT, "ENTITY_CHECK_VISIBLE_PART_REFRESH_EFFECT",                            \
      "unused: the entity under `Type` hands it to the visibility part", "any",                                        \
      "none: the visibility part takes no messages", "", "")                                                           \
    X(VIRTURAL_STICK_CONTROL_STOP, "VIRTURAL_STICK_CONTROL_STOP",                                                      \
      "notice: a name that `LuaInterfaceManager.OnMessage` receives when the virtual stick is released", "none",       \
      "not an entity message", "", "")                                                                                 \
    X(IOS_CIRCLEPANEL_STATE, "IOS_CIRCLEPANEL_STATE",                                                                  \
      "notice: a name that `LuaInterfaceManager.OnMessage2` receives from a channel adapter", "the show flag as text", \
      "not an entity message", "", "")                                                                                 \
    X(TEST_MEPTY, "TEST_MEPTY", "unused: nothing handles it", "none", "none", "", "")                                  \
    X(ANIMATION_STATE, "ANIMATION_STATE", "unused: nothing handles it", "none", "none", "", "")                        \
    X(IOS_RECHARGE_SUCCESS, "IOS_RECHARGE_SUCCESS", "unused: nothing handles it", "none", "none", "", "")

/// A verb of the entity vocabulary; Unknown for a name outside it. Handlers switch on it.
enum class EntityMsg : uint8_t {
// Keeps the enumerator and lets the variadic part swallow the text and the documentation
// arguments, so editing those never changes the enum. The trailing comma separates the rows and
// also lets Unknown follow the last one. The first argument must therefore be a valid identifier
// that no other row uses, while the text may differ from it.
#define KV_ENTITY_MESSAGE_ENUMERATOR(id, ...) id,
    // Numbering starts at 0 with ENTITY_RESET_RENDER_QUALITY, goes on with CREATE_ROLE_MODEL as 1
    // and ends with IOS_RECHARGE_SUCCESS as 141, which makes Unknown 142. Unknown has to stay last
    // and no row may be given a value of its own: `kEntityMessageCount` is the value of Unknown,
    // it sizes both name tables, and `EntityMessageText` uses the verb as an index. The underlying
    // `uint8_t` leaves room for 255 rows, with Unknown then at 255; one more does not compile.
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
