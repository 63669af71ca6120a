/*
 * Checks the client-wide configuration: the paths derived from the engine's folders, the texts
 * answered for device keys, and the switch that opens the log. AppConst takes its values from the
 * running engine and starts afresh with a new one, so an engine has to exist before Instance is
 * used.
 */
#include "framework/core/app_const.h"
#include "base/log.h"
#include "engine/core/engine.h"
#include "framework/core/util_log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

class AppConstTest : public ::testing::Test {
protected:
    // Declared ahead of m_config, because members are initialised in this order and the
    // configuration must be fetched with the engine already running.
    engine::Engine m_engine{engine::EngineOptions{
        .fixedStep = true, .width = 800, .height = 600, .dataFolder = "/data", .packageFolder = "/pkg"}};
    AppConst& m_config = AppConst::Instance();
};

TEST_F(AppConstTest, PathsAreSetByInitPath) {
    // The paths are optionals, empty until InitPath runs, which is why they are dereferenced only
    // after it. RESOURCES_DATA_PATH stays empty even then.
    EXPECT_FALSE(m_config.RESOURCES_DATA_BUNDLE_PATH());
    m_config.InitPath();
    EXPECT_EQ(*m_config.RESOURCES_DATA_ROOT_PATH(), "/data/korvalesta/");
    EXPECT_EQ(*m_config.RESOURCES_DATA_BUNDLE_PATH(), "/data/korvalesta/ab/");
    EXPECT_EQ(*m_config.STREAMING_ASSETS_PATH(), "/pkg/ANDROID/");
    EXPECT_EQ(m_config.VOICE_RESOURCE_PATH, "/data/voice/");
    EXPECT_FALSE(m_config.RESOURCES_DATA_PATH());
}

// Answers are texts even for numbers, such as "600" for the height. An unknown key and a missing
// one both give an empty text and no error.
TEST_F(AppConstTest, AppInfoByKey) {
    const struct {
        std::optional<std::string_view> key;
        std::string expected;
    } cases[] = {{"screen_hight", "600"}, {"screen_width", "800"}, {"telecom_oper", "none!"},
                 {"density", "1"},        {"network", "wifi"},     {"Super_Login", "0"},
                 {"no such key", ""},     {std::nullopt, ""},      {"screen_orientation", "True"}};
    for (auto& [key, expected] : cases) EXPECT_EQ(m_config.GetAppInfoByKey(key), expected) << key.value_or("null");

    // The answers follow the device's present state, so the same key now gives "mobile". A carrier
    // connection counts as available but not as Wi-Fi.
    m_engine.device().SetReachability(engine::NetworkReachability::Carrier);
    EXPECT_EQ(m_config.GetAppInfoByKey("network"), "mobile");
    EXPECT_TRUE(m_config.NetAvailable());
    EXPECT_FALSE(m_config.IsWifi());
    m_config.AddAppInfoKey("ChannelID", [] { return std::string("7"); });
    EXPECT_EQ(m_config.GetAppInfoByKey("ChannelID"), "7");
    EXPECT_EQ(m_config.GetAppInfoByKey("device_id"), "korvalesta-device");
    EXPECT_EQ(m_config.GetAppInfoByKey("memory"), "4096");
    m_engine.device().SetReachability(engine::NetworkReachability::None);
    EXPECT_FALSE(m_config.NetAvailable());
}

// The debug switch is not turned on here, yet the line is captured, so this message does not
// depend on it.
TEST_F(AppConstTest, TheDeviceModelIsAlsoLogged) {
    testing::LogCapture log;
    EXPECT_EQ(m_config.GetAppInfoByKey("SystemInfo_deviceModel"), "Desktop");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"设备名---------Desktop"}));
}

TEST_F(AppConstTest, TheDebugSwitchGatesTheToolkitLog) {
    testing::LogCapture log;
    Util::LogError("hidden");
    m_config.SetCanDebug(true);
    Util::LogError("shown");
    Util::Log("info shown");
    m_config.SetCanDebug(false);
    Util::LogWarning("hidden again");
    // Lines holds messages of both levels in order and Errors just those logged as errors, so
    // "shown" is in both lists. The two hidden messages are dropped, not kept for when the switch
    // opens.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"shown", "info shown"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"shown"}));
}

// Uses no fixture, because it decides itself when an engine ends: the inner block destroys the
// first one before the second starts. The open gate must not carry over, either in AppConst or in
// the log module.
TEST(AppConstLifetime, AFreshClientStartsWithTheGateClosed) {
    {
        engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
        AppConst::Instance().SetCanDebug(true);
        EXPECT_TRUE(log::GateOpen());
    }
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    EXPECT_FALSE(AppConst::Instance().CanDebug());
    EXPECT_FALSE(log::GateOpen());
    EXPECT_EQ(AppConst::Instance().UserId, "0");
}

}  // namespace
}  // namespace kv
