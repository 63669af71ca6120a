/*
 * Drives an SDK manager through login, payment, ordering, platform messages and exit, and checks
 * what arrived at the far ends. A test calls the manager, runs engine frames so that pending
 * answers are delivered, and then reads the script call table, the channel's call list, the order
 * server, the notices, the log or the JSON reports. InitPlatform comes before logins and payments,
 * because without it no object receives the channel's answers. The order test also waits in real
 * time, since its answer comes over HTTP.
 */
#include "platform/qzsdk_android.h"
#include "platform_client.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

namespace kv {
namespace {

using testing::PlatformClient;

/// The token the development channel handed out with its last login.
std::string LastToken(PlatformClient& client) {
    // The search starts at the oldest call, so the first PlatformLoginFinishCall line decides. The
    // token is the text after its last space: "PlatformLoginFinishCall 020910001 ab12" gives
    // "ab12".
    for (auto call : client.Calls())
        if (call.starts_with("PlatformLoginFinishCall ")) return call.substr(call.rfind(' ') + 1);
    return {};
}

TEST(SdkManager, LogsInThroughTheChannelAndHandsOverAtMostEveryThreeSeconds) {
    PlatformClient client;
    testing::LogCapture log;
    client.manager->InitPlatform();
    client.manager->InitPlatform();   // a second login-screen notice starts nothing again
    client.manager->LoginToServer();  // no token yet: the channel login starts instead
    client.Frames(2);
    auto calls = client.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "UseSDK true");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "UseSDK true"), 2) << "the adapter and the channel's answer";
    const std::string token = LastToken(client);
    // An empty token must not get further: find("") matches at position 0 of any line, so the log
    // check below would fail on each of them.
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(calls.back(), "PlatformLoginFinishCall 020910001 " + token);

    client.manager->LoginToServer();  // within 3 s of the adapter's creation: nothing
    client.Frames(91);
    client.manager->LoginToServer();
    client.manager->LoginToServer();
    calls = client.Calls();
    // One hand-over is expected from three attempts: the first fell inside the wait, the second
    // went through, and the third came straight after it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoginCall 209_020910001 " + token + " 209"), 1);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    int inits = 0;
    for (auto& call : client.channel().calls()) inits += call.method == "init";
    EXPECT_EQ(inits, 1);
}

TEST(SdkManager, ALoginAskedForBeforeTheSetUpSaysWhatIsMissing) {
    PlatformClient client;
    testing::LogCapture log;
    // The channel still answers this login, but InitPlatform has not yet provided an object to
    // receive the answer.
    client.manager->LoginPlatform();
    client.Frames(2);
    EXPECT_TRUE(log.Contains("development channel: no object \"QZSDKListener\" takes onLoginSuccess"));
    EXPECT_TRUE(log.Contains("send \"LOAD_LOGIN_FINISH\" once the login screen is loaded, then \"LOGIN_TO_PLATFORM\""))
        << "the line names the command that was missing";
    EXPECT_TRUE(LastToken(client).empty()) << "the answer reached nobody";

    testing::LogCapture afterSetUp;
    client.manager->InitPlatform();
    client.manager->LoginPlatform();
    client.Frames(2);
    EXPECT_EQ(LastToken(client).size(), 32u);
    EXPECT_FALSE(afterSetUp.Contains("before it was set up"));
}

