// The sample's panels played as a player plays them: the real client headless with the fixed step, the packed
// sample with its generated content, the development server on loopback, and touches from a playback file.
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"

#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "support/content_folder.h"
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
constexpr Spot kChatField = FromCentre(-110, -249), kChatSmile = FromCentre(117, -249),
               kChatSend = FromCentre(230, -249);
constexpr Spot kGuideLink{790, 233};  // "[hero tips]" in the guide's line, once one more line is below it
constexpr Spot kRankingTop = FromCentre(0, 150), kRankingBottom = FromCentre(0, -200),
               kRankingClose = FromCentre(302, 264);
constexpr Spot kTipsRight = FromCentre(150, 10), kTipsLeft = FromCentre(-150, 10), kTipsNext = FromCentre(271, -224),
               kTipsClose = FromCentre(302, 244);
constexpr Spot kQualityHigh = FromCentre(214, 85), kBloomSwitch = FromCentre(206, -1),
               kMusicSwitch = FromCentre(206, -87), kSettingsClose = FromCentre(272, 174);
constexpr Spot kBuyGems = FromCentre(203, 92);

/// The game time by which every login has long gone through: the start-up and the servers keep real time while
/// the fixed step runs ahead, so the player taps the login button until then, and plays the panels after it.
constexpr double kLoggedIn = 60, kPlayFrom = 70;

/// A playback file written step by step, each at a time of the engine's clock.
class Tour {
public:
    Tour() {
        for (double at = 1; at < kLoggedIn; at += 0.5) Tap(at, kLoginButton);
        m_time = kPlayFrom;
    }

    /// A tap, and a moment for what it does.
    Tour& Tap(Spot spot) {
        Tap(m_time, spot);
        return Wait(1);
    }
    Tour& Type(const std::string& text) {
        m_lines += fmt::format("{:.3f} text {}\n", m_time, text);
        return Wait(0.5);
    }
    /// A finger drawn from one spot to another, ten pixels a frame.
    Tour& Drag(Spot from, Spot to) {
        m_lines += fmt::format("{:.3f} touch down 0 {} {}\n", m_time, from.x, from.y);
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 10;
        for (int i = 1; i <= steps; ++i)
            m_lines += fmt::format("{:.3f} touch move 0 {} {}\n", m_time + i / 30.0,
                                   from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        m_lines += fmt::format("{:.3f} touch up 0 {} {}\n", m_time + (steps + 1) / 30.0, to.x, to.y);
        return Wait((steps + 2) / 30.0 + 1);
    }
    /// Game seconds for the servers to answer: far more frames than real time needs.
    Tour& Wait(double seconds) {
        m_time += seconds;
        return *this;
    }

    const std::string& Lines() const { return m_lines; }
    /// The frames that play the whole tour and a few seconds more.
    int Frames() const { return static_cast<int>((m_time + 5) * 30); }

private:
    void Tap(double at, Spot spot) {
        m_lines += fmt::format("{:.3f} touch down 0 {} {}\n{:.3f} touch up 0 {} {}\n", at, spot.x, spot.y, at + 0.1,
                               spot.x, spot.y);
    }

    std::string m_lines;
    double m_time = 0;
};

/// The sample game packed over the base content with its generated content, served by the development server.
class SamplePanels : public ::testing::Test {
protected:
    SamplePanels() {
        engine::ContentPackOptions pack;
        pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", KV_SAMPLE_CONTENT,
                      std::string(KV_CONTENT_ROOT) + "/sample"};
        pack.out = folder / "package";
        engine::PackContent(pack);
        devserver::DevServerOptions options;
        options.package = (folder / "package").string();
        server = std::make_unique<devserver::DevServer>(options);
    }

