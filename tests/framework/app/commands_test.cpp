/*
 * Plays one whole session, from login through server entry, order, payment and quality change to
 * logout and quit, by sending named messages from Lua to the command router. The Lua callbacks
 * append to a shared list of notices, and the C++ side steps the engine until the expected entry
 * appears. The steps build on one another: the order is expected to carry the account id set after
 * the login, and the payment follows the order.
 */
#include "engine/render/render_system.h"
#include "router_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kv {
namespace {

using testing::RouterClient;

/// The scripts' side of a game that drives the platform through the application commands alone.
constexpr std::string_view kGame = R"(
    local router = LuaHelper.GetInterfaceManager()
    function send(name, body) router:OnMessage(Message.New(name, body)) end
    function SDKManager.PlatformLoginFinishCall(uid, token) notices[#notices + 1] = "platform " .. uid end
    function SDKManager.LoginCall(uid, token, channel) notices[#notices + 1] = "server " .. uid .. " " .. channel end
    function SDKManager.LogoutCall() notices[#notices + 1] = "logout" end
    AppConst.OriginScreenWidth, AppConst.OriginScreenHeight = 1920, 1080
)";

TEST(ApplicationCommands, AGameLogsInOrdersPaysChangesQualityAndQuitsThroughCommandsAlone) {
    RouterClient client;
    client.host.Lua(kGame);
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) client.host.engine.RunFrame();
    };
    // Looks before it steps, so a notice already recorded returns without running a frame. The
    // limit is 20 seconds of real time and not a number of frames, and the short sleep gives work
    // outside the frame loop time to finish.
    auto waitFor = [&](const std::string& notice) {
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             std::chrono::steady_clock::now() < until;) {
            auto notices = client.Notices();
            if (std::find(notices.begin(), notices.end(), notice) != notices.end()) return true;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };

    client.host.Lua(R"(send("LOAD_LOGIN_FINISH") send("LOGIN_TO_PLATFORM"))");
    EXPECT_TRUE(waitFor("platform 020910001"));
    frames(91);
    client.host.Lua(R"(
        send("LOGIN_TO_SERVER")
        send("LOGIN_ACCOUNT_INFO", "209_020910001")
        AppConst.UserId, AppConst.RoleId, AppConst.ServerId = "209_020910001", "r1", "s1"
        send("SDK_ROLE_ENTER_GAME", "10|2|1700000000")
        send("SDK_REQUEST_ORIDERID", "gem_60")
    )");
    // The notice holds the full account id and then the channel, 209, which is also the part of
    // the id before the underscore.
    EXPECT_TRUE(waitFor("server 209_020910001 209"));
    ASSERT_TRUE(client.LastActivityCall("EnterGame"));
    EXPECT_TRUE(waitFor("SDK_REQUEST_ORDER_RETURN gem_60"));
    // Stops the test here on any other count, since the next line reads entry 0.
    ASSERT_EQ(client.server.Orders().size(), 1u);
    EXPECT_EQ(client.server.Orders()[0].at("uid"), "209_020910001");

    client.host.Lua(R"(
        send("SDK_SET_GAME_ORDERID", "DEV00000001")
        send("SDK_JUMP_TO_PAY", "gem_60|Gems|60 gems|gem|60|600|600|10|2|c|url|0")
    )");
    frames(2);
    ASSERT_TRUE(client.LastActivityCall("Pay"));
    const auto analytics = files::TryRead(client.data / "analytics.jsonl").value_or("");
    EXPECT_NE(analytics.find("chargeRequest"), std::string::npos);
    EXPECT_NE(analytics.find("chargeSuccess"), std::string::npos) << "the channel reported the payment";

    auto& screen = engine::RenderSystem::Get();
    client.host.Lua(R"(send("SET_QUALITY_LEVEL", "low"))");
    EXPECT_EQ(screen.screenWidth(), 1136);
    EXPECT_EQ(screen.quality().shadows, engine::ShadowQuality::Disable);
    // Returns to the width the game script stored in OriginScreenWidth.
    client.host.Lua(R"(send("SET_QUALITY_LEVEL", "high"))");
    EXPECT_EQ(screen.screenWidth(), 1920);
    EXPECT_EQ(screen.quality().shadows, engine::ShadowQuality::All);

    client.host.Lua(R"(send("SDK_CHANGE_ACCOUNT"))");
    EXPECT_TRUE(waitFor("logout"));
    client.host.Lua(R"(send("QUIT_GAME_SURE"))");
    EXPECT_EQ(client.host.engine.Run(10), 0);
}

}  // namespace
}  // namespace kv
