// The sample's panels played as a player plays them: the real client headless with the fixed step, the sample as
// ./run serves it, and touches from a playback file that waits for what each tap brings, since the servers keep real
// time while the fixed step runs ahead.
#include "sample_game.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kv {
namespace {

/// Where things are on the 1280x720 screen, in pixels from the bottom left. Once the game is in, the applied
/// quality scales the interface, designed for a long side of 1136 units, to the screen.
struct Spot {
    int x, y;
};
constexpr float kScale = 1280.0f / 1136;
constexpr Spot FromCentre(float x, float y) {
    return {static_cast<int>(640 + x * kScale), static_cast<int>(360 + y * kScale)};
}
constexpr Spot FromTopRight(float x, float y) {
    return {static_cast<int>(1280 - x * kScale), static_cast<int>(720 - y * kScale)};
}
constexpr Spot kLoginButton{640, 250};  // the login screen is shown before the quality is applied
// The HUD's buttons, from the right.
constexpr Spot kChatButton = FromTopRight(58, 56), kRankingButton = FromTopRight(150, 56),
               kTipsButton = FromTopRight(242, 56), kSettingsButton = FromTopRight(334, 56),
               kShopButton = FromTopRight(426, 56);
// Inside the panels.
constexpr Spot kChatField = FromCentre(-110, -189), kChatSmile = FromCentre(117, -189),
               kChatSend = FromCentre(230, -189);
constexpr Spot kGuideLink{790, 301};  // "[hero tips]" in the guide's line, once one more line is below it
constexpr Spot kRankingTop = FromCentre(0, 150), kRankingBottom = FromCentre(0, -200),
               kRankingClose = FromCentre(302, 264);
constexpr Spot kTipsRight = FromCentre(150, 10), kTipsLeft = FromCentre(-150, 10), kTipsNext = FromCentre(271, -224),
               kTipsClose = FromCentre(302, 244);
constexpr Spot kQualityHigh = FromCentre(214, 85), kBloomSwitch = FromCentre(206, -1),
               kMusicSwitch = FromCentre(206, -87), kSettingsClose = FromCentre(272, 174);
constexpr Spot kBuyGems = FromCentre(203, 92);

/// A playback file written step by step: it logs in, waits for the HUD, then plays what it is told, each step a
/// moment after the one before; a wait holds the steps after it until its log line comes.
class Tour {
public:
    Tour() {
        m_lines = "0.0 wait object UI_Root/NormalRoot/LoginPanel/card/_btn_login\n";
        Tap(kLoginButton).WaitFor("the HUD is up");
    }

    Tour& Tap(Spot spot) {
        m_lines += fmt::format("{:.3f} touch down 0 {} {}\n{:.3f} touch up 0 {} {}\n", m_time, spot.x, spot.y,
                               m_time + 0.1, spot.x, spot.y);
        return Wait(0.5);
    }
    Tour& Type(const std::string& text) { return Step("text " + text); }
    /// A finger drawn from one spot to another, ten pixels a frame.
    Tour& Drag(Spot from, Spot to) {
        m_lines += fmt::format("{:.3f} touch down 0 {} {}\n", m_time, from.x, from.y);
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 10;
        for (int i = 1; i <= steps; ++i)
            m_lines += fmt::format("{:.3f} touch move 0 {} {}\n", m_time + i / 30.0,
                                   from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        m_lines += fmt::format("{:.3f} touch up 0 {} {}\n", m_time + (steps + 1) / 30.0, to.x, to.y);
        return Wait((steps + 2) / 30.0 + 0.5);
    }
    Tour& WaitFor(const std::string& logged) { return Step("wait log " + logged); }
    /// Saves the picture as sample-NAME.png beside the run's last frame.
    Tour& Screenshot(const std::string& name) { return Step("screenshot sample-" + name + ".png"); }
    Tour& Wait(double seconds) {
        m_time += seconds;
        return *this;
    }

    /// The whole file, ending the run a moment after the last step.
    std::string Lines() const { return m_lines + fmt::format("{:.3f} quit\n", m_time + 0.5); }

private:
    Tour& Step(const std::string& what) {
        m_lines += fmt::format("{:.3f} {}\n", m_time, what);
        return Wait(0.5);
    }

    std::string m_lines;
    double m_time = 0.5;
};

/// The sample as ./run serves it, with the order server, played by tours.
class SamplePanels : public ::testing::Test, public testing::SampleGame {
protected:
    /// Plays the tour on the client, on the same data folder each time, and gives its exit status. Without the
    /// order server, the client is given an address where nothing answers.
    int Play(const Tour& tour, bool withOrderServer = true) {
        folder.Write("panels.txt", tour.Lines());
        std::filesystem::create_directories(kPictures);
        const std::string orders = withOrderServer ? server->Platform().BaseUrl() : "http://127.0.0.1:1";
        return RunGameToItsEnd({"--headless", "--fixed-step", "--order-url", orders, "--input",
                                (folder / "panels.txt").string(), "--screenshot",
                                (kPictures / "sample-last.png").string()});
    }

