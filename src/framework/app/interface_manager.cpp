/*
 * Carries out the named commands that scripts and other managers send, by passing them on to the
 * SDK, rendering, audio and interface layers. OnMessage turns the name into an enum value, checks
 * the body's type through the small body readers and runs the command before it returns. Quality
 * commands change the engine level, the resolution and the canvas scale together, then tell the
 * scripts, entities and scene. Role and payment commands split texts at '|' and fill in the rest
 * from AppConst. The creation time given on entering the game is kept for later level-up reports.
 */
#include "framework/app/interface_manager.h"

#include "assets/interface_root.h"
#include "assets/music_manager.h"
#include "assets/scene_audio_manager.h"
#include "assets/scene_mgr.h"
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "combat/effect_finishers.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/movie_player.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas_scaler.h"
#include "engine/render/render_system.h"
#include "entities/entity_manager.h"
#include "entities/mono_entity.h"
#include "entities/parts/shader_tool.h"
#include "framework/app/frame_manager.h"
#include "framework/app/game_manager.h"
#include "framework/app/interface_message_name.h"
#include "framework/core/app_const.h"
#include "framework/core/util_log.h"
#include "framework/core/util_script.h"
#include "framework/core/util_settings.h"
#include "platform/platform_services.h"
#include "platform/sdk_manager.h"
#include "platform/sdk_records.h"
#include "ui/debug_overlays.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <unordered_map>

namespace kv {
namespace {

// The length in pixels of the longer screen side at low quality, and also the length at which the
// canvas scale is 1.
constexpr float kLowResolution = 1136;

/// The creation time of the role that entered the game last, as "SDK_ROLE_ENTER_GAME" gave it; the level-up reports
/// carry it. It lives as long as the running application.
struct EnteredRole {
    std::string m_strCreateTime;
};

// Never returns, which is why the body readers below can end with a call to it and need no value
// of their own.
[[noreturn]] void WrongBody(const Message& message, std::string_view expected) {
    throw Error("{} takes {} as its body, not {}", message.Name().value_or(""), expected,
                script::Value::KindName(message.Body().kind()));
}

bool BoolBody(const Message& message) {
    if (const auto* value = message.Body().Get<bool>()) return *value;
    WrongBody(message, "a bool");
}

// Accepts both number kinds, since a whole number may arrive as an integer or as a double.
double NumberBody(const Message& message) {
    const auto& body = message.Body();
    if (body.Is<double>() || body.Is<int64_t>()) return body.ToNumber();
    WrongBody(message, "a number");
}

// The result refers to the text inside the message, so it must not be kept longer than the
// message.
const std::string& TextBody(const Message& message) {
    if (const auto* text = message.Body().Get<std::string>()) return *text;
    WrongBody(message, "a text");
}

/// The scene object a command names; null when it is gone or none was given.
engine::SceneObject* ObjectBody(const Message& message) {
    // Tells three cases apart: no body gives null, a body of another kind raises, and a reference
    // gives its scene object. A component stands for the object it sits on; a reference to
    // something else, or to an object that is gone, gives null.
    const auto& body = message.Body();
    if (body.IsNil()) return nullptr;
    const auto* object = body.Get<script::ObjectRef>();
    if (!object) WrongBody(message, "a scene object");
    if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(object->get())) return sceneObject;
    if (auto* component = dynamic_cast<engine::Component*>(object->get())) return &component->sceneObject();
    return nullptr;
}

// Raises when no SDK manager runs, so the SDK commands fail with a clear error instead of using a
// null pointer.
SDKManager& Sdk() {
    auto* manager = SDKManager::Instance();
    if (!manager) throw Error("no SDK manager runs in the start-up scene");
    return *manager;
}

/// Seconds since 1970-01-01 00:00, taken as UTC and converted to local time, to the local present: the role's
/// creation time as the channel expects it. Both ends are local wall-clock times, so the zone's offset cancels
/// and only a change of offset between 1970 and now (summer time, say) remains.
std::string LocalSecondsSince1970() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t nowSeconds = system_clock::to_time_t(now);
    const std::time_t epoch = 0;
    std::tm localNow{};
    std::tm localEpoch{};
    localtime_r(&nowSeconds, &localNow);
    localtime_r(&epoch, &localEpoch);
    // At a fixed offset of eight hours both terms are 28800 and cancel. With one hour now and none
    // in 1970, the result is 3600 seconds ahead of UTC time.
    const double seconds = duration<double>(now.time_since_epoch()).count() +
                           static_cast<double>(localNow.tm_gmtoff - localEpoch.tm_gmtoff);
    // Rounds to the nearest second, where UnixTimeNow below cuts the fraction off: a clock at 10.7
    // gives 11 here and 10 there.
    return fmt::format("{}", static_cast<int64_t>(std::nearbyint(seconds)));
}

