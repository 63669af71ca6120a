#include "platform/channel_event_handle.h"
#include "platform/channel_sdk_callback_impl.h"
#include "platform/game_center_manager.h"
#include "platform/qzsdk_android.h"
#include "platform/relay_sdk_callback.h"
#include "platform/sdk_listeners.h"
#include "platform_client.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using testing::PlatformClient;

bool HasCall(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(ChannelReceivers, TheActiveListenerTakesBothLoginForms) {
    PlatformClient client;
    auto& listener = engine::SceneObject::Create("listener").AddComponent<QZSDKListener>();
    EXPECT_EQ(listener.sceneObject().name(), "QZSDKListener");
    listener.QZSDKLoginSuccess("a|tok|42");
    listener.QZSDKLoginSuccess("too|short");
    EXPECT_EQ(client.Calls(), std::vector<std::string>{"PlatformLoginFinishCall 209_42 tok"});
    EXPECT_EQ(QZSDK_Android::Instance().QZSDKToken, "tok");

    listener.onLoginSuccess(R"({"userId":"42","userToken":"t0k3n","userName":"Ann"})");
    listener.onLoginSuccess("{broken");
    EXPECT_EQ(client.Calls().back(), "PlatformLoginFinishCall 020942 t0k3n");
    EXPECT_EQ(QZSDK_Android::Instance().QZSDKUID, "209_020942");
}

TEST(ChannelReceivers, ThePackageReceiverPrefixesItsUsersAndThrottlesTheHandOver) {
    const struct {
        int32_t channelType;
        const char* uid;
        const char* handedOver;
    } cases[] = {{0, "42", "999942"}, {7, "42", "000742"}, {12345, "1", "123451"}};
    for (const auto& c : cases) {
        PlatformClient client;
        auto& handle = engine::SceneObject::Create("package").AddComponent<ChannelEventHandle>();
        handle.channelType = c.channelType;
        handle.sceneObject().SendMessage("onLoginSuccess", fmt::format(R"({{"userId":"{}","userToken":"tk"}})", c.uid));
        EXPECT_EQ(handle.userInfo().uid, c.handedOver);
        EXPECT_TRUE(HasCall(client.Calls(), fmt::format("PlatformLoginFinishCall {} tk", c.handedOver)));

        handle.LoginToServer();  // within 3 s of creation
        client.Frames(91);
        handle.LoginToServer();
        handle.LoginToServer();
        auto calls = client.Calls();
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& call) { return call.starts_with("LoginCall"); }),
                  1);
    }
}

TEST(ChannelReceivers, AnAccountSwitchLogsOutAndLogsInAgainThreeSecondsLater) {
    PlatformClient client;
    testing::LogCapture log;
    auto& handle = engine::SceneObject::Create("package").AddComponent<ChannelEventHandle>();
    handle.channelType = 3;
    client.Frames(91);
    handle.sceneObject().SendMessage("onSwitchAccountSuccess", R"({"userId":"8","userToken":"n3wt0k3n"})");
    EXPECT_EQ(client.Calls(), std::vector<std::string>{"LogoutCall"});
    client.Frames(89);
    EXPECT_EQ(client.Calls().size(), 1u);
    client.Frames(2);
    EXPECT_EQ(client.Calls().back(), "LoginCall 00038 n3wt0k3n 3");
    EXPECT_FALSE(log.Contains("n3wt0k3n"));
}

TEST(ChannelReceivers, ThePackageReceiverPaysAndReportsPayments) {
    PlatformClient client;
    auto& handle = engine::SceneObject::Create("package").AddComponent<ChannelEventHandle>();
    SDKPayInfo pay;
    pay.ProductQuantity = 0;
    pay.TotalAmount = 650;
    pay.PayAmount = 199;
    handle.onPay(pay);
    const auto& call = client.channel().calls().back();
    ASSERT_EQ(call.method, "pay");
    EXPECT_EQ(std::get<double>(call.args[5]), 1.0);
    EXPECT_EQ(std::get<double>(call.args[6]), 6.0);
    EXPECT_EQ(std::get<double>(call.args[7]), 1.0);

    handle.sceneObject().SendMessage("onPaySuccess", R"({"orderId":"o","extraParam":"a|b|c|d"})");
    EXPECT_TRUE(client.Reports("analytics.jsonl").empty());
    handle.sceneObject().SendMessage("onPaySuccess", R"({"orderId":"o","extraParam":"a|b|c|d|e"})");
    EXPECT_EQ(client.Reports("analytics.jsonl").size(), 1u);
}