    /// Plays the tour on the client, which stops after it and saves its last frame as the named picture.
    int Play(const Tour& tour, const std::string& picture) {
        folder.Write("tour.txt", tour.Lines());
        const auto shot = std::filesystem::path(KV_PICTURES) / ("sample_" + picture + ".png");
        std::filesystem::create_directories(shot.parent_path());
        std::vector<std::string> arguments = {"korvalesta",
                                              "--headless",
                                              "--fixed-step",
                                              "--frames",
                                              std::to_string(tour.Frames()),
                                              "--package",
                                              (folder / "package").string(),
                                              "--data",
                                              (folder / "data").string(),
                                              "--version-url",
                                              server->VersionUrl(),
                                              "--order-url",
                                              server->Platform().BaseUrl(),
                                              "--input",
                                              (folder / "tour.txt").string(),
                                              "--screenshot",
                                              shot.string()};
        std::vector<const char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.c_str());
        auto parsed = ParseClientOptions(static_cast<int>(argv.size()), argv.data());
        return RunClient(std::get<ClientOptions>(parsed));
    }

    /// The deepest row of the ranking that the log says was shown; 0 when it says none.
    int DeepestRankingRow() const {
        const std::string mark = "looked as far down as #";
        for (const auto& line : logs.Lines())
            if (auto at = line.find(mark); at != std::string::npos) return std::stoi(line.substr(at + mark.size()));
        return 0;
    }

    void ExpectNoScriptError() { EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way"; }

    testing::ContentFolder folder;
    testing::LogCapture logs;
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(SamplePanels, ChatGoesThroughTheServerAndComesBackAsRichText) {
    Tour tour;
    tour.Tap(kChatButton)
        .Tap(kChatField)
        .Type("你好，草原！")
        .Tap(kChatSmile)
        .Tap(kChatField)
        .Type(" 来看[$3技能说明]");
    tour.Tap(kChatSend).Wait(5);
    EXPECT_EQ(Play(tour, "chat"), 0);
    const std::string line = "你好，草原！#1 来看[$3技能说明]";
    EXPECT_TRUE(logs.Contains("ChatPanel opened"));
    EXPECT_TRUE(logs.Contains("chat sent: " + line));
    EXPECT_EQ(server->Sample().Log().chats, std::vector<std::string>{"traveller: " + line});
    EXPECT_TRUE(logs.Contains("chat from traveller: " + line)) << "the server relays it to the speaker too";
    ExpectNoScriptError();
}

TEST_F(SamplePanels, AChatLinkOpensTheTipsAtItsPage) {
    Tour tour;
    tour.Tap(kChatButton).Tap(kChatField).Type("hello").Tap(kChatSend).Wait(5).Tap(kGuideLink);
    EXPECT_EQ(Play(tour, "chat_link"), 0);
    EXPECT_TRUE(logs.Contains("chat link 1 tapped"));
    EXPECT_TRUE(logs.Contains("TipsPanel opened"));
    ExpectNoScriptError();
}

TEST_F(SamplePanels, TheTipsTurnTheirPagesAndTheRankingScrolls) {
    Tour tour;
    tour.Tap(kTipsButton).Drag(kTipsRight, kTipsLeft).Tap(kTipsNext).Tap(kTipsClose);
    tour.Tap(kRankingButton).Drag(kRankingBottom, kRankingTop).Drag(kRankingBottom, kRankingTop).Tap(kRankingClose);
    tour.Tap(kRankingButton).Drag(kRankingBottom, kRankingTop);  // opened again, for the picture
    EXPECT_EQ(Play(tour, "ranking"), 0);
    EXPECT_TRUE(logs.Contains("TipsPanel opened"));
    EXPECT_TRUE(logs.Contains("tips page 2")) << "the swipe turned the page";
    EXPECT_TRUE(logs.Contains("tips page 3")) << "and the arrow the next";
    EXPECT_TRUE(logs.Contains("RankingPanel opened"));
    EXPECT_GT(DeepestRankingRow(), 15) << "two drags bring rows far below the first page into view";
    ExpectNoScriptError();
}

TEST_F(SamplePanels, ATestPurchaseIsOrderedPaidAndShown) {
    Tour tour;
    tour.Tap(kShopButton).Tap(kBuyGems).Wait(10);
    EXPECT_EQ(Play(tour, "shop"), 0);
    auto orders = server->Platform().Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["Id"], "gems_60");
    EXPECT_TRUE(logs.Contains("development channel: the payment of order"));
    EXPECT_TRUE(logs.Contains("shop: Paid: 60 Gems is yours (order DEV00000001)"));
    ExpectNoScriptError();
}

TEST_F(SamplePanels, SettingsSurviveARestart) {
    Tour change;
    change.Tap(kSettingsButton).Tap(kQualityHigh).Tap(kBloomSwitch).Tap(kMusicSwitch).Tap(kSettingsClose);
    EXPECT_EQ(Play(change, "settings_changed"), 0);
    EXPECT_TRUE(logs.Contains("settings: quality normal, bloom off, music on")) << "a first start's defaults";
    EXPECT_TRUE(logs.Contains("settings changed: quality high, bloom on, music off"));

    Tour look;
    look.Tap(kSettingsButton);
    EXPECT_EQ(Play(look, "settings"), 0);
    EXPECT_TRUE(logs.Contains("settings: quality high, bloom on, music off")) << "the second start begins so";
    ExpectNoScriptError();
}

}  // namespace
}  // namespace kv
