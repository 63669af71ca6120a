// The sample's world played through the real client: the meadow loads once the role is in, and the hero walks by
// the keys, by the stick and along a path to a tapped point, while the server walks the other player about; and
// the meadow as a player first sees it.
#include "framework/app/client_app.h"
#include "framework/app/client_options.h"

#include "base/files.h"
#include "devserver/dev_server.h"
#include "engine/bundles/content_packer.h"
#include "engine/render/texture.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
namespace {

/// The sample game packed over the base content and its generated content, served by the development server,
/// and run by the real client headless. It runs on the real clock, so that the scripted input, timed in seconds,
/// meets a world that the servers' real-time answers have already let in.
class SampleWorld : public ::testing::Test {
protected:
    SampleWorld() {
        engine::ContentPackOptions pack;
        pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", KV_SAMPLE_CONTENT,
                      std::string(KV_CONTENT_ROOT) + "/sample"};
        pack.out = folder / "package";
        engine::PackContent(pack);
        devserver::DevServerOptions options;
        options.package = (folder / "package").string();
        options.moveInterval = std::chrono::milliseconds(100);
        server = std::make_unique<devserver::DevServer>(options);
    }

    int Run(double seconds, const std::string& input, std::vector<std::string> more = {}) {
        folder.Write("input.txt", input);
        std::vector<std::string> arguments = {"korvalesta",    "--headless",
                                              "--frames",      std::to_string(static_cast<int>(seconds * 30)),
                                              "--package",     (folder / "package").string(),
                                              "--data",        (folder / "data").string(),
                                              "--version-url", server->VersionUrl(),
                                              "--input",       (folder / "input.txt").string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::vector<const char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.c_str());
        auto parsed = ParseClientOptions(static_cast<int>(argv.size()), argv.data());
        return RunClient(std::get<ClientOptions>(parsed));
    }

    /// The places that the log lines holding `prefix` name ("PREFIX X, Z" or "PREFIX at X, Z"), in order.
    std::vector<std::pair<float, float>> Places(const std::string& prefix) const {
        std::vector<std::pair<float, float>> places;
        for (const std::string& line : logs.Lines()) {
            const auto at = line.find(prefix);
            if (at == std::string::npos) continue;
            const char* rest = line.c_str() + at + prefix.size();
            if (std::string_view(rest).starts_with(" at")) rest += 3;
            float x = 0, z = 0;
            if (std::sscanf(rest, " %f, %f", &x, &z) == 2) places.emplace_back(x, z);
        }
        return places;
    }

    testing::ContentFolder folder;
    testing::LogCapture logs;
    std::unique_ptr<devserver::DevServer> server;
};

/// The player presses the login button once it is there. One press is enough: the login script asks the channel
/// again until it answers, and a press after the world is in would land on the meadow as a tap.
std::string LoginTaps() {
    return "0.00 wait object UI_Root/NormalRoot/LoginPanel/card/_btn_login\n"
           "0.50 touch down 0 640 250\n"
           "0.60 touch up 0 640 250\n";
}

float Distance(std::pair<float, float> a, std::pair<float, float> b) {
    return std::hypot(a.first - b.first, a.second - b.second);
}