    /// The deepest row of the ranking that the log says was shown; 0 when it says none.
    int DeepestRankingRow() const {
        const std::string mark = "looked as far down as #";
        for (const auto& line : logs.Lines())
            if (auto at = line.find(mark); at != std::string::npos) return std::stoi(line.substr(at + mark.size()));
        return 0;
    }

    void ExpectAGoodRun() {
        EXPECT_FALSE(logs.Contains("the input playback ended unfinished")) << "the tour reached its end";
        EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way";
    }

    const std::filesystem::path kPictures = KV_PICTURES;
    testing::LogCapture logs;
};

TEST_F(SamplePanels, ChatGoesThroughTheServerComesBackAsRichTextAndItsLinkOpensTheTips) {
    Tour tour;
    tour.Tap(kChatButton).WaitFor("ChatPanel opened");
    tour.Tap(kChatField).Type("你好，草原！").Tap(kChatSmile).Tap(kChatField).Type(" 来看[$3技能说明]").Tap(kChatSend);
    tour.WaitFor("chat from traveller").Screenshot("chat");
    tour.Tap(kGuideLink).WaitFor("TipsPanel opened");
    ASSERT_EQ(Play(tour), 0);
    const std::string line = "你好，草原！#1 来看[$3技能说明]";
    EXPECT_TRUE(logs.Contains("chat sent: " + line));
    EXPECT_EQ(server->Sample().Log().chats, std::vector<std::string>{"traveller: " + line});
    EXPECT_TRUE(logs.Contains("chat from traveller: " + line)) << "the server relays it to the speaker too";
    EXPECT_TRUE(logs.Contains("chat link 1 tapped")) << "the guide's link, one line above";
    ExpectAGoodRun();
}

TEST_F(SamplePanels, TheTipsTurnTheirPagesAndTheRankingScrolls) {
    Tour tour;
    tour.Tap(kTipsButton).WaitFor("TipsPanel opened").Drag(kTipsRight, kTipsLeft).WaitFor("tips page 2");
    tour.Tap(kTipsNext).WaitFor("tips page 3").Wait(1).Screenshot("tips").Tap(kTipsClose);
    tour.Tap(kRankingButton).WaitFor("RankingPanel opened").Screenshot("ranking-top");
    tour.Drag(kRankingBottom, kRankingTop).Drag(kRankingBottom, kRankingTop).Screenshot("ranking");
    tour.Tap(kRankingClose).WaitFor("ranking closed");
    ASSERT_EQ(Play(tour), 0);
    EXPECT_GT(DeepestRankingRow(), 15) << "two drags bring rows far below the first page into view";
    ExpectAGoodRun();
}

TEST_F(SamplePanels, ATestPurchaseIsOrderedPaidAndShown) {
    Tour tour;
    tour.Tap(kShopButton).WaitFor("ShopPanel opened").Tap(kBuyGems).WaitFor("shop: Paid").Screenshot("shop");
    ASSERT_EQ(Play(tour), 0);
    auto orders = server->Platform().Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["Id"], "gems_60");
    EXPECT_TRUE(logs.Contains("development channel: the payment of order"));
    EXPECT_TRUE(logs.Contains("shop: Paid: 60 Gems added (order DEV00000001)"));
    ExpectAGoodRun();
}

TEST_F(SamplePanels, APurchaseThatGetsNoOrderSaysSoAndCanBeTriedAgain) {
    Tour tour;
    tour.Tap(kShopButton).WaitFor("ShopPanel opened").Tap(kBuyGems).WaitFor("nothing was paid").Tap(kBuyGems);
    tour.WaitFor("Asking the order server");
    ASSERT_EQ(Play(tour, false), 0);
    EXPECT_FALSE(logs.Contains("development channel: the payment of order")) << "no payment without an order";
    ExpectAGoodRun();
}

TEST_F(SamplePanels, SettingsSurviveARestart) {
    Tour change;
    change.Tap(kSettingsButton).WaitFor("SettingsPanel opened");
    change.Tap(kQualityHigh).Tap(kBloomSwitch).Tap(kMusicSwitch).Screenshot("settings-changed");
    change.Tap(kSettingsClose).Screenshot("hud");
    ASSERT_EQ(Play(change), 0);
    EXPECT_TRUE(logs.Contains("settings: quality normal, bloom off, music on")) << "a first start's defaults";
    EXPECT_TRUE(logs.Contains("settings changed: quality high, bloom on, music off"));

    Tour look;
    look.Tap(kSettingsButton).WaitFor("SettingsPanel opened").Screenshot("settings");
    ASSERT_EQ(Play(look), 0);
    EXPECT_TRUE(logs.Contains("settings: quality high, bloom on, music off")) << "the second start begins so";
    ExpectAGoodRun();
}

}  // namespace
}  // namespace kv
