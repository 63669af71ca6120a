/*
 * Sends named commands, with or without a body, to the router of a RouterClient and reads the
 * outcome from shared state: the AppConst and engine singletons, the stored settings, the script's
 * notices and the calls recorded on the platform side. Each test builds its own client before it
 * touches those singletons, because their state belongs to the running client. Bodies with several
 * values are text parted by '|', and a body the command cannot use surfaces as an Error thrown out
 * of Send. Notices pile up over a client's life, so comparing the whole list also shows which
 * earlier commands sent none.
 */
#include "base/text.h"
#include "combat/effect_finishers.h"
#include "engine/audio/audio_listener.h"
#include "engine/gui/canvas_scaler.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "framework/app/frame_manager.h"
#include "framework/core/util_settings.h"
#include "router_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace kv {
namespace {

using testing::RouterClient;

// The stored number picks two values: 0 gives engine level 0 and RenderQuality 0, while 2 gives
// engine level 5 and RenderQuality 2. With nothing stored, or with the unknown number 5, the
// outcome is RenderQuality 1 and engine level 2, and that 1 is written back, so the setting holds
// a known value afterwards.
TEST(InterfaceManager, ChoosesTheQualityLevelFromTheStoredSetting) {
    const struct {
        std::optional<int> stored;
        int engineLevel, renderQuality;
    } cases[] = {{std::nullopt, 2, 1}, {5, 2, 1}, {0, 0, 0}, {2, 5, 2}};
    for (const auto& c : cases) {
        RouterClient client;
        // The first case must leave the setting absent; writing any number here would turn it into
        // one of the other cases.
        if (c.stored) Util::SetInt("SETTING_QUALITY", *c.stored);
        client.Send("INIT_QUALITY_LEVEL");
        EXPECT_EQ(engine::RenderSystem::Get().quality().level(), c.engineLevel) << c.stored.value_or(-1);
        EXPECT_EQ(AppConst::Instance().RenderQuality, c.renderQuality);
        EXPECT_EQ(Util::GetInt("SETTING_QUALITY"), c.renderQuality);
        EXPECT_EQ(client.Notices(), std::vector<std::string>{"SET_QUALITY_LEVEL"});
    }
}

// "high" comes first so that there is a state to keep: engine level 5 and stored quality 2.
// "ultra" then leaves both as they were, yet the notice count of 2 shows that the unknown name is
// still announced to the scripts.
TEST(InterfaceManager, AnUnknownLevelChangesNothingButStillStoresAndNotifies) {
    RouterClient client;
    client.Send("SET_QUALITY_LEVEL", "high");
    client.Send("SET_QUALITY_LEVEL", "ultra");
    EXPECT_EQ(engine::RenderSystem::Get().quality().level(), 5);
    EXPECT_EQ(Util::GetInt("SETTING_QUALITY"), 2);
    EXPECT_EQ(client.Notices().size(), 2u);
}

// The reduced size keeps the screen's proportions at a width of 1136: 1080 * 1136 / 1920 = 639.
// The canvas scale follows the width, so it is 1 at 1136 and 1920 / 1136, about 1.69, once
// "normal" restores the original size.
TEST(InterfaceManager, LowQualityLowersTheResolutionOfLargeScreensOnly) {
    RouterClient client;
    auto& config = AppConst::Instance();
    auto& screen = engine::RenderSystem::Get();
    auto* scaler = InterfaceRoot::Instance().UIParent()->sceneObject().GetComponent<engine::CanvasScaler>();
    ASSERT_TRUE(scaler);
    config.OriginScreenWidth = 1920;
    config.OriginScreenHeight = 1080;
    client.Send("SET_QUALITY_LEVEL", "low");
    EXPECT_EQ(screen.screenWidth(), 1136);
    EXPECT_EQ(screen.screenHeight(), 639);
    EXPECT_EQ(scaler->scaleFactor, 1);
    client.Send("SET_QUALITY_LEVEL", "normal");
    EXPECT_EQ(screen.screenWidth(), 1920);
    EXPECT_EQ(screen.screenHeight(), 1080);
    EXPECT_FLOAT_EQ(scaler->scaleFactor, 1920.0f / 1136.0f);

    // A screen already 1136 wide is the boundary case and is not reduced. The engine still has the
    // 1920 set by "normal" above, so reading 1920 after "low" proves that no new resolution was
    // applied.
    config.OriginScreenWidth = 1136;
    config.OriginScreenHeight = 640;
    testing::LogCapture log;
    // 3 is a marker that neither branch above produces; finding it again shows that the scaler was
    // not written to.
    scaler->scaleFactor = 3;
    client.Send("SET_QUALITY_LEVEL", "low");
    EXPECT_EQ(screen.screenWidth(), 1920);
    EXPECT_EQ(scaler->scaleFactor, 3);
    EXPECT_FALSE(log.Contains("Resolution:"));
}

// The body is level, sex and, when entering the game, the creation time. The level-up body "11|2"
// has no time, so the "T" in its report can only come from what the client remembered from the
// earlier command.
TEST(InterfaceManager, RoleReportsCarryTheRoleAndItsCreationTime) {
    RouterClient client;
    AppConst::Instance().RoleId = "r9";
    client.Send("SDK_ROLE_ENTER_GAME", "10|2|T");
    client.Send("SDK_ROLE_LEVEL_UP", "11|2");
    auto* entered = client.LastActivityCall("EnterGame");
    auto* levelled = client.LastActivityCall("UpdateRoleInfo");
    // LastActivityCall gives null when no such call was made, so the pointers are checked before
    // the arguments are read.
    ASSERT_TRUE(entered && levelled);
    // ServerId, ServerName, RoleCreateTime, roleSex, RoleLevel, nowTime, RoleId, ...
    EXPECT_EQ(std::get<std::string>(entered->args[2]), "T");
    EXPECT_EQ(std::get<std::string>(levelled->args[2]), "T");
    EXPECT_EQ(std::get<std::string>(levelled->args[4]), "11");
    EXPECT_EQ(std::get<std::string>(levelled->args[6]), "r9");
    // This is the report's current time, which differs from run to run, so it is only checked for
    // being there.
    EXPECT_FALSE(std::get<std::string>(levelled->args[5]).empty());
    EXPECT_THROW(client.Send("SDK_CREATE_ROLE", "10"), Error);

    RouterClient nextRun;  // the creation time belongs to the running client, not to the process
    nextRun.Send("SDK_ROLE_LEVEL_UP", "12|2");
    auto* fresh = nextRun.LastActivityCall("UpdateRoleInfo");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(std::get<std::string>(fresh->args[2]), "");
}

/// Runs with the process in another time zone, and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer hold after setenv changes the variable.
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        // The C library keeps its own zone data; tzset makes it read the changed variable again.
        tzset();
    }
    ~TimeZone() {
        // An empty optional means that TZ was not set at all. That differs from a TZ set to an
        // empty text, so the variable is removed instead of being written back.
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(InterfaceManager, TheCreationTimeIsTheUnixTimeWhereverTheClientRuns) {
    // Zones whose offset never changed: the span between two local times is the Unix time in each of them.
    for (const char* zone : {"UTC0", "KVT-8", "KVW+5"}) {
        // Declared before the client, so it is destroyed after it and the client runs in this zone
        // for its whole life. The sign in such a zone text counts westward: "KVT-8" is eight hours
        // ahead of UTC and "KVW+5" five hours behind.
        TimeZone inZone(zone);
        RouterClient client;
        const auto before = std::time(nullptr);
        client.Send("SDK_CREATE_ROLE", "10|2");
        const auto after = std::time(nullptr);
        auto* created = client.LastActivityCall("CreatRole");
        ASSERT_TRUE(created) << zone;
        const auto createdAt = text::ParseInt(std::get<std::string>(created->args[2]));  // RoleCreateTime
        ASSERT_TRUE(createdAt) << zone;
        // The two clock readings enclose the command, so a time shifted by the zone's offset would
        // miss the window by hours. The upper bound allows one second more for a value rounded up.
        EXPECT_GE(*createdAt, before) << zone;
        EXPECT_LE(*createdAt, after + 1) << zone;
    }
}

// The member is kept as JSON text, not as its bare content, so the string xyz is stored with its
// quotes. Of the members of "data", a is logged by key, while b, whose value is null, is not.
TEST(InterfaceManager, TheExtensionInfoIsTheExtensionMemberWrittenAsJson) {
    RouterClient client;
    testing::LogCapture log;
    client.Send("SDK_SET_ORDER_EXTENSION_INFO", R"({"data":{"a":1,"extension":"xyz","b":null}})");
    EXPECT_EQ(client.sdk->CurExtensitionInfo(), "\"xyz\"");
    EXPECT_TRUE(log.Contains("key:a"));
    EXPECT_TRUE(log.Contains("Json:\"xyz\""));
    EXPECT_FALSE(log.Contains("key:b"));
    EXPECT_THROW(client.Send("SDK_SET_ORDER_EXTENSION_INFO", "[1]"), Error);
    EXPECT_THROW(client.Send("SDK_SET_ORDER_EXTENSION_INFO", "not json"), Error);
    // An empty text, a blank and a JSON null count as no information: they raise no error and
    // leave the value stored earlier in place, unlike text that is not JSON or whose top level is
    // an array.
    for (const char* nothing : {"", " ", "null"})
        EXPECT_NO_THROW(client.Send("SDK_SET_ORDER_EXTENSION_INFO", nothing)) << '"' << nothing << '"';
    EXPECT_EQ(client.sdk->CurExtensitionInfo(), "\"xyz\"");
    // Each bracket opens one more nested array. A reader that called itself once per level without
    // a limit could exhaust the stack here, which would end the process instead of raising an
    // Error that can be caught.
    EXPECT_THROW(client.Send("SDK_SET_ORDER_EXTENSION_INFO", std::string(200000, '[')), Error) << "no deep recursion";
}

// The first body has eleven fields and the second has twelve with a word where a number belongs.
// Both must fail before anything is changed, which the marker "before" in the extension info
// shows.
TEST(InterfaceManager, APaymentNeedsAllTwelveFields) {
    RouterClient client;
    AppConst::Instance().UserId = "u1";
    AppConst::Instance().ServerId = "s1";
    client.sdk->SetCurExtensitionInfo("before");
    EXPECT_THROW(client.Send("SDK_JUMP_TO_PAY", "g|Gems|d|u|1|650|650|10|2|c|url"), Error);
    EXPECT_THROW(client.Send("SDK_JUMP_TO_PAY", "g|Gems|d|u|one|650|650|10|2|c|url|0"), Error);
    EXPECT_EQ(client.sdk->CurExtensitionInfo(), "before");
    client.Send("SDK_JUMP_TO_PAY", "g|Gems|d|u|1|650|650|10|2|c|url|0");
    auto* paid = client.LastActivityCall("Pay");
    ASSERT_TRUE(paid);
    EXPECT_EQ(std::get<std::string>(paid->args[3]), "6");
    // A payment that goes through replaces the extension info with a text built from the order's
    // first field and the ServerId and UserId set above. Only its beginning is compared.
    EXPECT_TRUE(client.sdk->CurExtensitionInfo().starts_with("g|s1|0|u1|")) << client.sdk->CurExtensitionInfo();
}

// Each body holds a type its command does not take, such as a number for a switch or nothing for
// an address. The fault is reported to whoever sent the message, whereas an unknown command or a
// message without a name is passed over silently.
TEST(InterfaceManager, ABodyOfTheWrongTypeIsTheSendersError) {
    RouterClient client;
    const struct {
        const char* name;
        MessageBody body;
    } wrong[] = {{"SET_BLOOM", 1.0},
                 {"SET_DEBUG", "yes"},
                 {"SET_LUA_MEMORY_COUNT", true},
                 {"SDK_SET_IP", MessageBody()},
                 {"AUDIO_LISTNER_CHANGE", "camera"}};
    for (const auto& c : wrong) EXPECT_THROW(client.Send(c.name, c.body), Error) << c.name;
    EXPECT_NO_THROW(client.Send("NO_SUCH_COMMAND", 1.0));
    EXPECT_NO_THROW(client.router->OnMessage(Message(std::nullopt)));
}

TEST(InterfaceManager, SwitchesAndListeners) {
    RouterClient client;
    client.Send("SET_BLOOM", true);
    EXPECT_EQ(AppConst::Instance().Bloom, 1);
    EXPECT_EQ(Util::GetInt("SETTING_BLOOM"), 1);
    client.Send("SET_DEBUG", true);
    EXPECT_TRUE(AppConst::Instance().CanDebug());
    client.Send("HIDE_OTHER_PLAYER", true);
    EXPECT_TRUE(AppConst::Instance().HideOtherPlayer);

    auto& ear = engine::SceneObject::Create("ear");
    client.Send("AUDIO_LISTNER_CHANGE", script::ObjectRef(&ear));
    ASSERT_TRUE(ear.GetComponent<engine::AudioListener>());
    client.Send("AUDIO_LISTNER_REMOVE", script::ObjectRef(&ear));
    // Removing a listener switches the component off but leaves it on the object, so GetComponent
    // still finds it and the pointer may be used here.
    EXPECT_FALSE(ear.GetComponent<engine::AudioListener>()->enabled());
    client.Send("AUDIO_LISTNER_CHANGE", MessageBody());  // no object: skipped

    client.Send("CLOSE_ALL_TIPS");
    client.Send("LOAD_LOGIN_FINISH");
    // The second LOAD_LOGIN_FINISH is there to show that the SDK is started once: the list below
    // holds a single "UseSDK". The switches sent earlier do not appear in it, so they notify no
    // script.
    client.Send("LOAD_LOGIN_FINISH");
    EXPECT_EQ(client.Notices(), (std::vector<std::string>{"CLOSE_ALL_TIPS", "UseSDK"}));
    client.Send("QUIT_GAME_SURE");
    EXPECT_EQ(client.host.engine.Run(5), 0);
}

TEST(InterfaceManager, TheSwitchCommandsReachTheirLayers) {
    RouterClient client;
    auto& config = AppConst::Instance();
    auto& root = InterfaceRoot::Instance();
    // One command hides two layers, LowRoot and SceneRoot; TopRoot is checked to show that the
    // others are not simply hidden along with them.
    client.Send("SET_UI_LOW_ROOT_ACTIVESTATUS", false);
    EXPECT_FALSE(root.UILowRoot()->sceneObject().activeSelf());
    EXPECT_FALSE(root.SceneRoot()->sceneObject().activeSelf());
    EXPECT_TRUE(root.UITopRoot()->sceneObject().activeSelf());

    auto& frames = FrameManager::Instance();
    // Fog is switched off first, so that finding it on afterwards can only be the work of the
    // command.
    engine::RenderSystem::Get().settings().fog = false;
    client.Send("SET_AUTO_RENDER", false);
    EXPECT_FALSE(frames.AutoRender());
    EXPECT_EQ(Util::GetInt("SETTING_AUTO_RENDER"), 0);
    EXPECT_TRUE(engine::RenderSystem::Get().settings().fog) << "switching automatic quality off puts everything on";

    client.Send("CHANGE_OPTIMIZATION_STATUS", false);
    EXPECT_FALSE(config.OptimizationStatus);
    // The same update is made with the switch off and then on. It leaves the history empty the
    // first time and adds one entry the second, so the difference comes from the switch and not
    // from the time passed in.
    frames.OnUpdate(0, 3);
    EXPECT_TRUE(frames.history().empty()) << "sampling stops";
    client.Send("CHANGE_OPTIMIZATION_STATUS", true);
    frames.OnUpdate(0, 3);
    EXPECT_EQ(frames.history().size(), 1u);

    client.Send("SET_PLAY_OTHERPLAYER_EFFECT", true);
    EXPECT_TRUE(config.IsBlockOtherPlayerEffect);

    auto& model = engine::SceneObject::Create("model");
    // The particle system sits on a child, so the command has to search below the object it is
    // given; the child is what gets deactivated.
    auto& spark = engine::SceneObject::Create("spark", &model.transform());
    spark.AddComponent<engine::ParticleSystem>();
    client.Send("ADD_FIX_ROTATION_COMPONENT", script::ObjectRef(&model));
    EXPECT_TRUE(model.GetComponent<FixRotation>());
    client.Send("HIDE_GAMEOBJECT_EFFECT", script::ObjectRef(&model));
    EXPECT_FALSE(spark.activeSelf());
    // Hiding needs its object, while the other object commands only act when theirs exists.
    EXPECT_THROW(client.Send("HIDE_GAMEOBJECT_EFFECT"), Error);
    EXPECT_NO_THROW(client.Send("ADD_FIX_ROTATION_COMPONENT"));
    EXPECT_NO_THROW(client.Send("AUDIO_LISTNER_REMOVE"));

    client.Send("SET_BGM");  // no scene ambience: nothing to switch
    client.Send("CLOSE_SELECT_MEDICINE");
    EXPECT_EQ(client.Notices(), std::vector<std::string>{"CLOSE_SELECT_MEDICINE"});
}

}  // namespace
}  // namespace kv