TEST(SdkManager, PaysThroughTheChannelAndReportsTheCharge) {
    PlatformClient client;
    client.manager->InitPlatform();
    client.manager->SetCurExtensitionInfo("goods|1|2|3");
    client.manager->SetCurOrderId("DEV00000007");
    SDKPayInfo pay;
    pay.ProductId = "goods";
    pay.ProductName = "Gems";
    pay.TotalAmount = 650;
    pay.PayAmount = 199;
    pay.ProductQuantity = 60;
    // The same structure is paid twice, and Pay writes CustomInfo back into it. The patterns below
    // allow just one pair of 19-digit fields, so the second payment must replace the first pair
    // and not add to it.
    client.manager->Pay(&pay);
    client.manager->Pay(&pay);
    client.Frames(2);

    const auto& calls = client.channel().calls();
    auto payment = std::find_if(calls.begin(), calls.end(), [](auto& call) { return call.method == "Pay"; });
    ASSERT_NE(payment, calls.end());
    ASSERT_EQ(payment->args.size(), 17u);
    EXPECT_TRUE(std::regex_match(std::get<std::string>(payment->args[0]), std::regex("[0-9]{24}")));
    EXPECT_EQ(std::get<std::string>(payment->args[3]), "6");
    EXPECT_EQ(std::get<double>(payment->args[14]), 60.0);
    EXPECT_TRUE(std::regex_match(client.manager->CurExtensitionInfo(), std::regex(R"(goods\|1\|2\|3\|\d{19}\|\d{19})")))
        << client.manager->CurExtensitionInfo();
    EXPECT_TRUE(std::regex_match(pay.CustomInfo, std::regex(R"(\|\d{19}\|\d{19})")));

    auto reports = client.Reports("analytics.jsonl");
    ASSERT_EQ(reports.size(), 4u) << "two requests, and the channel's two successes";
    // The channel answers in later frames, so the first line belongs to the first request and the
    // fourth to the second payment's success.
    EXPECT_EQ(reports[0]["event"], "chargeRequest");
    EXPECT_EQ(reports[0]["currencyAmount"], 1.0);
    EXPECT_EQ(reports[0]["currencyType"], "RMB");
    EXPECT_EQ(reports[0]["paymentType"], "UNKNOWN");
    EXPECT_EQ(reports[3]["event"], "chargeSuccess");
    EXPECT_EQ(reports[3]["orderId"], client.manager->AnalyticsOrder());
    auto scriptCalls = client.Calls();
    EXPECT_EQ(std::count(scriptCalls.begin(), scriptCalls.end(), "PaySuccessCall DEV00000007"), 2)
        << "the scripts hear of each payment, with the order server's order id";
}

TEST(SdkManager, RequestsAnOrderFromTheOrderServer) {
    PlatformClient client;
    AppConst::Instance().UserId = "u7";
    AppConst::Instance().ServerId = "s1";
    client.manager->RequestOrder("gem_60");
    // The answer comes over loopback HTTP in real time, so frames alternate with 2 ms sleeps until
    // a notice arrives. After 20 seconds the loop gives up, and the size check below fails instead
    // of the test hanging.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < until && client.notices().notices.empty();) {
        client.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(client.notices().notices.size(), 1u);
    // Named outside the macro, because the preprocessor would split a braced initialiser at its
    // comma.
    const std::pair<std::string, std::string> notice{"SDK_REQUEST_ORDER_RETURN", "gem_60"};
    EXPECT_EQ(client.notices().notices[0], notice);
    EXPECT_EQ(client.manager->currentOrderId(), "DEV00000001");
    auto orders = client.server.Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0], (std::map<std::string, std::string>{
                             {"Id", "gem_60"}, {"uid", "u7"}, {"serverId", "s1"}, {"zoneId", "0"}}));
}

TEST(SdkManager, OrderIdsHaveTheirFormsAndDiffer) {
    PlatformClient client;
    const auto first = client.manager->CreateOrderID();
    const auto second = client.manager->CreateOrderID();
    // 8 + 2 + 4 + 10 = 24 digits, the length the payment test expects of its first argument;
    // digits nine and ten must lie between 01 and 12.
    EXPECT_TRUE(std::regex_match(first, std::regex(R"(\d{8}(0[1-9]|1[0-2])\d{4}\d{10})"))) << first;
    EXPECT_NE(first, second);
    client.manager->GeneratorAnalyticsOrderID();
    // 8 + 2 + 4 + 5 = 19 digits, the length of the fields that Pay appends to the extension info;
    // digits nine and ten run from 00 to 23.
    EXPECT_TRUE(std::regex_match(client.manager->AnalyticsOrder(), std::regex(R"(\d{8}([01]\d|2[0-3])\d{4}\d{5})")));
}