TEST_F(SampleWorld, TheHeroWalksByKeysByStickAndAlongATappedPath) {
    // The world is in after about five seconds (the channel's second server login comes a second after the first):
    // the steps wait for it, and leave the world a few seconds more before the first key. The run ends with its
    // steps; the frame limit only stops one that hangs.
    std::string input = LoginTaps();
    input +=
        "3.80 wait log the meadow is ready\n"
        "# W held for a second and a half\n"
        "9.50 key down w\n"
        "11.00 key up w\n"
        "# the stick dragged to the right and held\n"
        "12.00 touch down 1 200 200\n"
        "12.10 touch move 1 230 200\n"
        "12.20 touch move 1 270 200\n"
        "13.50 touch up 1 270 200\n"
        "# a tap on the ground ahead and to the right\n"
        "14.50 touch down 0 900 330\n"
        "14.60 touch up 0 900 330\n"
        "# the left arrow held for a second, once the path is walked\n"
        "17.00 key down leftarrow\n"
        "18.00 key up leftarrow\n"
        "19.50 quit\n";
    const auto shot = std::filesystem::path(KV_PICTURES) / "sample_world.png";
    std::filesystem::create_directories(shot.parent_path());
    ASSERT_EQ(Run(180, input, {"--screenshot", shot.string()}), 0);
    EXPECT_FALSE(logs.Contains("the input playback ended unfinished")) << "every step was played";
    ASSERT_TRUE(logs.Contains("the meadow is ready")) << "the world is in";
    EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way";

    const auto stands = Places("the hero stands"), steered = Places("the hero is steered"),
               stops = Places("the hero stops");
    ASSERT_EQ(stands.size(), 1u);
    ASSERT_EQ(steered.size(), 3u) << "W, the stick, the left arrow";
    ASSERT_EQ(stops.size(), 3u) << "each stops the hero when let go, and the tap does not";
    EXPECT_GT(stops[0].second - steered[0].second, 4) << "W walks the hero ahead, away from the camera";
    EXPECT_GT(stops[1].first - steered[1].first, 3) << "the stick to the right walks the hero to the right";
    EXPECT_LT(stops[2].first - steered[2].first, -2) << "the left arrow walks the hero to the left";

    const auto sent = Places("the hero is sent to"), arrived = Places("the hero arrives");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(logs.Contains("the hero follows a path of"));
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_LT(Distance(sent[0], arrived[0]), 1) << "the path ends in the cell of the tapped ground";
    EXPECT_GT(Distance(stops[1], arrived[0]), 2) << "and leads somewhere";
    EXPECT_LT(Distance(arrived[0], steered[2]), 0.1f) << "the hero waits where the path ended";

    const auto wanderer = Places("Wanderer walks on, now");
    ASSERT_GE(wanderer.size(), 2u) << "the server walks the other player";
    float farthest = 0;  // it walks a circle, so its first and last places may lie close together
    for (auto place : wanderer) farthest = std::max(farthest, Distance(wanderer.front(), place));
    EXPECT_GT(farthest, 2);
}

TEST_F(SampleWorld, TheMeadowIsASceneAPlayerWouldWantToWalkIn) {
    const auto shot = std::filesystem::path(KV_PICTURES) / "sample_meadow_start.png";
    std::filesystem::create_directories(shot.parent_path());
    ASSERT_EQ(Run(8, LoginTaps(), {"--screenshot", shot.string()}), 0);  // while the guard speaks
    ASSERT_TRUE(logs.Contains("the meadow is ready"));
    EXPECT_TRUE(logs.Contains("Captain Maren says: Welcome to the meadow, traveller!"));
    EXPECT_TRUE(logs.Contains("the meadow's music plays"));
    EXPECT_TRUE(logs.Contains("Wanderer appears at")) << "the other player the server walks is drawn";
    EXPECT_FALSE(logs.Contains(".lua:")) << "no script error on the way";

    // The last frame, rows from the bottom up: sky over grass, and the hero's red tunic where the camera follows.
    auto picture = engine::Texture2D::FromImage("meadow", files::Read(shot));
    ASSERT_TRUE(picture);
    const int width = picture->width(), height = picture->height();
    const engine::Color sky = picture->GetPixel(width / 2, height - 4), grass = picture->GetPixel(width / 2, 40);
    EXPECT_GT(sky.b, sky.r) << "the top is the hazy sky";
    EXPECT_EQ(sky.a, 1) << "the sky is drawn, not left clear";
    EXPECT_GT(grass.g, grass.r) << "the bottom is grass";
    EXPECT_GT(grass.g, grass.b);
    bool tunic = false;
    for (int y = height / 2 - 40; y < height / 2 + 60 && !tunic; ++y)
        for (int x = width / 2 - 30; x < width / 2 + 30 && !tunic; ++x) {
            const engine::Color c = picture->GetPixel(x, y);
            tunic = c.r > 0.5f && c.r > 2.5f * c.g && c.r > 2.5f * c.b;
        }
    EXPECT_TRUE(tunic) << "the hero stands in the middle of the picture";
}

}  // namespace
}  // namespace kv