std::string UnixTimeNow() {
    using namespace std::chrono;
    return fmt::format("{}", duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// The caller must have checked that the index exists. The range is tested before the cast, so
// 2147483648 raises instead of turning into a negative amount.
int32_t IntField(const std::vector<std::string>& fields, size_t index, std::string_view what) {
    auto number = text::ParseInt(fields[index]);
    if (!number || *number < INT32_MIN || *number > INT32_MAX)
        throw Error("SDK_JUMP_TO_PAY: {} \"{}\" is no whole number", what, fields[index]);
    return static_cast<int32_t>(*number);
}

}  // namespace

// The table is built on the first call and then reused. A name's position in kCommands becomes its
// enum value, so both lists must keep the same order; a name inserted in one of them alone would
// shift the commands after it. The keys are views into kCommands and copy no text.
std::optional<InterfaceCommand> InterfaceMessageName::Command(std::string_view name) {
    static const auto table = [] {
        std::unordered_map<std::string_view, InterfaceCommand> commands;
        commands.reserve(kCommands.size());
        for (size_t i = 0; i < kCommands.size(); ++i) commands.emplace(kCommands[i], static_cast<InterfaceCommand>(i));
        return commands;
    }();
    auto found = table.find(name);
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

void InterfaceManager::SendMessageToLua(std::string_view name) { Util::CallMethodV2With(onMessageFuncName, name); }

void InterfaceManager::SendMessageToLua2(std::string_view name, std::string_view data) {
    Util::CallMethodV2With(OnMessage2FuncName, name, data);
}

void InterfaceManager::OnMessage(const Message& message) {
    // A message without a name, or with one that is not in the table, is ignored without an error.
    // A known command with the wrong kind of body raises.
    if (!message.Name()) return;
    auto command = InterfaceMessageName::Command(*message.Name());
    if (!command) return;
    auto& config = AppConst::Instance();
    using C = InterfaceCommand;
    switch (*command) {
        case C::LOAD_LOGIN_FINISH:
            Sdk().InitGameCenter();
            Sdk().InitPlatform();
            break;
        case C::LOGIN_TO_PLATFORM: Sdk().LoginPlatform(); break;
        case C::LOGIN_TO_SERVER: Sdk().LoginToServer(); break;
        case C::ENTER_GAME_SUCCESS: Sdk().EnterGameSuccess(); break;
        case C::LOGIN_ACCOUNT_INFO:
            Sdk().InitCrashReport(TextBody(message), std::string(kApplicationIdentifier));
            break;
        case C::LOGIN_CLEAR_TOKEN: Sdk().ClearToken(); break;
        case C::CLEAR_IOS_RECHARGE_IPA: Sdk().ClearIOSIPA(); break;
        case C::INIT_QUALITY_LEVEL: InitQualityLevel(); break;
        case C::SET_QUALITY_LEVEL: SetQualityLevel(TextBody(message)); break;
        case C::PLAY_CG:
            engine::MoviePlayer::Current().PlayFile(config.STREAMING_ASSETS_PATH().value_or(""), TextBody(message), {});
            break;
        case C::SET_UI_LOW_ROOT_ACTIVESTATUS: {
            // Read before either root is touched, so a wrong body changes neither of them. A root
            // that does not exist is skipped.
            const bool active = BoolBody(message);
            auto& root = InterfaceRoot::Instance();
            if (auto* low = root.UILowRoot()) low->sceneObject().SetActive(active);
            if (auto* scene = root.SceneRoot()) scene->sceneObject().SetActive(active);
            break;
        }
        case C::SET_LUA_MEMORY_COUNT: ShowLuaInfo::Figures().Report(NumberBody(message)); break;
        case C::QUIT_GAME_SURE: engine::Engine::Current().Quit(); break;
        case C::HIDE_OTHER_PLAYER: config.HideOtherPlayer = BoolBody(message); break;
        case C::SET_BLOOM: {
            // Stored as 1 or 0 both in the running configuration and in the saved settings; the
            // entities are told last, when the new value is in place.
            const bool on = BoolBody(message);
            config.Bloom = on ? 1 : 0;
            Util::SetInt("SETTING_BLOOM", config.Bloom);
            if (auto* entities = Manager<EntityManager>()) entities->OnMessage(Message("ENTITY_RESET_BLOOM"));
            break;
        }
        case C::SET_AUTO_RENDER: {
            auto& frames = FrameManager::Instance();
            frames.SetAutoRender(BoolBody(message));
            // Once automatic rendering is off, FrameManager no longer brings back what it had
            // switched off, so everything is put back on here.
            if (!frames.AutoRender()) frames.ResetRender();
            break;
        }
        case C::SET_DEBUG: config.SetCanDebug(BoolBody(message)); break;
        case C::SET_PLAY_OTHERPLAYER_EFFECT: config.IsBlockOtherPlayerEffect = BoolBody(message); break;
        case C::CHANGE_OPTIMIZATION_STATUS: {
            config.OptimizationStatus = BoolBody(message);
            // Everything is shown again whichever way the switch goes. Turning optimisation off
            // also stops the frame-rate sampling, and with it the automatic quality decisions.
            SceneMgr::Instance().ShowAll();
            if (config.OptimizationStatus)
                FrameManager::Instance().Restart();
            else
                FrameManager::Instance().Stop();
            break;
        }
        case C::ADD_FIX_ROTATION_COMPONENT:
            if (auto* object = ObjectBody(message)) object->AddComponent<FixRotation>();
            break;
        case C::SDK_REQUEST_ORIDERID: {
            const auto& goodsId = TextBody(message);
            Util::Log("SDK_REQUEST_ORIDERID");
            Sdk().RequestOrder(goodsId);
            break;
        }
        case C::SDK_SET_GAME_ORDERID: {
            const auto& orderId = TextBody(message);
            Util::Log("Game Cur Orider ID:" + orderId);
            Sdk().SetCurOrderId(orderId);
            break;
        }
        case C::SDK_SET_ORDER_EXTENSION_INFO: SetOrderExtensionInfo(TextBody(message)); break;
        case C::SDK_CREATE_ROLE: {
            // The record is built before the SDK is called, so a malformed body reports nothing
            // and leaves the token alone. Creating a role needs two fields and takes its time from
            // the clock.
            auto role = RoleRecord(TextBody(message), 2, true, false);
            Sdk().SDKCreateRole(role);
            Sdk().ClearToken();
            break;
        }
        case C::SDK_ROLE_ENTER_GAME: {
            // Needs a third field, the role's creation time, which is also kept for the level-up
            // reports.
            auto role = RoleRecord(TextBody(message), 3, false, true);
            Sdk().SDKRoleEnterGame(role);
            Sdk().ClearToken();
            break;
        }
        case C::SDK_ROLE_LEVEL_UP: Sdk().SDKRoleLevelUp(RoleRecord(TextBody(message), 2, false, false)); break;
        case C::SDK_JUMP_TO_PAY: JumpToPay(TextBody(message)); break;
        case C::SDK_SHOW_USERCENTER:
            log::Info("SDK_SHOW_USERCENTER");
            Sdk().ShowUserCenterPlatfrom();
            break;
        case C::SDK_SET_IP: Sdk().SetIP(TextBody(message)); break;
        case C::SDK_CHANGE_ACCOUNT:
            log::Info("SDK_CHANGE_ACCOUNT");
            Sdk().LogoutPlatform();
            break;
        case C::CLOSE_ALL_TIPS: SendMessageToLua("CLOSE_ALL_TIPS"); break;
        case C::CLOSE_SELECT_MEDICINE: SendMessageToLua("CLOSE_SELECT_MEDICINE"); break;
        case C::SET_UI_TOUCH: {
            const bool canTouch = BoolBody(message);
            if (auto* game = Manager<GameManager>()) game->SetUITouch(canTouch);
            break;
        }
        case C::SET_GAME_MANAGER_AUDIO_LISTENER: SetGameManagerAudioListener(); break;
        case C::AUDIO_LISTNER_CHANGE:
            if (auto* object = ObjectBody(message)) {
                // An existing listener is switched on again, and one is added only if there is
                // none, so repeated commands do not pile up listeners on one object. The removing
                // command below disables the listener and leaves it in place for this.
                if (auto* listener = object->GetComponent<engine::AudioListener>())
                    listener->SetEnabled(true);
                else
                    object->AddComponent<engine::AudioListener>();
            }
            break;
        case C::AUDIO_LISTNER_REMOVE:
            if (auto* object = ObjectBody(message))
                if (auto* listener = object->GetComponent<engine::AudioListener>()) listener->SetEnabled(false);
            break;
        case C::SET_BGM:
            if (auto* ambience = SceneAudioManager::Instance())
                ambience->SetActive(Util::GetInt("SettingCloseBackGroundMusic") != 1);
            break;
        case C::HIDE_GAMEOBJECT_EFFECT: {
            auto* object = ObjectBody(message);
            // Unlike the listener commands, which ignore a missing object, this one treats it as
            // the sender's error.
            if (!object) throw Error("HIDE_GAMEOBJECT_EFFECT: no scene object to hide the effects of");
            ParticleTool::HideAllPartices(*object);
            break;
        }
    }
}

// Reads the saved level, normal when none is saved, and applies it as a command to the router. A
// saved value other than 0 or 2 becomes "normal", so a stored 7 is applied as normal and then
// saved as 1 by SetQualityLevel.
void InterfaceManager::InitQualityLevel() {
    auto& config = AppConst::Instance();
    config.RenderQuality = Util::GetInt("SETTING_QUALITY", 1);
    const char* level = config.RenderQuality == 0 ? "low" : config.RenderQuality == 2 ? "high" : "normal";
    if (auto* router = facade().GetManager<InterfaceManager>(kManagerName))
        router->OnMessage(Message("SET_QUALITY_LEVEL", std::string(level)));
}

// Maps the three words to the engine's levels 0, 2 and 5 and to RenderQuality 0, 1 and 2;
// FrameManager reads the latter. A word that is none of the three changes neither, but the steps
// after the choice still run with the current level.
void InterfaceManager::SetQualityLevel(const std::string& level) {
    auto& config = AppConst::Instance();
    auto& quality = engine::RenderSystem::Get().quality();
    if (level == "low") {
        quality.SetQualityLevel(0);
        config.RenderQuality = 0;
        setResolutionLow();
    } else if (level == "normal") {
        quality.SetQualityLevel(2);
        config.RenderQuality = 1;
        setDefaultResolution();
    } else if (level == "high") {
        quality.SetQualityLevel(5);
        config.RenderQuality = 2;
        setDefaultResolution();
    }
    // Saved and set before anyone is told, so listeners find the new value. The scripts get the
    // command's name without the level.
    Util::SetInt("SETTING_QUALITY", config.RenderQuality);
    SendMessageToLua("SET_QUALITY_LEVEL");
    if (auto* entities = Manager<EntityManager>()) entities->ResetRenderQualityToAllEntity();
    SceneMgr::Instance().UpdateQuality();
}

// Shrinks the longer side to 1136 and keeps the proportions: 2272 by 1280 becomes 1136 by 640, and
// 1280 by 2272 becomes 640 by 1136. A screen whose original sides both fit already is left alone,
// canvas scale included. It works from the current size, so a second call at 1136 by 640 has a
// ratio of 1 and changes nothing.
void InterfaceManager::setResolutionLow() {
    auto& config = AppConst::Instance();
    if (config.OriginScreenWidth <= kLowResolution && config.OriginScreenHeight <= kLowResolution) return;
    auto& screen = engine::RenderSystem::Get();
    const int width = screen.screenWidth(), height = screen.screenHeight();
    log::Info("Resolution: width{} height{}", width, height);
    if (width > height)
        screen.SetResolution(1136, static_cast<int>(kLowResolution / static_cast<float>(width) * height), true);
    else
        screen.SetResolution(static_cast<int>(kLowResolution / static_cast<float>(height) * width), 1136, true);
    // The longer side is now the reference length itself, so the interface needs no scaling.
    SetCanvasScale(1);
}

void InterfaceManager::setDefaultResolution() {
    auto& config = AppConst::Instance();
    log::Info("Resolution: width{} height{}", config.OriginScreenWidth, config.OriginScreenHeight);
    auto& screen = engine::RenderSystem::Get();
    screen.SetResolution(config.OriginScreenWidth, config.OriginScreenHeight, true);
    const bool landscape = screen.screenWidth() > screen.screenHeight();
    // Enlarges the interface with the screen: a longer original side of 2272 gives a scale of 2,
    // so it covers the same share of the screen as at low quality.
    SetCanvasScale(static_cast<float>(landscape ? config.OriginScreenWidth : config.OriginScreenHeight) /
                   kLowResolution);
}

void InterfaceManager::SetCanvasScale(float scale) {
    auto* parent = InterfaceRoot::Instance().UIParent();
    if (!parent) return;
    if (auto* scaler = parent->sceneObject().GetComponent<engine::CanvasScaler>()) scaler->scaleFactor = scale;
}

void InterfaceManager::SetOrderExtensionInfo(const std::string& text) {
    Util::Log("Game SDK_SET_ORDER_EXTENSION_INFO:" + text);
    // The members are walked in the order the text gives them, which a sorted object would lose.
    if (text::JsonNestsTooDeep(text)) throw Error("SDK_SET_ORDER_EXTENSION_INFO: the JSON nests too deep");
    // Only a text that holds no value at all ("", "null") ends the command quietly; anything else that is not an
    // object is the sender's error.
    if (text::Trim(text).empty()) return;
    // Parsing with exceptions off gives a discarded value for bad text, which the check after the
    // null test turns into this command's own error.
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_null()) return;
    if (parsed.is_discarded() || !parsed.is_object()) throw Error("SDK_SET_ORDER_EXTENSION_INFO takes a JSON object");
    auto data = parsed.find("data");
    if (data == parsed.end()) return;
    if (!data->is_object()) throw Error("SDK_SET_ORDER_EXTENSION_INFO: \"data\" is no object");
    // Walks the members up to "extension" and stops there. In {"a":1,"extension":{"x":2},"b":null}
    // the null after it is never reached, while a null before it raises. Without that member the
    // stored information stays as it was.
    for (auto& [key, value] : data->items()) {
        if (value.is_null()) throw Error("SDK_SET_ORDER_EXTENSION_INFO: \"{}\" is null", key);
        // Written compactly; invalid UTF-8 is replaced, where the default handler would throw. A
        // text value keeps its JSON quotes, and this quoted form is what the SDK receives; the
        // unquoted one is just logged.
        const std::string json = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        log::Error("key:{}", key);
        log::Error("Value:{}", value.is_string() ? value.get<std::string>() : json);
        log::Error("Json:{}", json);
        if (key == "extension") {
            Sdk().SetCurExtensitionInfo(json);
            return;
        }
    }
}

// Builds a report from the body and the current account. "12|3|1500000000" on entering the game
// gives level 12, VIP level 3 and that creation time. The flags choose the time's source: the
// clock for a new role, the third field on entering, otherwise the time kept from the last entry,
// which is empty before there was one. A caller that sets enteredGame must ask for at least three
// fields, because the third is read without another check.
SDKRoleInfo InterfaceManager::RoleRecord(const std::string& body, size_t fields, bool created, bool enteredGame) {
    const auto parts = text::Split(body, '|');
    if (parts.size() < fields) throw Error("a role report needs {} fields separated by '|', not \"{}\"", fields, body);
    // A reference into the engine's service, so the assignment below is still there in a later
    // call.
    auto& m_strCreateTime = engine::Engine::Current().Service<EnteredRole>().m_strCreateTime;
    auto& config = AppConst::Instance();
    SDKRoleInfo role;
    role.Uid = config.UserId;
    role.RoleId = config.RoleId;
    role.RoleLevel = parts[0];
    role.RoleVipLevel = parts[1];
    if (created) {
        role.RoleCreateTime = LocalSecondsSince1970();
    } else if (enteredGame) {
        m_strCreateTime = parts[2];
        role.RoleCreateTime = m_strCreateTime;
    } else {
        role.RoleCreateTime = m_strCreateTime;
    }
    role.ServerId = config.ServerId;
    role.ZoneId = config.ZoneId;
    role.RoleName = config.RoleName;
    role.ServerName = config.ServerName;
    role.ZoneName = config.ZoneName;
    role.nowTime = UnixTimeNow();
    return role;
}

// Fills the payment record from twelve fields, and the account, role and server from AppConst. Too
// few fields, or an amount that is no whole number, raises before the SDK is reached, so no
// payment starts from a partly read text. Fields past the twelfth are ignored.
void InterfaceManager::JumpToPay(const std::string& text) {
    log::Info("SDK_JUMP_TO_PAY :{}", text);
    const auto fields = text::Split(text, '|');
    if (fields.size() < 12) throw Error("SDK_JUMP_TO_PAY needs 12 fields separated by '|', not \"{}\"", text);
    auto& config = AppConst::Instance();
    SDKPayInfo pay;
    pay.Uid = config.UserId;
    pay.type = "Recharge";
    pay.ProductId = fields[0];
    pay.ProductName = fields[1];
    pay.ProductDesc = fields[2];
    pay.ProductUnit = fields[3];
    pay.ProductQuantity = IntField(fields, 4, "the quantity");
    pay.TotalAmount = IntField(fields, 5, "the total amount");
    pay.PayAmount = IntField(fields, 6, "the amount to pay");
    pay.RoleId = config.RoleId;
    pay.RoleName = config.RoleName;
    pay.RoleLevel = fields[7];
    pay.RoleVipLevel = fields[8];
    pay.ServerId = config.ServerId;
    pay.ServerName = config.ServerName;
    pay.ZoneId = config.ZoneId;
    pay.CustomInfo = fields[9];
    pay.GameCallBackURL = fields[10];
    pay.VirtualCurrencyBalance = fields[11];
    auto& sdk = Sdk();
    // Set before Pay, and it replaces what SDK_SET_ORDER_EXTENSION_INFO may have stored. Product
    // p1 on server 5 for role 77 of user 9 gives "p1|5|77|9".
    sdk.SetCurExtensitionInfo(
        fmt::format("{0}|{1}|{2}|{3}", pay.ProductId, config.ServerId, config.RoleId, config.UserId));
    // The record is a local variable, so the pointer is good only until this function returns.
    sdk.Pay(&pay);
}

// Moves hearing from the main player to the music manager by switching one listener on and the
// other off. The player's listener is kept, so AUDIO_LISTNER_CHANGE can enable it again. Without a
// main player only the first half happens.
void InterfaceManager::SetGameManagerAudioListener() {
    if (auto* music = Manager<MusicManager>()) music->SetAudioListener(true);
    auto* entities = Manager<EntityManager>();
    auto* player = entities ? entities->MainPlayer() : nullptr;
    if (!player) return;
    if (auto* listener = player->sceneObject().GetComponent<engine::AudioListener>()) listener->SetEnabled(false);
}

}  // namespace kv