TEST(SdkManager, AsksTheScriptsForCodes) {
    // Each row is a script and what the manager must make of its answers. Without the functions
    // the results are "" and 0. In the second row 2.5 is cut to 2; in the third the number 42 does
    // not count as a stat code, while the text '17' is converted to 17.
    const struct {
        const char* script;
        std::string statId;
        int32_t shopId;
        const char* logged;
    } cases[] = {
        {"", "", 0, "GetSTATID Not Exsist!!!! 2"},
        {"function SDKManager.GetKoreaStatCode(id) return 'stat' .. id end "
         "function SDKManager.GetChargeIDByIAPID(iap) return 2.5 end",
         "stat2", 2, "GetShopIDByIAPID: 2"},
        {"function SDKManager.GetKoreaStatCode(id) return 42 end "
         "function SDKManager.GetChargeIDByIAPID(iap) return '17' end",
         "", 17, "GetSTATID: "},
    };
    for (const auto& c : cases) {
        PlatformClient client;
        testing::LogCapture log;
        client.host.Lua(c.script);
        EXPECT_EQ(client.manager->GetSTATID(2), c.statId) << c.script;
        EXPECT_EQ(client.manager->GetShopIDByIAPID("iap"), c.shopId) << c.script;
        EXPECT_TRUE(log.Contains(c.logged)) << c.script;
        EXPECT_EQ(AppConst::Instance().GetAppInfoByKey("Test"), c.statId);
    }
    PlatformClient client;
    EXPECT_EQ(AppConst::Instance().GetAppInfoByKey("ChannelID"), "1");
    EXPECT_EQ(AppConst::Instance().GetAppInfoByKey("SDKType"), "209");
}

TEST(SdkManager, MessagesFromThePlatformSideReachTheirCallbackAndNoCredentialReachesTheLog) {
    PlatformClient client;
    testing::LogCapture log;
    std::vector<std::string> seen;
    client.manager->Register("Share", [&](const auto& table) { seen.push_back(table.at("target")); });
    // A name takes one callback: the second registration throws, and the first stays in place, as
    // the share message below shows.
    EXPECT_THROW(client.manager->Register("Share", [](const auto&) {}), Error);
    // The secrets sit under a top-level key, under a nested key and in text that is no JSON at
    // all; the log must hide them in each case.
    client.manager->OnMessage(R"({"type":"Share","target":"friends","userToken":"s3cr3t","inner":{"authCode":"x9z"}})");
    client.manager->OnMessage(R"({"type":"X"})");
    client.manager->OnMessage("not json token=s3cr3t");
    EXPECT_EQ(seen, std::vector<std::string>{"friends"});
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
        EXPECT_EQ(line.find("x9z"), std::string::npos) << line;
    }
}

TEST(SdkManager, TheExitKeyEndsTheApplicationThroughTheChannel) {
    PlatformClient client;
    client.manager->InitPlatform();
    client.manager->ExitPlatform();
    // The limit of 20 keeps a lost answer from running on; the result would then differ from 1.
    EXPECT_EQ(client.host.engine.Run(20), 1) << "the channel answers on the next frame, and the engine stops then";
    auto& calls = client.channel().calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](auto& call) { return call.method == "ExitGame" && call.args.size() == 11; }));
}

TEST(SdkManager, EmptiesTheVoiceCacheAndReportsScriptErrors) {
    PlatformClient client;
    const std::string cache = AppConst::Instance().VOICE_RESOURCE_PATH;
    std::filesystem::create_directories(cache);
    files::WriteReplacing(std::filesystem::path(cache) / "old.amr", "x");
    // The client's own manager started before the file existed, so a second one is created; the
    // folder must be empty as soon as AddComponent returns.
    engine::SceneObject::Create("SDK2").AddComponent<SDKManager>();
    EXPECT_TRUE(std::filesystem::is_empty(cache));

    // Replaces the recording callback with one that raises, so the login answer runs into a script
    // error.
    client.host.Lua("function SDKManager.PlatformLoginFinishCall() error('boom in a callback') end");
    client.manager->InitPlatform();
    client.manager->LoginPlatform();
    client.Frames(1);
    auto reports = client.Reports("crash_reports.jsonl");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0]["kind"], "script error");
    EXPECT_NE(reports[0]["message"].get<std::string>().find("boom in a callback"), std::string::npos);
    EXPECT_EQ(reports[0]["user"], "未登录");
    EXPECT_EQ(reports[0]["appId"], "d4a7e2b8c1");
}

}  // namespace
}  // namespace kv