TEST(ChannelReceivers, TheOtherFamiliesPassOnWhatTheyShould) {
    PlatformClient client;
    testing::LogCapture log;
    auto& ostrel = engine::SceneObject::Create("a").AddComponent<OstrelSDKListener>();
    auto& torvak = engine::SceneObject::Create("b").AddComponent<TorvakListener>();
    EXPECT_EQ(ostrel.sceneObject().name(), "OstrelSDKListener");
    EXPECT_EQ(torvak.sceneObject().name(), "TorvakListener");
    ostrel.sceneObject().SendMessage("OnInitSuccess", "ok");
    torvak.sceneObject().SendMessage("ShowCirclePanel", "");
    torvak.sceneObject().SendMessage("ShowCirclePanel", "1");
    ostrel.sceneObject().SendMessage("onLoginSuccess", R"({"userId":"5","userToken":"zz9top","userName":"Bo"})");
    ostrel.sceneObject().SendMessage("onLogoutSuccess", "");
    EXPECT_EQ(client.Calls(), (std::vector<std::string>{"UseSDK true", "LogoutCall"}));
    const std::pair<std::string, std::string> circle{"IOS_CIRCLEPANEL_STATE", "1"};
    EXPECT_EQ(client.notices().notices, std::vector{circle});
    EXPECT_TRUE(log.Contains("msg:5 Bo"));
    EXPECT_FALSE(log.Contains("zz9top"));

    ChannelSDKCallbackImpl callbacks;
    callbacks.onLoginSuccess(0, "auth-s3cret");
    callbacks.doExit("");
    EXPECT_EQ(client.Calls().back(), "LoginCall 0 auth-s3cret");
    EXPECT_EQ(client.notices().notices.back().first, "QUIT_GAME");
    EXPECT_TRUE(log.Contains("==========================onLoginSuccess=========================="));
    EXPECT_FALSE(log.Contains("auth-s3cret"));

    torvak.sceneObject().SendMessage("onExitGame", "");
    EXPECT_EQ(client.host.engine.Run(5), 0) << "the application quits";
}

TEST(ChannelReceivers, TheRelayFamilyParsesItsLoginAndIsMadeOnce) {
    PlatformClient client;
    auto& relay = RelaySDKCallback::InitCallback();
    EXPECT_EQ(&RelaySDKCallback::InitCallback(), &relay);
    int logins = 0;
    relay.loginSuccessHandler = [&](const RelayLoginResult& result) { logins += result.isSuc; };
    relay.sceneObject().SendMessage("OnLoginSuc", R"({"isSuc":"True","userID":"u1","token":"tt","username":null})");
    relay.sceneObject().SendMessage("OnLoginSuc", "[1,2]");
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(client.Calls(), std::vector<std::string>{"LoginCall u1 tt"});
    auto parsed = RelaySDKCallback::parseLoginResult(R"({"isSwitchAccount":true,"sdkUserID":7})");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isSwitchAccount);
    EXPECT_FALSE(parsed->isSuc);
    EXPECT_EQ(parsed->sdkUserID, "7");
    EXPECT_FALSE(parsed->username);
}

TEST(ChannelReceivers, TheGameCentreWorksOnlyOnceSignedIn) {
    PlatformClient client;
    auto& centre = GameCenterManager::GetInstance();
    auto& social = dynamic_cast<LocalSocialPlatform&>(PlatformServices::Instance().social());
    centre.ReportScore("board", 10);
    EXPECT_EQ(social.bestScore("board"), 0);
    centre.SignIn();
    centre.ReportScore("board", 10);
    centre.ReportProgress("first", 50);
    EXPECT_EQ(social.bestScore("board"), 10);
    EXPECT_EQ(social.progress("first"), 50);
    const std::pair<std::string, std::string> signedIn{"GAMECENTER_LOGIN_CALLBACK", "korvalesta-device"};
    EXPECT_EQ(client.notices().notices, std::vector{signedIn});
}

}  // namespace
}  // namespace kv
